// A client engine's view of the project's D3DX 8 functions: compiled against
// include/d3dx8core.h, the header an engine compiles with, and linked with
// libd3dx8_assembly.a alone. That it links shows the archive self-contained and
// its exported names (stdcall-decorated on 32-bit) those the header declares;
// run, it calls the functions and the buffers through the header's C++
// interface. Prints "PASS: <check>" or "FAIL: <check> (<why>)"; exits 1 if any failed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8core.h"

namespace {

// Counted by check; main returns 1 when it is not zero.
int failures = 0;

// `why` is printed only for a failure.
void check(bool ok, const char* name, const std::string& why) {
    if (ok) {
        std::printf("PASS: %s\n", name);
    } else {
        std::printf("FAIL: %s (%s)\n", name, why.c_str());
        ++failures;
    }
}

// Only whole DWORDs are kept, e.g. 22 bytes give 5 words; a null buffer gives an empty vector,
// which matches no expected tokens.
std::vector<DWORD> words(ID3DXBuffer* buffer) {
    if (!buffer) return {};
    const DWORD* first = static_cast<const DWORD*>(buffer->GetBufferPointer());
    return std::vector<DWORD>(first, first + buffer->GetBufferSize() / sizeof(DWORD));
}

// Eight digits and a space per token.
std::string hex(const std::vector<DWORD>& tokens) {
    std::string text;
    for (DWORD token : tokens) {
        char word[12];
        std::snprintf(word, sizeof word, "%08lx ", static_cast<unsigned long>(token));
        text += word;
    }
    return text;
}

std::string text(ID3DXBuffer* buffer) {
    // Reads up to the first NUL, which the error buffer carries after its text.
    return buffer ? std::string(static_cast<const char*>(buffer->GetBufferPointer())) : "(no error buffer)";
}

void fromMemory() {
    const char* source = "vs.1.1\ndef c95, 0.5, 0.5, 0.5, 0.5\nmov oPos, c95\n";
    LPD3DXBUFFER constants = nullptr, code = nullptr, errors = nullptr;
    // The length leaves out the NUL, and Constants is asked for, so the def goes into the
    // constants buffer.
    const HRESULT result = D3DXAssembleShader(source, UINT(std::strlen(source)), 0, &constants, &code, &errors);
    check(result == S_OK && !errors, "D3DXAssembleShader: D3D_OK and no error buffer", text(errors));
    const std::vector<DWORD> expectedCode{0xFFFE0101, 0x00000001, 0xC00F0000, 0xA0E4005F, 0x0000FFFF};
    check(words(code) == expectedCode, "D3DXAssembleShader: the function tokens", hex(words(code)));
    const std::vector<DWORD> expectedConstants{0x8200005F, 0x3F000000, 0x3F000000, 0x3F000000, 0x3F000000};
    check(words(constants) == expectedConstants, "D3DXAssembleShader: def as declaration constants", hex(words(constants)));
    // A Release that returns 0 shows the buffer came with exactly one reference; a null buffer
    // fails the check without a Release.
    check(code && code->Release() == 0 && constants && constants->Release() == 0,
          "D3DXAssembleShader: one reference on each buffer", "a Release left references");
}

void fromFile() {
    const char* name = "client_check.psh";
    // If the file cannot be written, the call below fails and the checks report it.
    if (FILE* file = std::fopen(name, "wb")) {
        std::fputs("ps.1.1\ntex t0\nmov r0, t0\n", file);
        std::fclose(file);
    }
    LPD3DXBUFFER code = nullptr, errors = nullptr;
    // Passes a known flag and no Constants, to show both are accepted.
    const HRESULT result = D3DXAssembleShaderFromFile(name, D3DXASM_DEBUG, nullptr, &code, &errors);
    check(result == S_OK && !errors, "D3DXAssembleShaderFromFile: D3D_OK and no error buffer", text(errors));
    const std::vector<DWORD> expected{0xFFFF0101, 0x00000042, 0xB00F0000, 0x00000001, 0x800F0000, 0xB0E40000, 0x0000FFFF};
    check(words(code) == expected, "D3DXAssembleShaderFromFile: the function tokens", hex(words(code)));
    if (code) code->Release();
    std::remove(name);
}

void badSources() {
    const char* source = "ps.1.1\nmov r0, q0\n";
    // Code starts out non-null so that the check sees the failing call set it to null.
    LPD3DXBUFFER code = reinterpret_cast<LPD3DXBUFFER>(1), errors = nullptr;
    const HRESULT result = D3DXAssembleShader(source, UINT(std::strlen(source)), 0, nullptr, &code, &errors);
    check(result == HRESULT(0x88760B59) && !code, "D3DXAssembleShader of a bad source: D3DXERR_INVALIDDATA, no code",
          "result " + hex({DWORD(result)}));
    check(text(errors) == "memory:2:9: error: unknown register 'q0'\n", "D3DXAssembleShader of a bad source: the error text",
          text(errors));
    if (errors) errors->Release();

    // Reset so that the next check reads only the new call's error buffer.
    errors = nullptr;
    // Calls the ANSI name directly; code is still null from the failed call above.
    const HRESULT missing = D3DXAssembleShaderFromFileA("no such folder\\shader.vsh", 0, nullptr, &code, &errors);
    check(FAILED(missing) && text(errors) == "no such folder\\shader.vsh: error: no such file\n",
          "D3DXAssembleShaderFromFile of a missing file: failure and the file named", text(errors));
    if (errors) errors->Release();
}

}  // namespace

int main() {
    fromMemory();
    fromFile();
    badSources();
    // Exit status 0 only when every check passed.
    return failures == 0 ? 0 : 1;
}

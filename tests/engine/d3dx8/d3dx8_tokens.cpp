// d3dx8_tokens OUTDIR INPUT...
//
// Assembles each shader file INPUT with the project's
// D3DXAssembleShaderFromFileA, called as a client engine calls it
// (D3DXASM_DEBUG, Constants asked for), and writes OUTDIR/<name>.tokens and,
// for a vertex shader with def lines, OUTDIR/<name>.constants, in the format of
// the reference assembler d3dx_assemble, to be compared with it. For an input
// that fails it prints the error buffer; exits 1 if any failed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "d3dx8_functions.h"
#include "reference_output.h"

namespace {

using d3dx8::ID3DXBuffer;

std::vector<std::uint32_t> words(ID3DXBuffer* buffer) {
    const auto* first = static_cast<const std::uint32_t*>(buffer->GetBufferPointer());
    return std::vector<std::uint32_t>(first, first + buffer->GetBufferSize() / sizeof(std::uint32_t));
}

bool assembleOne(const std::string& input, const std::string& outputDir) {
    ID3DXBuffer* constants = nullptr;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const d3dx8::HRESULT result =
        d3dx8::D3DXAssembleShaderFromFileA(input.c_str(), d3dx8::D3DXASM_DEBUG, &constants, &code, &errors);
    if (result != d3d8::D3D_OK) {
        std::fprintf(stderr, "%s: D3DXAssembleShaderFromFileA failed (0x%08lx)\n%s", input.c_str(),
                     static_cast<unsigned long>(static_cast<std::uint32_t>(result)),
                     errors ? static_cast<const char*>(errors->GetBufferPointer()) : "(no error text)\n");
        if (errors) errors->Release();
        return false;
    }
    const std::string stem = outputStem(outputDir, input);
    const std::vector<std::uint32_t> constantWords = words(constants);
    const bool written = writeWords(stem + ".tokens", words(code)) &&
                         (constantWords.empty() || writeWords(stem + ".constants", constantWords));
    code->Release();
    constants->Release();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: d3dx8_tokens OUTDIR INPUT...\n");
        return 1;
    }
    bool allAssembled = true;
    for (int i = 2; i < argc; ++i) allAssembled = assembleOne(argv[i], argv[1]) && allAssembled;
    return allAssembled ? 0 : 1;
}

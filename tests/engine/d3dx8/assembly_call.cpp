/*
 * Gives the two D3DX assembly functions one way to fill their out-parameters and to assemble
 * source into them. CallOutputs nulls every out-parameter it is given when it is built, so a call
 * that stops early leaves null behind. fail releases whatever Code or Constants already holds and
 * puts the message into Errors. succeed fills Code, then Constants, and falls back to fail if a
 * buffer cannot be made. checkArguments runs before assembleSource, which sends the assembler's
 * result to fail or succeed.
 */
#include "assembly_call.h"

#include <cstdio>

#include "buffer.h"
#include "shader_assembler/assembler.h"

namespace d3dx8 {
namespace {

// A null target means the caller asked for nothing there, so it is skipped.
void clear(ID3DXBuffer** target) {
    if (target) *target = nullptr;
}

// Upper-case digits with no prefix, e.g. 0x30 gives "30"; a DWORD needs at most 8 digits, so 12
// bytes are enough.
std::string hex(DWORD value) {
    char text[12];
    std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
    return text;
}

// Four bytes per token: 5 tokens make a 20-byte buffer.
ID3DXBuffer* tokenBuffer(const std::vector<std::uint32_t>& tokens) {
    return createBuffer(tokens.data(), tokens.size() * sizeof(std::uint32_t));
}

}  // namespace

CallOutputs::CallOutputs(ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors) noexcept
    : constants_(constants), code_(code), errors_(errors) {
    clear(constants_);
    clear(code_);
    clear(errors_);
}

HRESULT CallOutputs::fail(HRESULT result, const std::string& text) noexcept {
    // Release comes before clear so a half-finished success does not leak; an empty text leaves
    // Errors null.
    if (code_ && *code_) (*code_)->Release();
    if (constants_ && *constants_) (*constants_)->Release();
    clear(code_);
    clear(constants_);
    if (errors_ && !text.empty()) *errors_ = createBuffer(text.c_str(), text.size() + 1);
    return result;
}

// Dereferences code_ unchecked: checkArguments, run first, fails when Code is null.
HRESULT CallOutputs::succeed(const std::vector<std::uint32_t>& code, const std::vector<std::uint32_t>& constants) noexcept {
    *code_ = tokenBuffer(code);
    if (!*code_) return fail(d3d8::E_OUTOFMEMORY, "");
    if (constants_) {
        *constants_ = tokenBuffer(constants);
        // Goes through fail so the Code buffer made just above is released again.
        if (!*constants_) return fail(d3d8::E_OUTOFMEMORY, "");
    }
    return d3d8::D3D_OK;
}

HRESULT checkArguments(const char* function, DWORD flags, CallOutputs& outputs) {
    const std::string prefix = std::string(function) + ": error: ";
    if (!outputs.hasCode()) return outputs.fail(d3d8::D3DERR_INVALIDCALL, prefix + "Code is null\n");
    // Only the bits outside kKnownFlags are printed in the message.
    if (flags & ~kKnownFlags) {
        return outputs.fail(d3d8::D3DERR_INVALIDCALL, prefix + "unknown flags 0x" + hex(flags & ~kKnownFlags) +
                                                          " (D3DXASM_DEBUG and D3DXASM_SKIPVALIDATION are known)\n");
    }
    return d3d8::D3D_OK;
}

HRESULT assembleSource(std::string_view source, const std::string& name, CallOutputs& outputs) {
    // Trailing NULs are dropped, e.g. "vs.1.1\n\0\0" keeps up to '\n'; an all-NUL or empty source
    // finds npos and becomes empty.
    const size_t end = source.find_last_not_of('\0');
    source = source.substr(0, end == std::string_view::npos ? 0 : end + 1);
    const d3d8asm::AssemblyResult result = d3d8asm::assemble(source);
    if (!result.ok()) return outputs.fail(D3DXERR_INVALIDDATA, d3d8asm::formatDiagnostic(name, *result.error) + "\n");
    return outputs.succeed(result.tokens, result.constants);
}

}  // namespace d3dx8

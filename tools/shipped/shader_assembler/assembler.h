// Shader-model-1 assembly (vs.1.1, ps.1.1 to ps.1.4) to Direct3D 8 shader
// function tokens. This is the library's whole interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace d3d8asm {

struct Diagnostic {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string message;
};

struct AssemblyResult {
    std::vector<uint32_t> tokens;      // the shader function; empty when assembly failed
    // A vs.1.1 shader's def lines as vertex declaration tokens: per def a
    // constant-memory token for its register, then the four values. Direct3D 8
    // loads them from the declaration given to CreateVertexShader, so they are
    // not in `tokens`. Always empty for pixel shaders, whose def stays in the function.
    std::vector<uint32_t> constants;
    std::optional<Diagnostic> error;   // the first fault found

    bool ok() const { return !error; }
};

// Longer sources are refused at 1:1: far beyond any shader, and short enough
// that line and column numbers cannot overflow.
inline constexpr size_t kMaxSourceBytes = size_t(64) << 20;

AssemblyResult assemble(std::string_view source);

// "file:line:column: error: message", the form compilers and editors read.
std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic);

}  // namespace d3d8asm

// Writes a parsed Program as a Direct3D 8 shader function: the version token,
// each instruction token followed by its parameter tokens, and the end token.
#pragma once

#include <cstdint>
#include <vector>

#include "program.h"

namespace d3d8asm {

struct Encoding {
    std::vector<uint32_t> function;
    // A Direct3D 8 vertex shader gets the constants of its def lines from its
    // vertex declaration, not from the function: for each def, in source
    // order, a constant-memory token for its one register and the four values.
    std::vector<uint32_t> declarationConstants;
};

// The highest register a declaration's constant token can address (seven bits).
inline constexpr uint32_t kMaxDeclarationConstant = 127;

Encoding encode(const Program& program);

}  // namespace d3d8asm

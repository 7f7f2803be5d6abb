// Reading the source file of D3DXAssembleShaderFromFileA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx8 {

// Reads the file `name` (a path in the ANSI code page on Windows) into
// `text`. Returns an empty string on success, else why the file cannot be
// assembled: it does not exist, is not a plain file (a folder, a device), is
// larger than any shader source may be, or cannot be read.
std::string readSourceFile(const std::string& name, std::vector<std::uint8_t>& text);

}  // namespace d3dx8

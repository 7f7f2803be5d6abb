// The block of bytes D3DX hands to its caller: the code, the constants or the
// error text of an assembly.
#pragma once

#include <cstddef>

#include "d3dx8_api.h"

namespace d3dx8 {

// A new buffer holding a copy of the `size` bytes at `data`, with the one
// reference the caller is given; freed at its last Release. Its pointer is
// never null, not even for no bytes. Null when memory runs out, or for more
// bytes than a DWORD counts.
ID3DXBuffer* createBuffer(const void* data, std::size_t size) noexcept;

}  // namespace d3dx8

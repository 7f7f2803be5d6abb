// zlib streams (a deflate body between a two-byte header and an Adler-32): the
// compressor of the PNG and APNG writers and the decompressor of the readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace png {

// LZ77 matches in a 32 KiB window; each block is coded with Huffman codes built
// for it, or stored where that is smaller.
std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t size);

// Any valid zlib stream (stored, fixed or dynamic blocks). False and `error` set
// for a damaged stream, or when it would give more than `limit` bytes.
bool zlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<std::uint8_t>& out,
                    std::string& error);

}  // namespace png

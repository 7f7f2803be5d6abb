// Huffman codes for deflate blocks: code lengths limited to a number of bits,
// and the canonical codes those lengths give.
#pragma once

#include <cstdint>
#include <vector>

namespace png::deflate {

// Bit lengths, and the codes bit-reversed, as the stream carries them (the
// first bit of a code is the lowest bit written).
struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> reversed;
};

// Code lengths of a Huffman code for `frequencies` that fit in `limit` bits.
// Every code has at least two symbols, so that it is complete.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> frequencies, int limit);

Code canonicalCode(std::vector<std::uint8_t> lengths);

}  // namespace png::deflate

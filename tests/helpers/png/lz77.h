// The LZ77 half of deflate: the input as literal bytes and matches of earlier
// bytes, found through hash chains with one step of lazy matching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png::deflate {

// A literal byte (distance 0) or a match of `value` bytes `distance` back.
struct Symbol {
    std::uint16_t value;
    std::uint16_t distance;
};

std::vector<Symbol> findMatches(const std::uint8_t* data, std::size_t size);

}  // namespace png::deflate

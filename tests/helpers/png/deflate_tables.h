// The fixed tables of the deflate format: the lengths and distances that each
// length or distance symbol stands for, and the order in which a block header
// lists the code-length code.
#pragma once

#include <cstdint>

namespace png::deflate {

constexpr int endOfBlock = 256;
constexpr int firstLengthSymbol = 257;
constexpr int literalLengthSymbols = 286;  // 0-255 bytes, 256 end, 257-285 lengths
constexpr int distanceSymbols = 30;
constexpr int codeLengthSymbols = 19;
constexpr int maxCodeBits = 15;
constexpr int maxCodeLengthBits = 7;
constexpr int minMatch = 3;
constexpr int maxMatch = 258;
constexpr int windowSize = 32768;

// Length symbol 257 + i stands for lengthBase[i] plus lengthExtra[i] further bits.
constexpr std::uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr std::uint16_t distanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                            33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr std::uint8_t codeLengthOrder[codeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                             11, 4,  12, 3, 13, 2, 14, 1, 15};

}  // namespace png::deflate

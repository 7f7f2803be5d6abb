/*
 * Computes the CRC-32 and Adler-32 checksums from a running value. A result passed back in
 * continues the same checksum over further buffers, and the default arguments start a new one.
 */
#include "checksums.h"

#include <array>

namespace png {

namespace {

std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // Built on the first call and reused by every later call.
    static const auto table = crcTable();
    // Inverting on entry and exit is why a returned CRC can be fed straight back in as `crc`.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    // The running value packs the two sums, b in the high half and a in the low half, which is why
    // the start value is 1 (a = 1, b = 0).
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace png

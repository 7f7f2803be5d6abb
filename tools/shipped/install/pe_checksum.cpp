/*
 * Sums the file as little-endian 16-bit words with end-around carry, then adds its length.
 */
#include "pe_checksum.h"

namespace pe {

std::uint32_t peChecksum(Bytes bytes, std::uint64_t checkSumOffset) {
    const auto byteAt = [&](std::uint64_t at) -> std::uint32_t {
        // Bytes past the end read as zero, padding an odd-length file, and so do the four CheckSum
        // bytes.
        if (at >= bytes.size() || (at >= checkSumOffset && at - checkSumOffset < 4)) return 0;
        return bytes[at];
    };
    std::uint64_t sum = 0;
    for (std::uint64_t at = 0; at < bytes.size(); at += 2) {
        sum += byteAt(at) | byteAt(at + 1) << 8;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint32_t(sum + bytes.size());
}

}  // namespace pe

// Little-endian reads and writes inside one buffer. Every access is checked
// in 64-bit arithmetic against the buffer's size, whatever offset a file
// claims; one outside the buffer throws PeError (damaged) and touches nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pe_error.h"
#include "platform/byte_order.h"

namespace pe {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// True if [offset, offset + length) lies inside a buffer of `size` bytes.
constexpr bool inside(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

constexpr std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

inline void requireInside(std::uint64_t size, std::uint64_t offset, std::uint64_t length, const char* what) {
    if (!inside(size, offset, length)) damaged(std::string(what) + " lies outside the file");
}

inline std::uint64_t readLittleEndian(Bytes bytes, std::uint64_t offset, unsigned width, const char* what) {
    requireInside(bytes.size(), offset, width, what);
    return byte_order::readLittleEndian(bytes.data() + offset, width);
}

inline std::uint16_t read16(Bytes bytes, std::uint64_t offset, const char* what) {
    return std::uint16_t(readLittleEndian(bytes, offset, 2, what));
}
inline std::uint32_t read32(Bytes bytes, std::uint64_t offset, const char* what) {
    return std::uint32_t(readLittleEndian(bytes, offset, 4, what));
}
inline std::uint64_t read64(Bytes bytes, std::uint64_t offset, const char* what) {
    return readLittleEndian(bytes, offset, 8, what);
}

inline void writeLittleEndian(MutableBytes bytes, std::uint64_t offset, unsigned width, std::uint64_t value,
                              const char* what) {
    requireInside(bytes.size(), offset, width, what);
    byte_order::writeLittleEndian(bytes.data() + offset, width, value);
}

inline void write16(MutableBytes bytes, std::uint64_t offset, std::uint16_t value, const char* what) {
    writeLittleEndian(bytes, offset, 2, value, what);
}
inline void write32(MutableBytes bytes, std::uint64_t offset, std::uint32_t value, const char* what) {
    writeLittleEndian(bytes, offset, 4, value, what);
}

}  // namespace pe

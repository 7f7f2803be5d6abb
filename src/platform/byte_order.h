// Unsigned numbers stored in bytes: least significant byte first (little-
// endian: shader and DDS files, pixels, Windows programs) or most significant
// first (big-endian: PNG files, SHA-256). Read and written a byte at a time,
// so they mean the same on any host and at any alignment. The library, its
// tools and the tests all read and write file formats through these; the
// caller keeps every access inside its buffer.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

namespace byte_order {

// The `width` bytes (1 to 8) at `bytes` as one number.
constexpr std::uint64_t readLittleEndian(const std::uint8_t* bytes, unsigned width) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

constexpr std::uint64_t readBigEndian(const std::uint8_t* bytes, unsigned width) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = value << 8 | bytes[i];
    return value;
}

// The low `width` bytes (1 to 8) of `value` into the bytes at `bytes`.
constexpr void writeLittleEndian(std::uint8_t* bytes, unsigned width, std::uint64_t value) {
    for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr void writeBigEndian(std::uint8_t* bytes, unsigned width, std::uint64_t value) {
    for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// A number as wide as T: littleEndian<std::uint32_t>(bytes).
template <std::unsigned_integral T> constexpr T littleEndian(const std::uint8_t* bytes) {
    return static_cast<T>(readLittleEndian(bytes, sizeof(T)));
}

template <std::unsigned_integral T> constexpr T bigEndian(const std::uint8_t* bytes) {
    return static_cast<T>(readBigEndian(bytes, sizeof(T)));
}

// Appends `value` as sizeof(T) bytes.
template <std::unsigned_integral T> void appendLittleEndian(std::vector<std::uint8_t>& out, T value) {
    out.resize(out.size() + sizeof(T));
    writeLittleEndian(out.data() + out.size() - sizeof(T), sizeof(T), value);
}

template <std::unsigned_integral T> void appendBigEndian(std::vector<std::uint8_t>& out, T value) {
    out.resize(out.size() + sizeof(T));
    writeBigEndian(out.data() + out.size() - sizeof(T), sizeof(T), value);
}

}  // namespace byte_order

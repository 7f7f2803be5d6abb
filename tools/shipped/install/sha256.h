// SHA-256 (FIPS 180-4), for the record of the d3d8.dll the tool copies: a
// file is taken for that copy only while its digest is the recorded one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace install {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace install

// The PE header checksum: the 16-bit one's-complement-style sum of the file
// (with the CheckSum field counted as zero) plus the file's length.
#pragma once

#include <cstdint>

#include "checked_bytes.h"

namespace pe {

std::uint32_t peChecksum(Bytes bytes, std::uint64_t checkSumOffset);

}  // namespace pe

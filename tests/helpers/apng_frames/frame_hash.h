// A short fingerprint of a picture: FNV-1a (32-bit) over its red, green and
// blue bytes, row by row. The browser check computes the same over a canvas.
#pragma once

#include <cstdint>

#include "rgb_image.h"

namespace apng_frames {

std::uint32_t frameHash(const png::RgbImage& image);

}  // namespace apng_frames

// Reads 8-bit RGB, non-interlaced PNG files, such as png_writer makes. Anything
// else is refused with a reason, never misread.
#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

// True and `image` filled, or false and `error` saying why.
bool decodePng(const std::vector<std::uint8_t>& bytes, RgbImage& image, std::string& error);

// The picture in the file at `path` (UTF-8, as the file layer takes paths).
bool readPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace png

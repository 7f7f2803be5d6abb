// Reads 8-bit RGB, non-interlaced PNG files, such as png_writer makes. Anything
// else is refused with a reason, never misread.
#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

// True and `image` filled, or false and `error` saying why.
bool decodePng(const std::vector<std::uint8_t>& bytes, RgbImage& image, std::string& error);

bool readPng(const std::string& path, RgbImage& image, std::string& error);

// The whole of the file at `path`; false and `error` set if it cannot be read.
bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace png

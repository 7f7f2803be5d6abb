// Writes RGB pictures as PNG files: each row behind its best filter, the whole
// compressed by zlib.
#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

std::vector<std::uint8_t> encodePng(const RgbImage& image);

// The picture as the file at `path` (UTF-8), written whole through a temporary
// file and a rename; false and `error` set if it cannot be written.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace png

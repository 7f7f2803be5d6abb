// Writes RGB pictures as PNG files: each row behind its best filter, the whole
// compressed by the project's own deflate (deflate.h).
#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

std::vector<std::uint8_t> encodePng(const RgbImage& image);

// False if the file cannot be written.
bool writePng(const std::string& path, const RgbImage& image);

// `bytes` as the whole of the file at `path`; false if it cannot be written.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace png

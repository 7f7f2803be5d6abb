// Binary PPM (P6) pictures with 8-bit channels: the frames the engine tier's
// scenes write, and the form in which the engine's own PPM loader reads a
// converted PNG. Anything else is refused with a reason, never misread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rgb_image.h"

namespace ppm_frames {

bool decodePpm(const std::vector<std::uint8_t>& bytes, png::RgbImage& image, std::string& error);
bool readPpm(const std::string& path, png::RgbImage& image, std::string& error);

std::vector<std::uint8_t> encodePpm(const png::RgbImage& image);

}  // namespace ppm_frames

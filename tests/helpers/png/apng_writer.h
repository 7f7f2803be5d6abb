// Animated PNG (APNG) files: the first frame is also the still picture that a
// viewer without animation shows; each later frame carries only the rectangle
// in which it differs from the one before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

// `frames` (all of one size) shown `delayMilliseconds` each, in a loop without
// end. False and `error` set if there are no frames or their sizes differ.
bool encodeApng(const std::vector<RgbImage>& frames, unsigned delayMilliseconds, std::vector<std::uint8_t>& out,
                std::string& error);

bool writeApng(const std::string& path, const std::vector<RgbImage>& frames, unsigned delayMilliseconds,
               std::string& error);

}  // namespace png

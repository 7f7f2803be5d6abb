// Where two frames of the same size differ, and a picture that shows it.
#pragma once

#include <cstddef>

#include "rgb_image.h"

namespace ppm_frames {

struct FrameDifference {
    std::size_t pixels = 0;  // pixels with any channel different
    // The smallest rectangle holding them, inclusive; meaningful when pixels > 0.
    int left = 0, top = 0, right = 0, bottom = 0;
    int largestChannel = 0;  // the largest difference of one channel, 0 to 255
};

// `a` and `b` have the same size.
FrameDifference compareFrames(const png::RgbImage& a, const png::RgbImage& b);

// `a` dimmed to a third of its grey, each differing pixel in red, brighter
// the larger its difference (never below half brightness, so one step shows).
png::RgbImage differencePicture(const png::RgbImage& a, const png::RgbImage& b);

}  // namespace ppm_frames

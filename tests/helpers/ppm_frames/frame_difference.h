// Where two frames of the same size differ, and a picture that shows it.
#pragma once

#include <cstddef>
#include <cstdint>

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

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The two frames compared apart from the pixels that have exactly `colour` in
// `a` (a surface drawn in one flat colour there, say), and how many of those
// `a` has and how many of them differ in `b`. A differing pixel next to one of
// that colour (one of its eight neighbours) is at the surface's edge, which
// another way of drawing the same surface may move by a pixel: counted apart.
struct SplitDifference {
    FrameDifference outside;  // differing pixels neither of the colour nor next to it
    std::size_t edgePixelsDiffering = 0;
    std::size_t colourPixels = 0;
    std::size_t colourPixelsDiffering = 0;
};
SplitDifference compareOutsideColour(const png::RgbImage& a, const png::RgbImage& b, Rgb colour);

// `a` dimmed to a third of its grey, each differing pixel in red, brighter
// the larger its difference (never below half brightness, so one step shows).
png::RgbImage differencePicture(const png::RgbImage& a, const png::RgbImage& b);

}  // namespace ppm_frames

#include "frame_difference.h"

#include <algorithm>
#include <cstdlib>

namespace ppm_frames {

namespace {

int pixelDifference(const png::RgbImage& a, const png::RgbImage& b, std::size_t pixel) {
    int largest = 0;
    for (std::size_t channel = 0; channel < 3; ++channel)
        largest = std::max(largest, std::abs(a.rgb[pixel * 3 + channel] - b.rgb[pixel * 3 + channel]));
    return largest;
}

}  // namespace

FrameDifference compareFrames(const png::RgbImage& a, const png::RgbImage& b) {
    FrameDifference difference;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int largest = pixelDifference(a, b, static_cast<std::size_t>(y) * a.width + x);
            if (largest == 0) continue;
            if (difference.pixels++ == 0) {
                difference.left = difference.right = x;
                difference.top = difference.bottom = y;
            }
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.bottom = y;
            difference.largestChannel = std::max(difference.largestChannel, largest);
        }
    }
    return difference;
}

png::RgbImage differencePicture(const png::RgbImage& a, const png::RgbImage& b) {
    png::RgbImage picture = a;
    for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(a.width) * a.height; ++pixel) {
        std::uint8_t* out = &picture.rgb[pixel * 3];
        int largest = pixelDifference(a, b, pixel);
        if (largest == 0) {
            int grey = (out[0] * 77 + out[1] * 150 + out[2] * 29) >> 8;
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>(grey / 3);
        } else {
            out[0] = static_cast<std::uint8_t>(128 + largest / 2);
            out[1] = out[2] = 0;
        }
    }
    return picture;
}

}  // namespace ppm_frames

/*
 * Compares two RGB pictures of the same size pixel by pixel. A pixel's difference is its largest
 * channel difference. count folds each differing pixel into a FrameDifference and relies on both
 * loops scanning rows from the top. compareOutsideColour also sorts pixels by whether `a` has the
 * colour there or at one of its eight neighbours. differencePicture draws the differences.
 */
#include "frame_difference.h"

#include <algorithm>
#include <cstdlib>

namespace ppm_frames {

namespace {

// The bytes are promoted to int, so the difference can be negative before abs. The result lies in
// 0 to 255.
int pixelDifference(const png::RgbImage& a, const png::RgbImage& b, std::size_t pixel) {
    int largest = 0;
    for (std::size_t channel = 0; channel < 3; ++channel)
        largest = std::max(largest, std::abs(a.rgb[pixel * 3 + channel] - b.rgb[pixel * 3 + channel]));
    return largest;
}

void count(FrameDifference& difference, int x, int y, int largest) {
    // The first differing pixel seeds the rectangle. top is set only here because later pixels
    // never lie on earlier rows.
    if (difference.pixels++ == 0) {
        difference.left = difference.right = x;
        difference.top = difference.bottom = y;
    }
    difference.left = std::min(difference.left, x);
    difference.right = std::max(difference.right, x);
    // bottom is assigned rather than maxed, since y never decreases in the callers' scans.
    difference.bottom = y;
    difference.largestChannel = std::max(difference.largestChannel, largest);
}

bool hasColour(const png::RgbImage& image, int x, int y, Rgb colour) {
    // A neighbour off the picture never counts as the colour.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    const std::uint8_t* rgb = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return rgb[0] == colour.red && rgb[1] == colour.green && rgb[2] == colour.blue;
}

bool nextToColour(const png::RgbImage& image, int x, int y, Rgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && hasColour(image, x + dx, y + dy, colour)) return true;
    return false;
}

}  // namespace

FrameDifference compareFrames(const png::RgbImage& a, const png::RgbImage& b) {
    FrameDifference difference;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int largest = pixelDifference(a, b, static_cast<std::size_t>(y) * a.width + x);
            if (largest != 0) count(difference, x, y, largest);
        }
    }
    return difference;
}

SplitDifference compareOutsideColour(const png::RgbImage& a, const png::RgbImage& b, Rgb colour) {
    SplitDifference split;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * a.width + x;
            const int largest = pixelDifference(a, b, pixel);
            // Only `a` is tested for the colour; what `b` has at that pixel does not matter.
            if (hasColour(a, x, y, colour)) {
                ++split.colourPixels;
                if (largest != 0) ++split.colourPixelsDiffering;
            } else if (largest != 0) {
                // Edge pixels are only counted; they do not enter the rectangle or largestChannel.
                if (nextToColour(a, x, y, colour)) ++split.edgePixelsDiffering;
                else count(split.outside, x, y, largest);
            }
        }
    }
    return split;
}

png::RgbImage differencePicture(const png::RgbImage& a, const png::RgbImage& b) {
    png::RgbImage picture = a;
    for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(a.width) * a.height; ++pixel) {
        std::uint8_t* out = &picture.rgb[pixel * 3];
        int largest = pixelDifference(a, b, pixel);
        if (largest == 0) {
            // The weights sum to 256, so the shift gives a weighted mean from 0 to 255. White
            // gives 255, which is dimmed to 85.
            int grey = (out[0] * 77 + out[1] * 150 + out[2] * 29) >> 8;
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>(grey / 3);
        } else {
            // A difference of 1 gives 128 and a difference of 255 gives 255.
            out[0] = static_cast<std::uint8_t>(128 + largest / 2);
            out[1] = out[2] = 0;
        }
    }
    return picture;
}

}  // namespace ppm_frames

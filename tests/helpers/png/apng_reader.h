// Reads animated PNG files of 8-bit RGB pictures (such as apng_writer makes)
// and composes their frames as a viewer shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image_data.h"
#include "rgb_image.h"

namespace png {

struct ApngFrame {
    std::uint32_t controlSequence = 0;  // of its fcTL; its fdAT chunks follow on
    Rect area;                          // where its own pixels go
    unsigned delayNumerator = 0, delayDenominator = 0;
    int dispose = 0, blend = 0;
    RgbImage image;  // the whole picture as shown while this frame is on
};

struct Apng {
    int width = 0, height = 0;
    std::uint32_t plays = 0;  // 0: without end
    bool stillIsFirstFrame = false;  // the IDAT picture is frame 0, not a picture of its own
    RgbImage still;                  // what a viewer without animation shows
    std::vector<ApngFrame> frames;
};

// True and `animation` filled, or false and `error` saying why: a damaged file,
// a picture that is not animated, sequence numbers out of order, a frame outside
// the picture, a frame count that differs from the one announced.
bool decodeApng(const std::vector<std::uint8_t>& bytes, Apng& animation, std::string& error);

bool readApng(const std::string& path, Apng& animation, std::string& error);

}  // namespace png

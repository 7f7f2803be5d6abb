// The image data of a PNG picture or of one APNG frame: 8-bit RGB rows, each
// behind the filter byte that suits it best, in a zlib stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rgb_image.h"

namespace png {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The zlib stream of the rows of `image` inside `area` (which lies inside it).
std::vector<std::uint8_t> encodeImageData(const RgbImage& image, const Rect& area);

// The `width` x `height` RGB pixels of a zlib stream of filtered rows. False and
// `error` set if the stream is damaged or does not hold exactly that picture.
bool decodeImageData(const std::vector<std::uint8_t>& zlib, int width, int height, std::vector<std::uint8_t>& rgb,
                     std::string& error);

}  // namespace png

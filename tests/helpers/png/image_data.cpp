#include "image_data.h"

#include <cstdlib>

#include "deflate.h"

namespace png {

namespace {

constexpr int pixelBytes = 3;

int paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// What filter `type` predicts for byte i of `row`, given the row above (`up`,
// all zeros for the first row); bytes left of the row count as zero.
int predict(int type, const std::uint8_t* row, const std::uint8_t* up, std::size_t i) {
    const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    const int upLeft = i >= pixelBytes ? up[i - pixelBytes] : 0;
    switch (type) {
        case 1: return left;
        case 2: return up[i];
        case 3: return (left + up[i]) / 2;
        case 4: return paeth(left, up[i], upLeft);
        default: return 0;
    }
}

}  // namespace

std::vector<std::uint8_t> encodeImageData(const RgbImage& image, const Rect& area) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * pixelBytes;
    const std::size_t stride = static_cast<std::size_t>(image.width) * pixelBytes;
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(area.height));
    std::vector<std::uint8_t> candidate(rowBytes), best(rowBytes);
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = image.rgb.data() + stride * static_cast<std::size_t>(area.y + y) +
                                  static_cast<std::size_t>(area.x) * pixelBytes;
        const std::uint8_t* up = y > 0 ? row - stride : zeros.data();
        // The filter whose output bytes, read as signed, add up to the least.
        long bestCost = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                candidate[i] = static_cast<std::uint8_t>(row[i] - predict(type, row, up, i));
                cost += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
            }
            if (bestCost < 0 || cost < bestCost) bestCost = cost, bestType = type, best.swap(candidate);
        }
        raw.push_back(static_cast<std::uint8_t>(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return zlibCompress(raw.data(), raw.size());
}

bool decodeImageData(const std::vector<std::uint8_t>& zlib, int width, int height, std::vector<std::uint8_t>& rgb,
                     std::string& error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    const std::size_t expected = (rowBytes + 1) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw;
    if (!zlibDecompress(zlib.data(), zlib.size(), expected, raw, error)) return false;
    if (raw.size() != expected) {
        error = "image data of the wrong size";
        return false;
    }
    rgb.assign(rowBytes * static_cast<std::size_t>(height), 0);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = raw.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        const int type = *in++;
        if (type > 4) {
            error = "bad row filter type";
            return false;
        }
        std::uint8_t* row = rgb.data() + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* up = y > 0 ? row - rowBytes : zeros.data();
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(in[i] + predict(type, row, up, i));
    }
    return true;
}

}  // namespace png

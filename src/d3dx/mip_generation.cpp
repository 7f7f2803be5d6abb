/*
 * Builds the smaller levels of a mipmap chain by averaging each 2×2 block of a level into one
 * pixel, channel by channel. completeMipChain starts from the last level the image already holds
 * and calls boxFilterLevel again and again. Each new level is appended, so the next pass reads the
 * one just made. It stops once the image holds as many levels as fullMipChainLength gives for the
 * top level. Pixels are read and written as little-endian numbers of bytesPerPixel bytes.
 */
#include "d3dx/mip_generation.h"

#include <algorithm>
#include <cstdint>

#include "platform/byte_order.h"

namespace d3d8water {
namespace {

std::uint32_t averagePixels(const std::vector<PixelChannel>& channels, const std::uint32_t (&square)[4]) {
    std::uint32_t result = 0;
    for (const PixelChannel& channel : channels) {
        // The shift is done in 64 bits so that a 32-bit channel yields a full mask instead of an
        // undefined 32-bit shift.
        const std::uint32_t mask = static_cast<std::uint32_t>((std::uint64_t{1} << channel.bits) - 1);
        std::uint32_t sum = 0;
        for (std::uint32_t pixel : square) sum += (pixel >> channel.shift) & mask;
        // Adding 2 rounds the four-sample average to nearest, halves up: sums 5 and 6 give 1 and
        // 2.
        result |= ((sum + 2) / 4) << channel.shift;
    }
    return result;
}

}  // namespace

std::vector<BYTE> boxFilterLevel(const PixelFormatInfo& format, UINT width, UINT height, std::span<const BYTE> pixels) {
    const unsigned bpp = format.bytesPerPixel;
    const std::vector<PixelChannel> channels = pixelChannels(format);
    const UINT outWidth = nextMipSize(width), outHeight = nextMipSize(height);
    std::vector<BYTE> out(std::size_t{outWidth} * outHeight * bpp);
    auto at = [&](UINT x, UINT y) {
        return static_cast<std::uint32_t>(byte_order::readLittleEndian(&pixels[(std::size_t{y} * width + x) * bpp], bpp));
    };
    for (UINT y = 0; y < outHeight; ++y) {
        // On an odd or one-pixel edge the second sample is clamped to the last row or column: with
        // width 1, x0 and x1 are both 0, so that column is averaged with itself.
        const UINT y0 = 2 * y, y1 = std::min(2 * y + 1, height - 1);
        for (UINT x = 0; x < outWidth; ++x) {
            const UINT x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
            const std::uint32_t square[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
            byte_order::writeLittleEndian(&out[(std::size_t{y} * outWidth + x) * bpp], bpp, averagePixels(channels, square));
        }
    }
    return out;
}

void completeMipChain(Image& image) {
    // The image's format must be one findPixelFormat knows, and levels must hold at least the top
    // level.
    const PixelFormatInfo& format = *findPixelFormat(image.format);
    const ImageLevel& top = image.levels.front();
    const std::size_t fullLength = fullMipChainLength(top.width, top.height);
    // Reserving the whole chain means no push_back reallocates, so the level reference taken in
    // the loop stays valid.
    image.levels.reserve(fullLength);
    while (image.levels.size() < fullLength) {
        const ImageLevel& last = image.levels.back();
        std::vector<BYTE> next = boxFilterLevel(format, last.width, last.height, last.bytes);
        image.levels.push_back({nextMipSize(last.width), nextMipSize(last.height), std::move(next)});
    }
}

}  // namespace d3d8water

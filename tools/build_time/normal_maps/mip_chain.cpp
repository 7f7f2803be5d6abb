#include "mip_chain.h"

#include "d3dx/mip_generation.h"
#include "platform/byte_order.h"

namespace normal_maps {

namespace {

// Half the size of `image` (a power of two above 1): its A8R8G8B8 pixels as a
// texture level holds them, through the box filter, and back.
Image boxFilterHalf(const Image& image) {
    std::vector<std::uint8_t> level;
    level.reserve(image.pixels.size() * 4);
    for (std::uint32_t pixel : image.pixels) byte_order::appendLittleEndian(level, pixel);
    const auto size = static_cast<d3d8water::UINT>(image.size);
    const std::vector<std::uint8_t> half =
        d3d8water::boxFilterLevel(*d3d8water::findPixelFormat(d3d8water::D3DFMT_A8R8G8B8), size, size, level);
    Image out{image.size / 2, {}};
    out.pixels.reserve(half.size() / 4);
    for (std::size_t at = 0; at < half.size(); at += 4) out.pixels.push_back(byte_order::littleEndian<std::uint32_t>(&half[at]));
    return out;
}

}  // namespace

std::vector<Image> mipChain(Image top) {
    std::vector<Image> levels;
    levels.push_back(std::move(top));
    while (levels.back().size > 1) levels.push_back(boxFilterHalf(levels.back()));
    return levels;
}

}  // namespace normal_maps

/*
 * Expands DXT1 to DXT5 compressed levels into 4 bytes per pixel, in the order blue, green, red,
 * alpha. Each 4×4 block is decoded into a 16-pixel array. Colours come from two end points and a
 * palette built from them. DXT2/3 and DXT4/5 then overwrite the alpha from the block's first 8
 * bytes. Blocks along the right and bottom edges write only the pixels inside the level.
 */
#include "d3dx/block_decode.h"

#include <array>
#include <cstdint>

#include "platform/byte_order.h"

namespace d3d8water {
namespace {

struct Colour {
    BYTE blue, green, red, alpha;
};

using BlockPixels = std::array<Colour, 16>;  // row by row

Colour fromR5G6B5(unsigned value) {
    // Bits are replicated into the low bits so that 0 maps to 0 and the maximum to 255. For
    // example, r = 31 gives 248 | 7 = 255, and g = 63 gives 252 | 3 = 255.
    const unsigned r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
    return {static_cast<BYTE>(b << 3 | b >> 2), static_cast<BYTE>(g << 2 | g >> 4), static_cast<BYTE>(r << 3 | r >> 2),
            0xFF};
}

// (weightA * a + weightB * b) / (weightA + weightB), rounded to nearest.
BYTE blend(unsigned a, unsigned weightA, unsigned b, unsigned weightB) {
    const unsigned total = weightA + weightB;
    // Adding total/2 rounds to nearest. For example, a = 255 with weight 2 and b = 0 with weight 1
    // gives (510 + 1) / 3 = 170.
    return static_cast<BYTE>((weightA * a + weightB * b + total / 2) / total);
}

Colour blendColour(Colour a, unsigned weightA, Colour b, unsigned weightB) {
    return {blend(a.blue, weightA, b.blue, weightB), blend(a.green, weightA, b.green, weightB),
            blend(a.red, weightA, b.red, weightB), 0xFF};
}

// The 8-byte colour part: two R5G6B5 end points, then 2-bit indices, pixel 0
// in the lowest bits.
void decodeColours(const BYTE* block, bool allowThreeColourMode, BlockPixels& pixels) {
    const unsigned end0 = byte_order::littleEndian<std::uint16_t>(block),
                   end1 = byte_order::littleEndian<std::uint16_t>(block + 2);
    std::array<Colour, 4> palette{fromR5G6B5(end0), fromR5G6B5(end1), {}, {}};
    // Four-colour mode applies when end0 > end1, and always for DXT2 to DXT5. Otherwise DXT1 gets
    // the midpoint plus transparent black at index 3.
    if (end0 > end1 || !allowThreeColourMode) {
        palette[2] = blendColour(palette[0], 2, palette[1], 1);
        palette[3] = blendColour(palette[0], 1, palette[1], 2);
    } else {
        palette[2] = blendColour(palette[0], 1, palette[1], 1);
        palette[3] = {0, 0, 0, 0};
    }
    const auto indices = byte_order::littleEndian<std::uint32_t>(block + 4);
    // Each pixel takes the next 2 bits. For example, pixel 5 uses bits 10 and 11.
    for (unsigned i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (2 * i)) & 3];
}

// DXT2/3: sixteen 4-bit alpha values, pixel 0 in the lowest bits.
void decodeExplicitAlpha(const BYTE* block, BlockPixels& pixels) {
    for (unsigned i = 0; i < 16; ++i) {
        // Even pixels use the low nibble of byte i/2 and odd pixels the high nibble.
        const unsigned nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        // Multiplying by 17 maps 0 to 15 onto 0 to 255 exactly, so 15 gives 255 and 1 gives 17.
        pixels[i].alpha = static_cast<BYTE>(nibble * 17);
    }
}

// DXT4/5: two 8-bit end points, then 3-bit indices over 48 bits. Eight
// interpolated values where the first end point is greater, otherwise six
// plus 0 and 255.
void decodeInterpolatedAlpha(const BYTE* block, BlockPixels& pixels) {
    const unsigned a0 = block[0], a1 = block[1];
    std::array<BYTE, 8> palette{static_cast<BYTE>(a0), static_cast<BYTE>(a1)};
    if (a0 > a1) {
        // For example, with a0 = 255, a1 = 0 and i = 1: (6 × 255 + 0 + 3) / 7 = 219.
        for (unsigned i = 1; i <= 6; ++i) palette[i + 1] = blend(a0, 7 - i, a1, i);
    } else {
        for (unsigned i = 1; i <= 4; ++i) palette[i + 1] = blend(a0, 5 - i, a1, i);
        palette[6] = 0;
        palette[7] = 0xFF;
    }
    const std::uint64_t indices = byte_order::readLittleEndian(block + 2, 6);
    // Bytes 2 to 7 supply 48 bits, exactly 3 bits for each of the 16 pixels.
    for (unsigned i = 0; i < 16; ++i) pixels[i].alpha = palette[(indices >> (3 * i)) & 7];
}

void decodeBlock(D3DFORMAT format, const BYTE* block, BlockPixels& pixels) {
    switch (format) {
    case D3DFMT_DXT1:
        decodeColours(block, true, pixels);
        break;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        decodeColours(block + 8, false, pixels);
        decodeExplicitAlpha(block, pixels);
        break;
    // Any format other than DXT1, DXT2 and DXT3 takes this path.
    default:  // DXT4, DXT5
        decodeColours(block + 8, false, pixels);
        decodeInterpolatedAlpha(block, pixels);
        break;
    }
}

}  // namespace

std::vector<BYTE> decodeBlockLevel(D3DFORMAT format, UINT width, UINT height, std::span<const BYTE> blocks) {
    const std::size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    // Counts are rounded up, so a width of 5 needs 2 blocks across, the second holding one column
    // of real pixels.
    const std::size_t blocksAcross = (std::size_t{width} + 3) / 4;
    const std::size_t blocksDown = (std::size_t{height} + 3) / 4;
    std::vector<BYTE> argb(std::size_t{width} * height * 4);
    BlockPixels pixels;
    for (std::size_t by = 0; by < blocksDown; ++by) {
        for (std::size_t bx = 0; bx < blocksAcross; ++bx) {
            // Blocks are laid out row by row. For example, with 3 blocks across, block row 1,
            // column 2 is block 5, at byte 40 for DXT1. The span must hold blocksAcross ×
            // blocksDown × blockBytes bytes, because nothing here checks its size.
            decodeBlock(format, blocks.data() + (by * blocksAcross + bx) * blockBytes, pixels);
            // The height and width tests drop the padding pixels of edge blocks.
            for (std::size_t py = 0; py < 4 && by * 4 + py < height; ++py) {
                for (std::size_t px = 0; px < 4 && bx * 4 + px < width; ++px) {
                    const Colour& c = pixels[py * 4 + px];
                    BYTE* out = &argb[((by * 4 + py) * width + bx * 4 + px) * 4];
                    out[0] = c.blue;
                    out[1] = c.green;
                    out[2] = c.red;
                    out[3] = c.alpha;
                }
            }
        }
    }
    return argb;
}

}  // namespace d3d8water

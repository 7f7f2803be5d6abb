/*
 * Samples the summed waves on a square grid of tile coordinates u and v in [0, 1) at time frame
 * over frameCount, and packs each sample into one pixel. The normal is (-slopeX, -slopeY, 1)
 * divided by its length; the height, scaled by 20, goes into alpha.
 */
#include "normal_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace normal_maps {

namespace {

// Maps [-1, 1] to 0..255, rounding half away from zero: 0 gives 128, -1 gives 0, 1 gives 255, and
// anything beyond clamps.
std::uint32_t packByte(double value) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(value * 127.5 + 127.5), 0L, 255L));
}

}  // namespace

Image normalMapFrame(const std::vector<Wave>& waves, int size, int frame, int frameCount) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    Image image;
    image.size = size;
    image.pixels.resize(static_cast<std::size_t>(size) * size);
    // Integer wave vectors and cycle counts make u, v and time all wrap at 1, so the image tiles
    // and the frames loop.
    double time = static_cast<double>(frame) / frameCount;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double u = static_cast<double>(x) / size;
            double v = static_cast<double>(y) / size;
            double height = 0, slopeX = 0, slopeY = 0;
            for (const Wave& wave : waves) {
                double angle = twoPi * (wave.kx * u + wave.ky * v + wave.cycles * time) + wave.phase;
                height += wave.amplitude * std::cos(angle);
                // d/du and d/dv of the cosine, in height per tile width.
                double slope = -wave.amplitude * twoPi * std::sin(angle);
                slopeX += slope * wave.kx;
                slopeY += slope * wave.ky;
            }
            double length = std::sqrt(slopeX * slopeX + slopeY * slopeY + 1.0);
            std::uint32_t red = packByte(-slopeX / length);
            std::uint32_t green = packByte(-slopeY / length);
            std::uint32_t blue = packByte(1.0 / length);
            // A height of 0.05 tile widths already packs to 255; higher crests clamp.
            std::uint32_t alpha = packByte(height * 20.0);
            image.pixels[static_cast<std::size_t>(y) * size + x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return image;
}

}  // namespace normal_maps

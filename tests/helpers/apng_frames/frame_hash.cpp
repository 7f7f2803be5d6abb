/*
 * Starts from the FNV-1a offset basis, then XORs and multiplies each byte, wrapping at 2^32.
 */
#include "frame_hash.h"

namespace apng_frames {

std::uint32_t frameHash(const png::RgbImage& image) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : image.rgb) hash = (hash ^ byte) * 16777619u;
    return hash;
}

}  // namespace apng_frames

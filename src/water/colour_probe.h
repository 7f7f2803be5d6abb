// The colour probe: the water colour carried by the scale of the world
// transform of a fog-off-phase draw through a 256-wide texture.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/d3d8_api.h"
#include "water/game_record.h"

namespace d3d8water {

inline constexpr float probeBrightThreshold = 0.5f;
inline constexpr int probeTextureWidth = 256;

// A channel below 0.001, compared in double precision, counts as zero. Read
// from the float's bits, with no floating-point instruction: a game may keep
// exceptions unmasked, and a NaN channel is then no trap, only not below.
// 0.001f lies just above the double 0.001 and the float before it below, so
// for a positive float the order of the bits decides.
inline bool probeChannelIsZero(float channel) {
    constexpr std::uint32_t threshold = std::bit_cast<std::uint32_t>(0.001f);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(channel);
    if ((bits & 0x7FFFFFFFu) > 0x7F800000u) return false;  // NaN
    if (bits & 0x80000000u) return true;                    // negative, or -0
    return bits < threshold;
}

// Reads the world scale into the record's water colour and picks at most one
// variant, when the last bound texture is a 2D texture whose level 0 is 256
// wide and the device still has it bound where it was recorded.
void runColourProbe(IDirect3DDevice8* device, GameRecord& record);

// The choice alone, from the three lengths minus one (what the probe stores).
void chooseWaterVariant(GameRecord& record, float red, float green, float blue);

}  // namespace d3d8water

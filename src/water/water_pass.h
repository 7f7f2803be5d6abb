// The deferred water pass: every queued water draw drawn with the water
// shaders, the reflection and the current normal-map frame, then the queue
// emptied. Whatever the pass sets on the device is back as the device held it
// before, when the pass ends.
#pragma once

#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water {

inline constexpr float halfValue = 0.5f;
inline constexpr float tilingValue = 0.1f;
inline constexpr float tilingVariantValue = 0.05f;
// The single-precision value nearest 1/255 (0x3B808081).
inline constexpr float byteToUnit = 1.0f / 255.0f;

// Runs inside the game's SetRenderState, before the game's call goes on. With
// nothing queued it makes no call at all.
void drawDeferredWater(Effect& effect, const GameRecord& record);

}  // namespace d3d8water

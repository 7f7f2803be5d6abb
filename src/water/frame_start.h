// The start of a frame for the effect, and the switch into the reflection.
#pragma once

#include "platform/d3d8_api.h"
#include "water/device_changes.h"
#include "water/effect.h"

namespace d3d8water {

// One normal-map frame lasts this many milliseconds: the 29 repeat every 957 ms.
inline constexpr std::uint32_t normalMapFrameMilliseconds = 33;

// At the game's BeginScene: arms the once-per-frame depth clear of the
// reflection and picks the normal-map frame from the millisecond clock.
void startFrame(Effect& effect);

// Makes the reflection the render target within `changes` and, first in a
// frame, clears its depth; at the first use of the target made at the set-up,
// its colour too. False, with nothing cleared, when the device refused the
// switch (or would not say what it was drawing into): then nothing may be
// drawn into the reflection.
bool switchToReflection(Effect& effect, DeviceChanges& changes);

// Before the water pass samples a reflection that no draw has used yet:
// clears it as its first use would, and gives the game its render target,
// depth surface and viewport back.
void clearUnusedReflection(Effect& effect);

}  // namespace d3d8water

// Everything the effect gives back of its device, and when: around device
// loss, when the game lets go of the device, and when the effect moves to a
// new device.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// At device loss (TestCooperativeLevel, a Reset): drops the queued water draws
// and their buffers, then gives back the saved surfaces, the reflection target
// and the shaders, which a successful Reset makes again. The normal maps stay.
// Gives nothing back twice.
void releaseEffectResources();

// Everything, the normal maps too: afterwards the effect is on no device.
void giveBackEffect();

// The game's last reference through its interceptor on `device` is about to
// go: if the effect is on it, everything goes back now, so that this Release
// destroys the device when it would without the library.
void deviceLetGo(const IDirect3DDevice8* device);

}  // namespace d3d8water

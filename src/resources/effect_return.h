// The effect coming back to a device the game kept after the newer device it
// was on went.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// At the game's BeginScene on `device`, the newest device it holds, while the
// effect is on none: sets the effect up there once the device is ready for it,
// that is not lost and drawing into its own back buffer (the set-up keeps the
// render target as the game's own, to put back after each reflected draw).
// Otherwise nothing happens, and a later BeginScene asks again.
void returnEffectTo(IDirect3DDevice8* device);

}  // namespace d3d8water

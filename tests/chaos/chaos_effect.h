// What a chaos run reads of the library: the one effect, where it is, and the
// record of the game's calls on each device.
#pragma once

#include "interception/device_interceptor.h"
#include "resources/effect_life.h"

namespace chaos {

// The effect's storage, whichever device it is on (empty while on none).
inline const d3d8water::Effect& effectStorage() { return d3d8water::effectLife.storage.effect; }
// The real device the effect is on; null while it is on none.
inline const void* effectDevice() { return d3d8water::effectLife.place ? effectStorage().device : nullptr; }
// The water draws held back; none while the effect is on no device.
inline int queuedDraws() { return effectDevice() ? effectStorage().deferredDrawCount : 0; }
// The effect is on a device with all its objects.
inline bool effectDraws() { return effectDevice() && effectStorage().draws(); }
// What the game has set through a device interceptor.
inline const d3d8water::GameRecord& recordOf(d3d8::IDirect3DDevice8* interceptor) {
    return static_cast<d3d8water::DeviceInterceptor*>(interceptor)->record();
}

}  // namespace chaos

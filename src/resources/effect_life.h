// The effect's life, all of it: set up on a device (at the game's CreateDevice,
// or coming back to an older device), its device objects given back around
// device loss and made again after a successful Reset, and everything given
// back when it leaves a device.
//
// The effect is on one device at a time, the newest the game holds through
// its interceptor, or on none. The interceptor of that device points to it
// (`place` below is that pointer); no other does.
#pragma once

#include <atomic>

#include "platform/d3d8_api.h"
#include "water/effect.h"

namespace d3d8water {

// Where the one effect lives and which interceptor points to it. Made at
// load, never destroyed: what the effect holds must not go back at process
// exit, after the runtime may have gone.
struct EffectLife {
    union Storage {
        Storage() {}
        ~Storage() {}
        Effect effect;
    } storage;
    // The pointer to the effect; null while it is on no device. Changed under
    // the library's lock; atomic, as the BeginScene of a device made without
    // D3DCREATE_MULTITHREADED looks at it without the lock (effectOnNoDevice)
    // while another thread's device may take or give back the effect.
    std::atomic<Effect**> place{nullptr};
    Effect** refusedAt = nullptr;  // the pointer of the device it could not come back to
};
extern EffectLife effectLife;

inline bool effectOnNoDevice() { return effectLife.place == nullptr; }

// At the game's CreateDevice: the effect leaves the device it is on (all it
// holds there given back) and is set up on `device`. A missing resource ends
// the process through the fatal box.
void moveEffectTo(Effect*& place, IDirect3DDevice8* device);

// At the game's BeginScene on the newest device it holds, while the effect is
// on none: set up there once the device is ready for it (not lost, drawing
// into its own back buffer); otherwise a later BeginScene asks again. A
// missing resource leaves the effect off on that device for good, with one
// line; the game goes on.
void returnEffectTo(Effect*& place, IDirect3DDevice8* device);

// The game's last reference on the device the effect is on is about to go:
// everything the effect holds goes back, and it is on no device.
void leaveDevice(Effect*& place);

// At device loss (TestCooperativeLevel, a Reset): drops the held-back water
// draws, then gives back the reflection target and the shaders; the normal
// maps stay. Nothing is given back twice.
void loseEffectObjects(Effect& effect);

// After a successful Reset: the surfaces' line, the reflection target at the
// size of the set-up (not cleared) and the shaders. A missing resource ends
// the process through the fatal box.
void remakeEffectObjects(Effect& effect);

}  // namespace d3d8water

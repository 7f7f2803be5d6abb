// The lifetime of the devices handed to the game (interception/handed_out.h):
// when the game lets go of its last reference on a device through its
// interceptor, the library gives back everything it holds of that device in
// the same call, so that the device goes when it would without the library.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// A new device handed out through `interceptor`, holding the game's one
// reference; from now on the newest, which the other methods act on.
void recordHandedOutDevice(const IDirect3DDevice8* interceptor, IDirect3DDevice8* device);

// The device interceptor's AddRef and Release.
ULONG addDeviceReference(const IDirect3DDevice8* interceptor);
ULONG releaseDeviceReference(const IDirect3DDevice8* interceptor);

// Gives back everything the effect holds on its device: the queued draws'
// buffers, shaders, surfaces, reflection target and normal maps. Until a device
// is created again, draws pass straight through.
void giveBackEffectDevice();

}  // namespace d3d8water

// The lifetime of the devices handed to the game. Each device interceptor
// counts the references the game holds through it and acts on its own device
// for AddRef and Release; when the game lets go of its last one, the library
// gives back everything it holds of that device in the same call, so that the
// device goes when it would without the library. Every other method acts on
// the newest device the game still holds (EffectState::realDevice). A device
// is forgotten once a Release through its interceptor reports it destroyed.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// A new device handed out through `interceptor`, holding the game's one reference.
void recordHandedOutDevice(const IDirect3DDevice8* interceptor, IDirect3DDevice8* device);

// The interceptor's AddRef and Release: the system device's new count; 0,
// without a call, once a Release through it has destroyed the device.
ULONG addGameReference(const IDirect3DDevice8* interceptor);
ULONG releaseGameReference(const IDirect3DDevice8* interceptor);

// Gives back everything the effect holds on its device: the queued draws'
// buffers, shaders, surfaces, reflection target and normal maps. Until a device
// is created again, draws pass straight through.
void giveBackEffectDevice();

}  // namespace d3d8water

// The game's recorded texture and buffers, fetched from the device: the library
// holds no reference on them, so it uses one only while the device still has
// it bound where it was recorded (the device keeps what is bound alive), and
// then through the reference the device's getter hands out.
#pragma once

#include "platform/d3d8_api.h"
#include "water/held.h"

namespace d3d8water {

// Each holds the recorded object's reference for the caller, or nothing when
// nothing is recorded, the device has something else bound there, or it
// refuses the question.
Held<IDirect3DBaseTexture8> recordedTextureStillBound();
Held<IDirect3DVertexBuffer8> recordedVertexBufferStillBound();
Held<IDirect3DIndexBuffer8> recordedIndexBufferStillBound();

}  // namespace d3d8water

// The game's recorded texture and buffers, fetched from the device: the library
// holds no reference on them, so it uses one only while the device still has
// it bound where it was recorded (the device keeps what is bound alive), and
// then through the reference the device's getter hands out.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// Each returns the recorded object with one reference for the caller, or null
// when nothing is recorded, the device has something else bound there, or it
// refuses the question.
IDirect3DBaseTexture8* recordedTextureStillBound();
IDirect3DVertexBuffer8* recordedVertexBufferStillBound();
IDirect3DIndexBuffer8* recordedIndexBufferStillBound();

}  // namespace d3d8water

// The game's recorded texture and buffers, fetched from the device: the library
// holds no reference on them, so it uses one only while the device still has
// it bound where it was recorded (the device keeps what is bound alive), and
// then through the reference the device's getter hands out.
#pragma once

#include "platform/d3d8_api.h"
#include "water/game_record.h"
#include "water/held.h"

namespace d3d8water {

// Each takes into `bound` the recorded object with the reference the device's
// getter hands out, or leaves it empty when nothing is recorded, the device
// has something else bound there, or it refuses the question.
void takeRecordedTexture(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DBaseTexture8>& bound);
void takeRecordedVertexBuffer(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DVertexBuffer8>& bound);
void takeRecordedIndexBuffer(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DIndexBuffer8>& bound);

}  // namespace d3d8water

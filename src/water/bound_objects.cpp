/*
 * Takes the game's recorded texture and buffers from the device. Each is kept only while the
 * device reports that same object at the recorded stage or stream. All three go through one helper
 * and differ only in the getter they pass to it.
 */
#include "water/bound_objects.h"

namespace d3d8water {

namespace {
// `fetch` asks the device for what it has bound (with a reference); the answer
// is kept only if it is `recorded`.
template <class Object, class Fetch> void keepIfRecorded(Held<Object>& bound, Object* recorded, Fetch fetch) {
    // With nothing recorded, any reference held from before goes back and `bound` stays empty; the
    // device is not asked.
    if (!recorded) bound.giveBack();
    else if (bound.fetch(fetch) == D3D_OK && bound.get() != recorded) bound.giveBack();
}
}  // namespace

void takeRecordedTexture(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DBaseTexture8>& bound) {
    keepIfRecorded(bound, record.lastBoundTexture, [&](IDirect3DBaseTexture8** out) {
        return device->GetTexture(record.lastBoundTextureStage, out);
    });
}

void takeRecordedVertexBuffer(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DVertexBuffer8>& bound) {
    keepIfRecorded(bound, record.currentVertexBuffer, [&](IDirect3DVertexBuffer8** out) {
        // GetStreamSource needs somewhere to write the stride. It is dropped here, and queued
        // draws take the recorded stride instead.
        UINT stride = 0;
        return device->GetStreamSource(record.currentStreamNumber, out, &stride);
    });
}

void takeRecordedIndexBuffer(IDirect3DDevice8* device, const GameRecord& record, Held<IDirect3DIndexBuffer8>& bound) {
    keepIfRecorded(bound, record.currentIndexBuffer, [&](IDirect3DIndexBuffer8** out) {
        // GetIndices takes no stream number: the one index binding is compared with the recorded
        // buffer.
        UINT baseVertexIndex = 0;
        return device->GetIndices(out, &baseVertexIndex);
    });
}

}  // namespace d3d8water

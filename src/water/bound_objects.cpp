#include "water/bound_objects.h"

#include "water/effect_state.h"

namespace d3d8water {

namespace {
// `fetch` asks the device for what it has bound (with a reference); the answer
// is kept only if it is `recorded`.
template <class Object, class Fetch> Object* keepIfRecorded(Object* recorded, Fetch fetch) {
    if (!recorded) return nullptr;
    Object* bound = nullptr;
    // A refused question leaves nothing the library may use or give back.
    if (fetch(&bound) != D3D_OK) return nullptr;
    if (bound == recorded) return bound;
    if (bound) bound->Release();
    return nullptr;
}
}  // namespace

IDirect3DBaseTexture8* recordedTextureStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.lastBoundTexture, [&](IDirect3DBaseTexture8** bound) {
        return s.realDevice->GetTexture(s.lastBoundTextureStage, bound);
    });
}

IDirect3DVertexBuffer8* recordedVertexBufferStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.currentVertexBuffer, [&](IDirect3DVertexBuffer8** bound) {
        UINT stride = 0;
        return s.realDevice->GetStreamSource(s.currentStreamNumber, bound, &stride);
    });
}

IDirect3DIndexBuffer8* recordedIndexBufferStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.currentIndexBuffer, [&](IDirect3DIndexBuffer8** bound) {
        UINT baseVertexIndex = 0;
        return s.realDevice->GetIndices(bound, &baseVertexIndex);
    });
}

}  // namespace d3d8water

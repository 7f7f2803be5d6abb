#include "water/bound_objects.h"

#include "water/effect_state.h"

namespace d3d8water {

namespace {
// `fetch` asks the device for what it has bound (with a reference); the answer
// is kept only if it is `recorded`.
template <class Object, class Fetch> Held<Object> keepIfRecorded(Object* recorded, Fetch fetch) {
    Held<Object> bound;
    if (!recorded || bound.fetch(fetch) != D3D_OK || bound.get() != recorded) return {};
    return bound;
}
}  // namespace

Held<IDirect3DBaseTexture8> recordedTextureStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.lastBoundTexture, [&](IDirect3DBaseTexture8** bound) {
        return s.realDevice->GetTexture(s.lastBoundTextureStage, bound);
    });
}

Held<IDirect3DVertexBuffer8> recordedVertexBufferStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.currentVertexBuffer, [&](IDirect3DVertexBuffer8** bound) {
        UINT stride = 0;
        return s.realDevice->GetStreamSource(s.currentStreamNumber, bound, &stride);
    });
}

Held<IDirect3DIndexBuffer8> recordedIndexBufferStillBound() {
    const EffectState& s = effectState;
    return keepIfRecorded(s.currentIndexBuffer, [&](IDirect3DIndexBuffer8** bound) {
        UINT baseVertexIndex = 0;
        return s.realDevice->GetIndices(bound, &baseVertexIndex);
    });
}

}  // namespace d3d8water

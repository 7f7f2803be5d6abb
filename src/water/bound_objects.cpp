#include "water/bound_objects.h"

#include "water/effect_state.h"

namespace d3d8water {

namespace {
// `fetch` asks the device for what it has bound (with a reference); the answer
// is kept only if it is `recorded`.
template <class Object, class Fetch> void keepIfRecorded(Held<Object>& bound, Object* recorded, Fetch fetch) {
    if (!recorded) bound.giveBack();
    else if (bound.fetch(fetch) == D3D_OK && bound.get() != recorded) bound.giveBack();
}
}  // namespace

void takeRecordedTexture(Held<IDirect3DBaseTexture8>& bound) {
    const EffectState& s = effectState;
    keepIfRecorded(bound, s.lastBoundTexture, [&](IDirect3DBaseTexture8** out) {
        return s.realDevice->GetTexture(s.lastBoundTextureStage, out);
    });
}

void takeRecordedVertexBuffer(Held<IDirect3DVertexBuffer8>& bound) {
    const EffectState& s = effectState;
    keepIfRecorded(bound, s.currentVertexBuffer, [&](IDirect3DVertexBuffer8** out) {
        UINT stride = 0;
        return s.realDevice->GetStreamSource(s.currentStreamNumber, out, &stride);
    });
}

void takeRecordedIndexBuffer(Held<IDirect3DIndexBuffer8>& bound) {
    const EffectState& s = effectState;
    keepIfRecorded(bound, s.currentIndexBuffer, [&](IDirect3DIndexBuffer8** out) {
        UINT baseVertexIndex = 0;
        return s.realDevice->GetIndices(out, &baseVertexIndex);
    });
}

}  // namespace d3d8water

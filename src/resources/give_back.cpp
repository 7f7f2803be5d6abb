#include "resources/give_back.h"

#include "water/deferred_queue.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {
// The water pass leaves the reflection bound on stage 0, where the device
// holds a reference on it; while it is there a Reset is refused. Unbinds it if
// it is still there (a texture the game has bound since stays).
void unbindReflectionTexture() {
    EffectState& s = effectState;
    Held<IDirect3DBaseTexture8> bound;
    if (!s.reflectionTexture || bound.fetch([&](IDirect3DBaseTexture8** out) {
            return s.realDevice->GetTexture(0, out);
        }) != D3D_OK)
        return;
    const bool reflection = bound.get() == s.reflectionTexture.get();
    bound.giveBack();
    if (reflection) s.realDevice->SetTexture(0, nullptr);
}
}  // namespace

void releaseEffectResources() {
    EffectState& s = effectState;
    // What the queue holds of the game's buffers goes every time: the game's
    // Reset needs it gone too.
    dropDeferredDraws();
    if (s.held != EffectHold::everything) return;
    s.held = EffectHold::normalMaps;
    s.backBufferSurface.giveBack();
    s.backDepthSurface.giveBack();
    s.reflectionSurface.giveBack();
    unbindReflectionTexture();
    s.reflectionTexture.giveBack();
    s.reflectionDepthSurface.giveBack();
    s.waterPixelShader.giveBack();
    s.nightPixelShader.giveBack();
    s.brightPixelShader.giveBack();
    s.sunsetPixelShader.giveBack();
    s.waterVertexShader.giveBack();
}

void giveBackEffect() {
    EffectState& s = effectState;
    if (s.held == EffectHold::nothing) return;
    releaseEffectResources();
    for (Held<IDirect3DTexture8>& frame : s.normalMaps) frame.giveBack();
    s.held = EffectHold::nothing;
    s.realDevice = nullptr;
}

void deviceLetGo(const IDirect3DDevice8* device) {
    if (device == effectState.realDevice) giveBackEffect();
}

}  // namespace d3d8water

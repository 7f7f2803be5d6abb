#include "resources/effect_life.h"

#include <new>

#include "diagnostics/diagnostic_log.h"
#include "platform/floating_point.h"
#include "resources/effect_resources.h"
#include "water/deferred_queue.h"

namespace d3d8water {

EffectLife effectLife;

namespace {

// Everything the effect holds goes back, the normal maps too.
void giveBackAll(Effect& effect) {
    loseEffectObjects(effect);
    for (Held<IDirect3DTexture8>& frame : effect.normalMaps) frame.giveBack();
}

MissingResource makeEffectObjects(Effect& effect) {
    describeDeviceSurfaces(effect, true);
    if (MissingResource missing = loadEffectShaders(effect, true)) return missing;
    if (MissingResource missing = loadNormalMaps(effect)) return missing;
    return createReflectionTarget(effect);
}

// A fresh effect on `device`, with everything made; or what was missing, with
// all that was made given back again.
MissingResource setUpEffect(IDirect3DDevice8* device) {
    // The game's floating-point settings stay its own (platform/floating_point.h).
    FloatingPointScope floatingPoint;
    Effect& effect = *new (&effectLife.storage.effect) Effect();
    effect.device = device;
    if (MissingResource missing = makeEffectObjects(effect)) {
        giveBackAll(effect);
        return missing;
    }
    // Cleared at its first use, not here: a game that never uses the effect
    // never has the target drawn into (docs/performance.md).
    effect.clearReflectionTarget = true;
    return {};
}

void settle(Effect*& place) {
    place = &effectLife.storage.effect;
    effectLife.place = &place;
}

bool drawsIntoOwnBackBuffer(IDirect3DDevice8* device) {
    Held<IDirect3DSurface8> target;
    Held<IDirect3DSurface8> backBuffer;
    return target.fetch([&](IDirect3DSurface8** out) { return device->GetRenderTarget(out); }) == D3D_OK &&
           backBuffer.fetch([&](IDirect3DSurface8** out) {
               return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, out);
           }) == D3D_OK &&
           target && target.get() == backBuffer.get();
}

}  // namespace

void moveEffectTo(Effect*& place, IDirect3DDevice8* device) {
    if (Effect** on = effectLife.place) leaveDevice(*on);
    if (MissingResource missing = setUpEffect(device)) fatalResourceError(missing);
    settle(place);
}

void returnEffectTo(Effect*& place, IDirect3DDevice8* device) {
    if (effectLife.refusedAt == &place) return;
    // A lost device may refuse the objects; and the reflection is sized by the
    // depth surface of the device's own target.
    if (device->TestCooperativeLevel() != D3D_OK || !drawsIntoOwnBackBuffer(device)) return;
    if (MissingResource missing = setUpEffect(device)) {
        diagnosticLog << "water effect off on this device: " << missing.text << endLine;
        effectLife.refusedAt = &place;
        return;
    }
    settle(place);
}

void leaveDevice(Effect*& place) {
    if (!place) return;
    giveBackAll(*place);
    place = nullptr;
    effectLife.place = nullptr;
}

void loseEffectObjects(Effect& effect) {
    // What the queue holds of the game's buffers goes every time: the game's
    // Reset needs it gone too.
    dropDeferredDraws(effect);
    if (!effect.draws()) return;
    effect.objects = EffectObjects::normalMapsOnly;
    effect.reflectionSurface.giveBack();
    effect.reflectionTexture.giveBack();
    effect.reflectionDepthSurface.giveBack();
    effect.waterPixelShader.giveBack();
    effect.nightPixelShader.giveBack();
    effect.brightPixelShader.giveBack();
    effect.sunsetPixelShader.giveBack();
    effect.waterVertexShader.giveBack();
}

void remakeEffectObjects(Effect& effect) {
    FloatingPointScope floatingPoint;
    describeDeviceSurfaces(effect, false);
    if (MissingResource missing = createReflectionTarget(effect)) fatalResourceError(missing);
    // A target made again by a reset starts as the runtime leaves it.
    effect.clearReflectionTarget = false;
    if (MissingResource missing = loadEffectShaders(effect, false)) fatalResourceError(missing);
    effect.objects = EffectObjects::all;
}

}  // namespace d3d8water

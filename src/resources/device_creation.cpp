#include "resources/device_creation.h"

#include <cstdio>

#include "d3dx/texture_from_file.h"
#include "diagnostics/diagnostic_log.h"
#include "diagnostics/fatal_resource_error.h"
#include "resources/effect_resources.h"
#include "resources/give_back.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {

// The reflection takes the size of the device's depth-stencil surface, or of
// its render target when the device was made without one.
void recordReflectionSize() {
    EffectState& s = effectState;
    IDirect3DSurface8* sized = s.backDepthSurface ? s.backDepthSurface : s.backBufferSurface;
    D3DSURFACE_DESC desc{};
    // No description, no size: creating the reflection then fails as it should.
    if (sized && sized->GetDesc(&desc) != D3D_OK) desc = D3DSURFACE_DESC{};
    s.reflectionWidth = desc.Width;
    s.reflectionHeight = desc.Height;
    diagnosticLog << s.reflectionWidth << " " << s.reflectionHeight << endLine;
}

}  // namespace

void loadNormalMaps() {
    for (int frame = 0; frame < normalMapFrameCount; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "water_normal_%d.dds", frame);
        if (effectState.normalMaps[frame].fetch([&](IDirect3DTexture8** texture) {
                return D3DXCreateTextureFromFileA(effectState.realDevice, name, texture);
            }) != D3D_OK)
            fatalResourceError("Can't load texture", "Can't load");
    }
}

void setUpEffect(IDirect3DDevice8* device) {
    EffectState& s = effectState;
    s.realDevice = device;
    saveDeviceSurfaces();
    recordReflectionSize();
    loadEffectShaders(true);
    loadNormalMaps();
    createReflectionTarget();
    s.held = EffectHold::everything;
    // Cleared at its first use, not here: a game that never uses the effect
    // never has the target drawn into. Under Wine on Mesa's software renderer
    // the storage that a first clear makes the runtime allocate can leave the
    // rendering thread's heap short enough to be mapped and unmapped anew
    // every frame (docs/performance.md).
    s.clearReflectionTarget = true;
}

void moveEffectTo(IDirect3DDevice8* device) {
    giveBackEffect();
    setUpEffect(device);
}

}  // namespace d3d8water

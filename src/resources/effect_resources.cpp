#include "resources/effect_resources.h"

#include "diagnostics/diagnostic_log.h"
#include "diagnostics/fatal_resource_error.h"
#include "resources/shader_loading.h"
#include "water/effect_state.h"

namespace d3d8water {

void saveDeviceSurfaces() {
    EffectState& s = effectState;
    IDirect3DDevice8* device = s.realDevice;
    s.backDepthSurface.fetch([&](IDirect3DSurface8** surface) { return device->GetDepthStencilSurface(surface); });
    s.backBufferSurface.fetch([&](IDirect3DSurface8** surface) { return device->GetRenderTarget(surface); });
    diagnosticLog << static_cast<const void*>(s.backDepthSurface) << " "
                  << static_cast<const void*>(s.backBufferSurface) << endLine;
}

void createReflectionTarget() {
    EffectState& s = effectState;
    IDirect3DDevice8* device = s.realDevice;
    if (s.reflectionTexture.fetch([&](IDirect3DTexture8** texture) {
            return device->CreateTexture(s.reflectionWidth, s.reflectionHeight, 1, D3DUSAGE_RENDERTARGET,
                                         D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture);
        }) != D3D_OK ||
        s.reflectionSurface.fetch([&](IDirect3DSurface8** level) {
            return s.reflectionTexture->GetSurfaceLevel(0, level);
        }) != D3D_OK)
        fatalResourceError("Error creating texture", "Can't create");
    if (s.reflectionDepthSurface.fetch([&](IDirect3DSurface8** surface) {
            return device->CreateDepthStencilSurface(s.reflectionWidth, s.reflectionHeight, D3DFMT_D24S8,
                                                     D3DMULTISAMPLE_NONE, surface);
        }) != D3D_OK)
        fatalResourceError("Error creating DSS", "Can't create");
}

void loadEffectShaders(bool atDeviceCreation) {
    EffectState& s = effectState;
    loadPixelShader("testPS.pso", s.waterPixelShader);
    if (atDeviceCreation) diagnosticLog << "n\n";
    loadPixelShader("testPS_night.pso", s.nightPixelShader);
    loadPixelShader("testPS_x2.pso", s.brightPixelShader);
    loadPixelShader("testPS_sunset.pso", s.sunsetPixelShader);
    loadVertexShader("testVS.vso", s.waterVertexShader);
}

void recreateEffectResources() {
    saveDeviceSurfaces();
    createReflectionTarget();
    // A target re-made by a reset starts as the runtime leaves it.
    effectState.clearReflectionTarget = false;
    loadEffectShaders(false);
    effectState.held = EffectHold::everything;
}

}  // namespace d3d8water

/*
 * Makes the effect's device objects: it sizes the reflection from the device's surfaces, then
 * loads the shaders, the normal-map frames and the reflection target. Each loader stops at its
 * first failure and returns a MissingResource naming the failure; an empty one means success, and
 * anything already made stays held in the effect.
 */
#include "resources/effect_resources.h"

#include <cstdio>

#include "d3dx/texture_from_file.h"
#include "diagnostics/diagnostic_log.h"
#include "resources/shader_loading.h"

namespace d3d8water {

void describeDeviceSurfaces(Effect& effect, bool sizeReflection) {
    IDirect3DDevice8* device = effect.device;
    Held<IDirect3DSurface8> depth;
    Held<IDirect3DSurface8> target;
    // Fetch results go unchecked: a device without a depth-stencil surface just leaves `depth`
    // empty, which the choice below handles.
    depth.fetch([&](IDirect3DSurface8** surface) { return device->GetDepthStencilSurface(surface); });
    target.fetch([&](IDirect3DSurface8** surface) { return device->GetRenderTarget(surface); });
    diagnosticLog << static_cast<const void*>(depth) << " " << static_cast<const void*>(target) << endLine;
    // After a Reset the sizes stay those of set-up, so only the line is written.
    if (!sizeReflection) return;
    // A device made without a depth-stencil surface sizes it by its target.
    IDirect3DSurface8* sized = depth ? depth.get() : target.get();
    D3DSURFACE_DESC desc{};
    // No description, no size: creating the reflection then fails as it should.
    if (sized && sized->GetDesc(&desc) != D3D_OK) desc = D3DSURFACE_DESC{};
    // A 1024 by 768 depth surface gives a 1024 by 768 reflection; with neither surface the sizes
    // stay 0.
    effect.reflectionWidth = desc.Width;
    effect.reflectionHeight = desc.Height;
    diagnosticLog << effect.reflectionWidth << " " << effect.reflectionHeight << endLine;
}

MissingResource loadEffectShaders(Effect& effect, bool atSetUp) {
    IDirect3DDevice8* device = effect.device;
    // Loading stops at the first failure, and shaders loaded before it stay in the effect.
    if (MissingResource missing = loadPixelShader(device, "testPS.pso", effect.waterPixelShader)) return missing;
    // Written only at set-up, after the first shader.
    if (atSetUp) diagnosticLog << "n\n";
    if (MissingResource missing = loadPixelShader(device, "testPS_night.pso", effect.nightPixelShader)) return missing;
    if (MissingResource missing = loadPixelShader(device, "testPS_x2.pso", effect.brightPixelShader)) return missing;
    if (MissingResource missing = loadPixelShader(device, "testPS_sunset.pso", effect.sunsetPixelShader))
        return missing;
    return loadVertexShader(device, "testVS.vso", effect.waterVertexShader);
}

MissingResource loadNormalMaps(Effect& effect) {
    for (int frame = 0; frame < normalMapFrameCount; ++frame) {
        char name[32];
        // Frame 3 reads "water_normal_3.dds"; every frame that fails gives the same box.
        std::snprintf(name, sizeof name, "water_normal_%d.dds", frame);
        if (effect.normalMaps[frame].fetch([&](IDirect3DTexture8** texture) {
                return D3DXCreateTextureFromFileA(effect.device, name, texture);
            }) != D3D_OK)
            return {"Can't load texture", "Can't load"};
    }
    return {};
}

MissingResource createReflectionTarget(Effect& effect) {
    IDirect3DDevice8* device = effect.device;
    // The level surface is fetched only once the texture exists; either failure gives the same
    // box.
    if (effect.reflectionTexture.fetch([&](IDirect3DTexture8** texture) {
            return device->CreateTexture(effect.reflectionWidth, effect.reflectionHeight, 1, D3DUSAGE_RENDERTARGET,
                                         D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture);
        }) != D3D_OK ||
        effect.reflectionSurface.fetch([&](IDirect3DSurface8** level) {
            return effect.reflectionTexture->GetSurfaceLevel(0, level);
        }) != D3D_OK)
        return {"Error creating texture", "Can't create"};
    // It takes the texture's width and height so the two can be set together as target and
    // depth-stencil.
    if (effect.reflectionDepthSurface.fetch([&](IDirect3DSurface8** surface) {
            return device->CreateDepthStencilSurface(effect.reflectionWidth, effect.reflectionHeight, D3DFMT_D24S8,
                                                     D3DMULTISAMPLE_NONE, surface);
        }) != D3D_OK)
        return {"Error creating DSS", "Can't create"};
    return {};
}

}  // namespace d3d8water

#include "resources/device_creation.h"

#include <cstdio>

#include "d3dx/texture_from_file.h"
#include "diagnostics/diagnostic_log.h"
#include "diagnostics/fatal_resource_error.h"
#include "interception/device_interceptor.h"
#include "interception/handed_out.h"
#include "resources/device_lifetime.h"
#include "resources/effect_resources.h"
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

void clearReflectionTarget() {
    EffectState& s = effectState;
    s.realDevice->SetRenderTarget(s.reflectionSurface, s.reflectionDepthSurface);
    s.realDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    s.realDevice->SetRenderTarget(s.backBufferSurface, s.backDepthSurface);
}

}  // namespace

void releaseNormalMaps() {
    for (IDirect3DTexture8*& frame : effectState.normalMaps) {
        if (frame) frame->Release();
        frame = nullptr;
    }
}

void loadNormalMaps() {
    for (int frame = 0; frame < normalMapFrameCount; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "water_normal_%d.dds", frame);
        if (D3DXCreateTextureFromFileA(effectState.realDevice, name, &effectState.normalMaps[frame]) != D3D_OK)
            fatalResourceError("Can't load texture", "Can't load");
    }
}

HRESULT createDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                     D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** returnedDevice) {
    EffectState& s = effectState;
    // Whatever the game asked for: the water pass switches software vertex
    // processing, which only a mixed-mode device accepts.
    constexpr DWORD behavior = D3DCREATE_MIXED_VERTEXPROCESSING;
    // Nowhere to put a device: the runtime answers that call as it would the game's.
    if (!returnedDevice)
        return s.realDirect3D->CreateDevice(adapter, deviceType, focusWindow, behavior, presentationParameters,
                                            nullptr);
    // The effect moves to the new device. What it holds of an earlier one goes
    // first: kept alive by it, a fullscreen device would still own the adapter.
    giveBackEffectDevice();
    IDirect3DDevice8* device = nullptr;
    HRESULT result = s.realDirect3D->CreateDevice(adapter, deviceType, focusWindow, behavior,
                                                  presentationParameters, &device);
    if (result != D3D_OK || !device) {
        *returnedDevice = nullptr;
        return result;
    }
    s.effectDevice = device;
    DeviceInterceptor* interceptor = handOut<DeviceInterceptor>();
    recordHandedOutDevice(interceptor, device);  // now the newest: realDevice
    *returnedDevice = interceptor;

    saveDeviceSurfaces();
    recordReflectionSize();
    loadEffectShaders(true);
    loadNormalMaps();
    createReflectionTarget();
    s.effectResourcesHeld = true;
    clearReflectionTarget();
    return result;
}

}  // namespace d3d8water

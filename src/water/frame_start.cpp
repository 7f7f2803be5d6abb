#include "water/frame_start.h"

#include "platform/os.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {

inline constexpr D3DCOLOR reflectionClearColour = 0xFFFFFFFF;

// The first use of the reflection made with the device, its render target
// already: the colour to opaque white and the depth to 1.0.
void clearWholeReflection() {
    EffectState& s = effectState;
    s.realDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, reflectionClearColour, 1.0f, 0);
    s.clearReflectionTarget = false;
}

}  // namespace

HRESULT beginScene() {
    EffectState& s = effectState;
    s.clearReflectionDepth = true;
    std::uint32_t milliseconds = os::milliseconds();
    s.normalMapFrame = (milliseconds / normalMapFrameMilliseconds) % static_cast<std::uint32_t>(normalMapFrameCount);
    return s.realDevice->BeginScene();
}

void switchToReflectionTarget() {
    EffectState& s = effectState;
    s.realDevice->SetRenderTarget(s.reflectionSurface, s.reflectionDepthSurface);
    if (s.clearReflectionTarget) clearWholeReflection();
    else if (s.clearReflectionDepth) s.realDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, reflectionClearColour, 1.0f, 0);
    s.clearReflectionDepth = false;
}

void clearUnusedReflection() {
    EffectState& s = effectState;
    if (!s.clearReflectionTarget) return;
    IDirect3DDevice8* device = s.realDevice;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* depth = nullptr;
    if (device->GetRenderTarget(&target) != D3D_OK) target = nullptr;
    if (device->GetDepthStencilSurface(&depth) != D3D_OK) depth = nullptr;
    D3DVIEWPORT8 viewport{};
    const bool hasViewport = device->GetViewport(&viewport) == D3D_OK;

    // The frame's first redirected draw still clears the depth, as it would have.
    device->SetRenderTarget(s.reflectionSurface, s.reflectionDepthSurface);
    clearWholeReflection();

    // Setting a render target resets the viewport: the game's goes back too.
    if (target) device->SetRenderTarget(target, depth);
    else device->SetRenderTarget(s.backBufferSurface, s.backDepthSurface);
    if (hasViewport) device->SetViewport(&viewport);
    if (target) target->Release();
    if (depth) depth->Release();
}

}  // namespace d3d8water

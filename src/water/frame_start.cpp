#include "water/frame_start.h"

#include "platform/os.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {

inline constexpr D3DCOLOR reflectionClearColour = 0xFFFFFFFF;

// Clears the reflection, its render target already: the colour to opaque
// white and the depth on its first use, the depth only at the first redirected
// draw of a frame.
void clearReflection() {
    EffectState& s = effectState;
    DWORD flags = 0;
    if (s.clearReflectionTarget) flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
    else if (s.clearReflectionDepth) flags = D3DCLEAR_ZBUFFER;
    if (flags) s.realDevice->Clear(0, nullptr, flags, reflectionClearColour, 1.0f, 0);
    s.clearReflectionTarget = false;
    s.clearReflectionDepth = false;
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
    clearReflection();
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

    const bool depthOnFrame = s.clearReflectionDepth;
    device->SetRenderTarget(s.reflectionSurface, s.reflectionDepthSurface);
    clearReflection();
    // The frame's first redirected draw still clears the depth it leaves.
    s.clearReflectionDepth = depthOnFrame;

    // Setting a render target resets the viewport: the game's goes back too.
    if (target) device->SetRenderTarget(target, depth);
    else device->SetRenderTarget(s.backBufferSurface, s.backDepthSurface);
    if (hasViewport) device->SetViewport(&viewport);
    if (target) target->Release();
    if (depth) depth->Release();
}

}  // namespace d3d8water

/*
 * Sets the effect up again on a device only when the device tests as not lost and its render
 * target is its own first back buffer.
 */
#include "resources/effect_return.h"

#include "resources/device_creation.h"
#include "water/held.h"

namespace d3d8water {

namespace {
bool drawsIntoOwnBackBuffer(IDirect3DDevice8* device) {
    Held<IDirect3DSurface8> target;
    Held<IDirect3DSurface8> backBuffer;
    // Both getters hand out references, which the Held values give back on return. A refused
    // getter or a null target counts as no match.
    return target.fetch([&](IDirect3DSurface8** out) { return device->GetRenderTarget(out); }) == D3D_OK &&
           backBuffer.fetch([&](IDirect3DSurface8** out) {
               return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, out);
           }) == D3D_OK &&
           target && target.get() == backBuffer.get();
}
}  // namespace

void returnEffectTo(IDirect3DDevice8* device) {
    if (device->TestCooperativeLevel() == D3D_OK && drawsIntoOwnBackBuffer(device)) setUpEffect(device);
}

}  // namespace d3d8water

// Puts the device back as the engine left it. The engine keeps its own record
// of what it has set (the bound textures, the render and texture-stage states,
// the shaders, the vertex format) and sets a state again only when its record
// says it differs. A node that sets device state behind the engine's back, or
// runs the library's water pass, which leaves textures, shaders and states of
// its own behind, must leave the device exactly as the engine believes it is.
#pragma once

#include <d3d8.h>

namespace water {

class DeviceStateGuard {
public:
    // Captures every state of the device in a state block.
    explicit DeviceStateGuard(IDirect3DDevice8* device);
    // Applies the block and hands the library the engine's depth and fog
    // settings again (see the .cpp).
    ~DeviceStateGuard();
    DeviceStateGuard(const DeviceStateGuard&) = delete;
    DeviceStateGuard& operator=(const DeviceStateGuard&) = delete;

private:
    IDirect3DDevice8* device_;
    DWORD block_ = 0;
};

}  // namespace water

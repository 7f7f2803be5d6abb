// Puts the device back as the engine left it. The engine keeps its own record
// of what it has set (the bound textures, the render and texture-stage states,
// the shaders, the vertex format) and sets a state again only when its record
// says it differs. A node that sets device state behind the engine's back must
// leave the device exactly as the engine believes it is. (What the library
// sets to draw the water it puts back itself.)
#pragma once

#include <d3d8.h>

namespace water {

class DeviceStateGuard {
public:
    // Captures every state of the device in a state block.
    explicit DeviceStateGuard(IDirect3DDevice8* device);
    // Applies the block.
    ~DeviceStateGuard();
    DeviceStateGuard(const DeviceStateGuard&) = delete;
    DeviceStateGuard& operator=(const DeviceStateGuard&) = delete;

private:
    IDirect3DDevice8* device_;
    DWORD block_ = 0;
};

}  // namespace water

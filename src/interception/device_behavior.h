#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// What the real device is created with: the game's flags, with its choice of
// vertex processing made mixed, which the water pass needs (it switches
// D3DRS_SOFTWAREVERTEXPROCESSING). A pure device is dropped with it: the
// library reads the device's state back before it changes any, and a pure
// device answers no such question. Every other flag (D3DCREATE_FPU_PRESERVE,
// D3DCREATE_MULTITHREADED among them) reaches the runtime as the game set it.
inline constexpr DWORD deviceBehavior(DWORD gameFlags) {
    constexpr DWORD vertexProcessing = D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
    return (gameFlags & ~vertexProcessing) | D3DCREATE_MIXED_VERTEXPROCESSING;
}

}  // namespace d3d8water

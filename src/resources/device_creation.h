#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

// What the real device is created with, whatever the game asked for: the water
// pass switches software vertex processing, which only a mixed-mode device accepts.
inline constexpr DWORD effectDeviceBehavior = D3DCREATE_MIXED_VERTEXPROCESSING;

// A device the game has just created: the effect leaves the device it is on
// (giving back all it holds there) and is set up on the new one.
void moveEffectTo(IDirect3DDevice8* device);

// Sets the effect up on `device`, which it is on afterwards: saved surfaces,
// reflection size, shaders, normal maps and a cleared reflection target.
void setUpEffect(IDirect3DDevice8* device);

// "water_normal_" + frame + ".dds" into normalMaps; a frame that does not
// load ends the process (box "Can't load texture").
void loadNormalMaps();

}  // namespace d3d8water

// The device interceptor's TestCooperativeLevel and Reset: on the device the
// effect is on, its default-pool objects are given back around device loss
// and rebuilt after a successful Reset, so that the game's own Reset can
// succeed. On any other device the effect has nothing to give back or rebuild.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

HRESULT testCooperativeLevel(IDirect3DDevice8* device);
HRESULT resetDevice(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* presentationParameters);

}  // namespace d3d8water

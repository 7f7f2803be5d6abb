// The device interceptor's TestCooperativeLevel and Reset: on the device the
// effect is on, its default-pool objects are given back around device loss
// and made again after a successful Reset, so that the game's own Reset can
// succeed. On any other device the effect has nothing to give back or make.
#pragma once

#include "platform/d3d8_api.h"
#include "water/effect.h"

namespace d3d8water {

// `effect` is the effect when it is on `device`, null otherwise.
HRESULT testCooperativeLevel(IDirect3DDevice8* device, Effect* effect);
HRESULT resetDevice(IDirect3DDevice8* device, Effect* effect, D3DPRESENT_PARAMETERS* presentationParameters);

}  // namespace d3d8water

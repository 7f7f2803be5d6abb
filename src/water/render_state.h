// The device interceptor's SetRenderState: records depth, fog colour and the
// fog switch (the fog-off phase) on every device, and on the device the effect
// is on runs the water pass when the game switches alpha blending on with
// depth enabled, before the game's call goes on.
#pragma once

#include "platform/d3d8_api.h"
#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water {

HRESULT setRenderState(IDirect3DDevice8* device, GameRecord& record, Effect* effect, D3DRENDERSTATETYPE state,
                       DWORD value);

}  // namespace d3d8water

// The fate of every indexed draw of the game: queued as water, drawn into the
// reflection (and, in the fog-off phase, again into the game's target), or
// passed on.
#pragma once

#include "platform/d3d8_api.h"
#include "water/effect_state.h"

namespace d3d8water {

// A draw of more primitives than this that is not a mirror draw ends the fog-off phase.
inline constexpr UINT fogOffPhaseLargestDraw = 12;
inline constexpr float reflectionClipPlane[4] = {0.0f, -1.0f, 0.0f, -9.5f};
inline constexpr D3DCOLOR sunsetReflectionFogColor = 0xFF23211B;
inline constexpr D3DCOLOR noFogReflectionFogColor = 0xFF344448;

HRESULT drawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                             UINT primitiveCount);

// True when a draw on `device` only passes on: the effect is on another device
// or its objects are given back, or there is no water, no reflection and no
// fog-off phase. Most of a game's draws: the interceptor asks this inline and
// forwards by itself.
inline bool drawPassesStraightOn(const IDirect3DDevice8* device) {
    const EffectState& s = effectState;
    return device != s.realDevice || s.held != EffectHold::everything ||
           !(s.queueAsWater || s.redirectToReflection || s.fogOffPhase);
}

}  // namespace d3d8water

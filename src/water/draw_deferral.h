// The fate of every indexed draw of the game: queued as water, drawn into the
// reflection (and, in the fog-off phase, again into the game's target), or
// passed on.
#pragma once

#include "platform/d3d8_api.h"
#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water {

// A draw of more primitives than this that is not a mirror draw ends the fog-off phase.
inline constexpr UINT fogOffPhaseLargestDraw = 12;
inline constexpr float reflectionClipPlane[4] = {0.0f, -1.0f, 0.0f, -9.5f};
inline constexpr D3DCOLOR sunsetReflectionFogColor = 0xFF23211B;
inline constexpr D3DCOLOR noFogReflectionFogColor = 0xFF344448;

// Every indexed draw of the game first: a large draw that is not a mirror
// draw ends the fog-off phase, on every device, the effect there or not.
inline void followFogOffPhase(GameRecord& record, UINT primitiveCount) {
    if (record.fogOffPhase && primitiveCount > fogOffPhaseLargestDraw && !record.mirrorDraw)
        record.fogOffPhase = record.redirectToReflection = false;
}

// True when a draw only passes on: the effect is not on this device or its
// objects are given back, or there is no water, no reflection and no fog-off
// phase. Most of a game's draws: the interceptor asks this inline and
// forwards by itself.
inline bool drawPassesStraightOn(const Effect* effect, const GameRecord& record) {
    return !effect || !effect->draws() || !(record.queueAsWater || record.redirectToReflection || record.fogOffPhase);
}

// A draw the effect acts on (drawPassesStraightOn is false), after followFogOffPhase.
HRESULT drawIndexedPrimitive(Effect& effect, GameRecord& record, D3DPRIMITIVETYPE type, UINT minIndex,
                             UINT numVertices, UINT startIndex, UINT primitiveCount);

}  // namespace d3d8water

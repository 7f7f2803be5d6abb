// The queue of water draws held back for the water pass. Each entry holds a
// reference on its vertex and index buffer from queueing until it is drawn or
// dropped, so that a buffer the game releases meanwhile is still there. A
// recorded buffer the device no longer has bound where it was recorded may be
// gone already: the entry then has none.
#pragma once

#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water {

// Appends the game's current bindings, matrices and the draw's arguments;
// false (and nothing written) when the queue is full.
bool queueDeferredDraw(Effect& effect, const GameRecord& record, UINT minIndex, UINT numVertices, UINT startIndex,
                       UINT primitiveCount);

// Gives back the entries' references and empties the queue.
void dropDeferredDraws(Effect& effect);

}  // namespace d3d8water

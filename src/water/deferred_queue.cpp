/*
 * Fills and empties the fixed-capacity queue of held-back water draws. Each entry takes its buffer
 * references when it is queued, and dropDeferredDraws gives them back. deferredDrawCount is the
 * count of live entries.
 */
#include "water/deferred_queue.h"

#include "water/bound_objects.h"

namespace d3d8water {

bool queueDeferredDraw(Effect& effect, const GameRecord& record, UINT minIndex, UINT numVertices, UINT startIndex,
                       UINT primitiveCount) {
    // A full queue refuses the draw before touching any entry, so the count never passes
    // deferredDrawCapacity.
    if (effect.deferredDrawCount >= deferredDrawCapacity) return false;
    DeferredWaterDraw& entry = effect.deferredDraws[effect.deferredDrawCount];
    // The references the device's getters hand out are the entry's own.
    takeRecordedVertexBuffer(effect.device, record, entry.vertexBuffer);
    takeRecordedIndexBuffer(effect.device, record, entry.indexBuffer);
    entry.stride = record.currentStride;
    entry.baseVertexIndex = record.currentBaseVertexIndex;
    entry.minIndex = minIndex;
    entry.numVertices = numVertices;
    entry.startIndex = startIndex;
    entry.primitiveCount = primitiveCount;
    entry.world = record.worldMatrix;
    entry.projection = record.projectionMatrix;
    // The count rises last, so an entry is counted only after every one of its fields is written.
    ++effect.deferredDrawCount;
    return true;
}

void dropDeferredDraws(Effect& effect) {
    for (int i = 0; i < effect.deferredDrawCount; ++i) {
        effect.deferredDraws[i].vertexBuffer.giveBack();
        effect.deferredDraws[i].indexBuffer.giveBack();
    }
    // The references go back before the count is zeroed; entries past the count hold none.
    effect.deferredDrawCount = 0;
}

}  // namespace d3d8water

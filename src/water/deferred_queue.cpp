#include "water/deferred_queue.h"

#include "water/bound_objects.h"

namespace d3d8water {

bool queueDeferredDraw(UINT minIndex, UINT numVertices, UINT startIndex, UINT primitiveCount) {
    EffectState& s = effectState;
    if (s.deferredDrawCount >= deferredDrawCapacity) return false;
    DeferredWaterDraw& entry = s.deferredDraws[s.deferredDrawCount];
    // The references the device's getters hand out are the entry's own.
    takeRecordedVertexBuffer(entry.vertexBuffer);
    takeRecordedIndexBuffer(entry.indexBuffer);
    entry.stride = s.currentStride;
    entry.baseVertexIndex = s.currentBaseVertexIndex;
    entry.minIndex = minIndex;
    entry.numVertices = numVertices;
    entry.startIndex = startIndex;
    entry.primitiveCount = primitiveCount;
    entry.world = s.worldMatrix;
    entry.projection = s.projectionMatrix;
    ++s.deferredDrawCount;
    return true;
}

void dropDeferredDraws() {
    EffectState& s = effectState;
    for (int i = 0; i < s.deferredDrawCount; ++i) {
        s.deferredDraws[i].vertexBuffer.giveBack();
        s.deferredDraws[i].indexBuffer.giveBack();
    }
    s.deferredDrawCount = 0;
}

}  // namespace d3d8water

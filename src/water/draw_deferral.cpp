#include "water/draw_deferral.h"

#include "water/colour_probe.h"
#include "water/deferred_queue.h"
#include "water/device_changes.h"
#include "water/frame_start.h"

namespace d3d8water {

namespace {

// Draws into the reflection with the clip plane, blending and fog the draw's
// kind asks for, then gives the device back as the game had it; in the
// fog-off phase the draw is then made again into the game's target, with the
// game's states. Returns the last real draw's result.
HRESULT drawRedirected(Effect& effect, GameRecord& record, D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                       UINT startIndex, UINT primitiveCount) {
    IDirect3DDevice8* device = effect.device;
    const bool mirror = record.mirrorDraw;
    const bool clip = !record.fogOffPhase || mirror;
    const bool dark = probeChannelIsZero(record.waterColor.r);
    record.mirrorDraw = false;

    HRESULT result = D3D_OK;
    bool reflected = false;
    {
        DeviceChanges changes(device);
        if (switchToReflection(effect, changes)) {
            if (mirror) {
                changes.setRenderState(D3DRS_ALPHABLENDENABLE, 1);
                changes.setRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
                changes.setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            }
            if (clip && !record.tilingVariant) {
                changes.setClipPlane(0, reflectionClipPlane);
                changes.setRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
            }
            if (dark) changes.setRenderState(D3DRS_FOGENABLE, 0);
            if (record.sunsetVariant) changes.setRenderState(D3DRS_FOGCOLOR, sunsetReflectionFogColor);
            if (record.noFogVariant) changes.setRenderState(D3DRS_FOGCOLOR, noFogReflectionFogColor);
            result = device->DrawIndexedPrimitive(type, minIndex, numVertices, startIndex, primitiveCount);
            reflected = true;
        }
    }

    if (record.fogOffPhase && !mirror) {
        if (record.gameZEnable == 0) runColourProbe(device, record);
    } else if (reflected) {
        return result;
    }
    // A draw of the fog-off phase, or one the reflection could not take
    // (the device refused the switch): into the game's own target.
    return device->DrawIndexedPrimitive(type, minIndex, numVertices, startIndex, primitiveCount);
}

}  // namespace

HRESULT drawIndexedPrimitive(Effect& effect, GameRecord& record, D3DPRIMITIVETYPE type, UINT minIndex,
                             UINT numVertices, UINT startIndex, UINT primitiveCount) {
    // A water draw waits for the water pass; one that finds the queue full is drawn now.
    if (record.queueAsWater && queueDeferredDraw(effect, record, minIndex, numVertices, startIndex, primitiveCount))
        return D3D_OK;
    if (record.queueAsWater || !record.redirectToReflection)
        return effect.device->DrawIndexedPrimitive(type, minIndex, numVertices, startIndex, primitiveCount);
    return drawRedirected(effect, record, type, minIndex, numVertices, startIndex, primitiveCount);
}

}  // namespace d3d8water

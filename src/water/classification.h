// What the device interceptor records from the game's transform and binding
// calls before passing them on: the matrices, the markers in the world
// transform that classify the draws that follow, and the current bindings.
#pragma once

#include <cmath>

#include "platform/d3d8_api.h"
#include "water/effect_state.h"

namespace d3d8water {

// Marker thresholds on _11 of the world matrix.
inline constexpr float waterMarkerMinimum = 100.0f;    // |m| above: water
inline constexpr float redirectMarkerMinimum = 400.0f;  // |m| above: reflection
inline constexpr float mirrorMarkerMaximum = -1400.0f;  // m below: mirror

// These run inline in the device interceptor, on every transform and binding
// call of the game, and make no call of their own.
inline void classifyWorld(float marker) {
    EffectState& s = effectState;
    if (marker < mirrorMarkerMaximum) {
        s.mirrorDraw = true;
        s.redirectToReflection = true;
        return;
    }
    float magnitude = std::fabs(marker);
    if (magnitude > redirectMarkerMinimum) {
        s.redirectToReflection = true;
        return;
    }
    // NaN fails every comparison and so lands here, as no marker.
    s.queueAsWater = magnitude > waterMarkerMinimum;
    // During the fog-off phase every draw stays redirected until the phase ends.
    if (!s.fogOffPhase) s.redirectToReflection = false;
}

inline void recordTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return;
    if (state == D3DTS_WORLD) {
        effectState.worldMatrix = *matrix;
        classifyWorld(matrix->_11);
    } else if (state == D3DTS_VIEW) {
        effectState.viewMatrix = *matrix;
    } else if (state == D3DTS_PROJECTION) {
        effectState.projectionMatrix = *matrix;
    }
}

// The bindings are recorded as they come, with the stage or stream they were
// bound to: no reference is taken and nothing is called on the game's object,
// so the game's counts stay the runtime's. Whoever uses a recorded object
// later asks the device whether it still has it bound there.
inline void recordTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    effectState.lastBoundTexture = texture;
    effectState.lastBoundTextureStage = stage;
}

inline void recordStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* buffer, UINT stride) {
    effectState.currentVertexBuffer = buffer;
    effectState.currentStreamNumber = streamNumber;
    effectState.currentStride = stride;
}

inline void recordIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    effectState.currentIndexBuffer = buffer;
    effectState.currentBaseVertexIndex = baseVertexIndex;
}

}  // namespace d3d8water

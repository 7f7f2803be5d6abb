// What the device interceptor records from the game's transform and binding
// calls before passing them on: the matrices, the markers in the world
// transform that classify the draws that follow, and the current bindings.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/d3d8_api.h"
#include "water/game_record.h"

namespace d3d8water {

// Marker thresholds on _11 of the world matrix.
inline constexpr float waterMarkerMinimum = 100.0f;    // |m| above: water
inline constexpr float redirectMarkerMinimum = 400.0f;  // |m| above: reflection
inline constexpr float mirrorMarkerMaximum = -1400.0f;  // m below: mirror

// These run inline in the device interceptor, on every transform and binding
// call of the game, and make no call of their own. The marker is compared by
// its bits, with no floating-point instruction (a game may keep exceptions
// unmasked): for floats that are not NaN, the order of the magnitudes is the
// order of their bits without the sign.
inline void classifyWorld(GameRecord& record, const D3DMATRIX& world) {
    constexpr std::uint32_t signBit = 0x80000000u;
    constexpr std::uint32_t infinity = 0x7F800000u;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(world._11);
    std::uint32_t magnitude = bits & ~signBit;
    if (magnitude > infinity) magnitude = 0;  // NaN: no marker
    if ((bits & signBit) && magnitude > (std::bit_cast<std::uint32_t>(mirrorMarkerMaximum) & ~signBit)) {
        record.mirrorDraw = true;
        record.redirectToReflection = true;
        return;
    }
    if (magnitude > std::bit_cast<std::uint32_t>(redirectMarkerMinimum)) {
        record.redirectToReflection = true;
        return;
    }
    record.queueAsWater = magnitude > std::bit_cast<std::uint32_t>(waterMarkerMinimum);
    // During the fog-off phase every draw stays redirected until the phase ends.
    if (!record.fogOffPhase) record.redirectToReflection = false;
}

inline void recordTransform(GameRecord& record, D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return;
    if (state == D3DTS_WORLD) {
        record.worldMatrix = *matrix;
        classifyWorld(record, *matrix);
    } else if (state == D3DTS_VIEW) {
        record.viewMatrix = *matrix;
    } else if (state == D3DTS_PROJECTION) {
        record.projectionMatrix = *matrix;
    }
}

// The bindings are recorded as they come, with the stage or stream they were
// bound to: no reference is taken and nothing is called on the game's object,
// so the game's counts stay the runtime's. Whoever uses a recorded object
// later asks the device whether it still has it bound there.
inline void recordTexture(GameRecord& record, DWORD stage, IDirect3DBaseTexture8* texture) {
    record.lastBoundTexture = texture;
    record.lastBoundTextureStage = stage;
}

inline void recordStreamSource(GameRecord& record, UINT streamNumber, IDirect3DVertexBuffer8* buffer, UINT stride) {
    record.currentVertexBuffer = buffer;
    record.currentStreamNumber = streamNumber;
    record.currentStride = stride;
}

inline void recordIndices(GameRecord& record, IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    record.currentIndexBuffer = buffer;
    record.currentBaseVertexIndex = baseVertexIndex;
}

}  // namespace d3d8water

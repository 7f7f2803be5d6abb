// GameRecord: what the game has set on one device, as its calls pass through
// that device's interceptor. Every device interceptor keeps its own, whether
// the effect is on its device or not, so that the effect set up there starts
// from what the game did on that device and nothing of another device's calls.
#pragma once

#include "platform/d3d8_api.h"

namespace d3d8water {

struct WaterColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

struct GameRecord {
    D3DMATRIX worldMatrix{};
    D3DMATRIX viewMatrix{};
    D3DMATRIX projectionMatrix{};

    // The bindings, recorded as pointers only, with where they were bound: no
    // reference is taken, and nothing is called on them unless the device
    // still has them bound there (water/bound_objects.h).
    IDirect3DVertexBuffer8* currentVertexBuffer = nullptr;
    UINT currentStreamNumber = 0;
    UINT currentStride = 0;
    IDirect3DIndexBuffer8* currentIndexBuffer = nullptr;
    UINT currentBaseVertexIndex = 0;
    IDirect3DBaseTexture8* lastBoundTexture = nullptr;
    DWORD lastBoundTextureStage = 0;

    // The game's own values, as it set them through the interceptor. Depth
    // counts as off until the game sets it: no water pass runs before.
    D3DCOLOR gameFogColor = 0;
    DWORD gameZEnable = 0;

    // The markers of the current world transform and the fog-off phase.
    bool queueAsWater = false;
    bool redirectToReflection = false;
    bool mirrorDraw = false;
    bool fogOffPhase = false;

    // The water colour the game's sky carried on this device (colour probe).
    WaterColor waterColor;
    bool brightVariant = false;
    bool sunsetVariant = false;
    bool tilingVariant = false;
    bool noFogVariant = false;
};

}  // namespace d3d8water

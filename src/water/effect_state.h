// EffectState: the one record of all the library's state, and the queued water
// draw. Every part of the library reads and writes it directly.
#pragma once

#include "platform/d3d8_api.h"
#include "water/held.h"

namespace d3d8water {

// One water draw held back for the water pass.
struct DeferredWaterDraw {
    Held<IDirect3DVertexBuffer8> vertexBuffer;
    Held<IDirect3DIndexBuffer8> indexBuffer;
    UINT stride = 0;
    UINT baseVertexIndex = 0;
    UINT minIndex = 0;
    UINT numVertices = 0;
    UINT startIndex = 0;
    UINT primitiveCount = 0;
    D3DMATRIX world{};
    D3DMATRIX projection{};
};

struct WaterColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

inline constexpr int normalMapFrameCount = 29;
inline constexpr int deferredDrawCapacity = 50;

// What the effect holds of its device.
enum class EffectHold : std::uint8_t {
    nothing,     // the effect is on no device
    normalMaps,  // the device is lost or resetting: the rest was given back and comes with a successful Reset
    everything,  // the effect runs
};

struct EffectState {
    // The device the effect is on: the newest device the game holds through
    // its interceptor, once the effect is set up there; null while it is on
    // none. The library's own calls go here.
    IDirect3DDevice8* realDevice = nullptr;
    // The one record of what the effect holds of realDevice; every reference
    // and shader below is given back in resources/give_back.cpp.
    EffectHold held = EffectHold::nothing;

    // Effect resources: device objects the effect owns.
    HeldVertexShader waterVertexShader;
    HeldPixelShader waterPixelShader;
    HeldPixelShader nightPixelShader;
    HeldPixelShader brightPixelShader;
    HeldPixelShader sunsetPixelShader;
    static constexpr DWORD waterVertexDeclaration[4] = {
        vertexDeclarationStream(0),
        vertexDeclarationRegister(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
        vertexDeclarationRegister(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
        vertexDeclarationEnd(),
    };
    Held<IDirect3DTexture8> normalMaps[normalMapFrameCount];
    std::uint32_t normalMapFrame = 0;
    Held<IDirect3DTexture8> reflectionTexture;
    Held<IDirect3DSurface8> reflectionSurface;
    Held<IDirect3DSurface8> reflectionDepthSurface;
    UINT reflectionWidth = 0;
    UINT reflectionHeight = 0;
    Held<IDirect3DSurface8> backBufferSurface;
    Held<IDirect3DSurface8> backDepthSurface;

    // Tracked game state. The buffers and the texture are recorded as pointers
    // only, with where they were bound: the library takes no reference on them
    // and calls nothing on them unless the device still has them bound there.
    D3DMATRIX worldMatrix{};
    D3DMATRIX viewMatrix{};
    D3DMATRIX projectionMatrix{};
    IDirect3DVertexBuffer8* currentVertexBuffer = nullptr;
    UINT currentStreamNumber = 0;
    UINT currentStride = 0;
    IDirect3DIndexBuffer8* currentIndexBuffer = nullptr;
    UINT currentBaseVertexIndex = 0;
    IDirect3DBaseTexture8* lastBoundTexture = nullptr;
    DWORD lastBoundTextureStage = 0;
    DWORD gameFogEnable = 1;
    D3DCOLOR gameFogColor = 0;
    DWORD gameZEnable = 0;
    DWORD savedVertexShader = 0;

    // Classification and frame flags.
    bool queueAsWater = false;
    bool redirectToReflection = false;
    bool mirrorDraw = false;
    bool fogOffPhase = false;
    bool clearReflectionDepth = false;
    // The reflection target made with the device has not been used yet: its
    // first use clears it to opaque white and depth 1.0 (water/frame_start.h).
    bool clearReflectionTarget = false;

    // Colour probe results.
    WaterColor waterColor;
    bool brightVariant = false;
    bool sunsetVariant = false;
    bool tilingVariant = false;
    bool noFogVariant = false;

    // Deferred water draws, in arrival order. Each entry holds a reference on
    // its buffers until it is drawn or dropped (water/deferred_queue.h).
    DeferredWaterDraw deferredDraws[deferredDrawCapacity];
    int deferredDrawCount = 0;

    // Water pass staging vectors: filled just before each constant upload.
    float halfConstant[4] = {};
    float tilingConstant[4] = {};
    float cameraPositionConstant[4] = {};
    float fogColorConstant[4] = {};
    float waterColorConstant[4] = {};  // waterColor with 1.0 as its fourth component
};

// The record's storage: made at load, never destroyed, since what the record
// holds must not go back at process exit, after the runtime may have gone.
union EffectStateStorage {
    EffectStateStorage() : state() {}
    ~EffectStateStorage() {}
    EffectState state;
};
extern EffectStateStorage effectStateStorage;
inline constexpr EffectState& effectState = effectStateStorage.state;

}  // namespace d3d8water

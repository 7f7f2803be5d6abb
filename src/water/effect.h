// Effect: the water effect's own objects on the one device it is on, and the
// water draws it holds back there. The interceptor of that device points to
// it; no other does. Its life (set up, lost, reset, given back, moved,
// returned) is in resources/effect_life.h.
#pragma once

#include <cstdint>

#include "platform/d3d8_api.h"
#include "water/held.h"

namespace d3d8water {

// One water draw held back for the water pass. It holds a reference on its
// buffers until it is drawn or dropped (water/deferred_queue.h).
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

inline constexpr int normalMapFrameCount = 29;
inline constexpr int deferredDrawCapacity = 50;

// What the effect has of its device's objects.
enum class EffectObjects : std::uint8_t {
    normalMapsOnly,  // the device was lost: the rest was given back and comes with a successful Reset
    all,             // the effect draws
};

struct Effect {
    // The real device the effect is on: every call of its own goes here.
    IDirect3DDevice8* device = nullptr;
    EffectObjects objects = EffectObjects::all;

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
    // The size of the device's depth-stencil surface when the effect was set
    // up there; the reflection keeps it across every Reset.
    UINT reflectionWidth = 0;
    UINT reflectionHeight = 0;

    // The reflection's depth has not been cleared in this frame yet.
    bool clearReflectionDepth = false;
    // The reflection made at the set-up has not been used yet: its first use
    // clears it to opaque white and depth 1.0 (water/frame_start.h).
    bool clearReflectionTarget = false;

    // Water draws held back since the last pass, in arrival order.
    DeferredWaterDraw deferredDraws[deferredDrawCapacity];
    int deferredDrawCount = 0;

    bool draws() const { return objects == EffectObjects::all; }
};

}  // namespace d3d8water

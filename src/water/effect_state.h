// EffectState: the one record of all the library's state, and the queued water
// draw. Every part of the library reads and writes it directly.
#pragma once

#include <vector>

#include "platform/d3d8_api.h"

namespace d3d8water {

// A Direct3D object or device handed to the game and not yet destroyed: the
// interceptor it was handed, the system object behind it, and the references
// the game holds on it through that interceptor (interception/handed_out.h).
template <class Interface> struct HandedOut {
    const Interface* interceptor = nullptr;
    Interface* real = nullptr;
    ULONG gameReferences = 0;
};

// One water draw held back for the water pass.
struct DeferredWaterDraw {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    IDirect3DIndexBuffer8* indexBuffer = nullptr;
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

struct EffectState {
    // Real interfaces: the newest system Direct3D object and the newest device
    // the game still holds, which every method but AddRef and Release acts on.
    IDirect3D8* realDirect3D = nullptr;
    IDirect3DDevice8* realDevice = nullptr;
    // Every object handed out and not yet destroyed, oldest first.
    std::vector<HandedOut<IDirect3D8>> handedOutDirect3D;
    std::vector<HandedOut<IDirect3DDevice8>> handedOutDevices;
    // The device the effect's objects (normal maps, and while held the
    // shaders, surfaces and reflection target) were made on: realDevice, or
    // null once they were given back for good.
    IDirect3DDevice8* effectDevice = nullptr;

    // Effect resources: device objects the effect owns.
    DWORD waterVertexShader = 0;
    DWORD waterPixelShader = 0;
    DWORD nightPixelShader = 0;
    DWORD brightPixelShader = 0;
    DWORD sunsetPixelShader = 0;
    static constexpr DWORD waterVertexDeclaration[4] = {
        vertexDeclarationStream(0),
        vertexDeclarationRegister(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
        vertexDeclarationRegister(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
        vertexDeclarationEnd(),
    };
    IDirect3DTexture8* normalMaps[normalMapFrameCount] = {};
    std::uint32_t normalMapFrame = 0;
    IDirect3DTexture8* reflectionTexture = nullptr;
    IDirect3DSurface8* reflectionSurface = nullptr;
    IDirect3DSurface8* reflectionDepthSurface = nullptr;
    UINT reflectionWidth = 0;
    UINT reflectionHeight = 0;
    IDirect3DSurface8* backBufferSurface = nullptr;
    IDirect3DSurface8* backDepthSurface = nullptr;
    // Whether the shaders, the reflection target and the two device surfaces
    // are held (since device creation or a successful Reset) or given back
    // (since TestCooperativeLevel): nothing is given back twice or used after.
    bool effectResourcesHeld = false;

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

extern EffectState effectState;

}  // namespace d3d8water

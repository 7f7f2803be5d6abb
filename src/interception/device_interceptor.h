// DeviceInterceptor: the IDirect3DDevice8 the game draws through. It has no
// data of its own; AddRef and Release act on the device it was handed out for,
// every other method on the newest real device the game holds (EffectState).
// 86 methods are plain forwarders; the eleven below are the library's own.
#pragma once

#include "interception/forwarding.h"
#include "water/effect_state.h"

namespace d3d8water {

class DeviceForwarder : public IDirect3DDevice8 {
protected:
    static IDirect3DDevice8* real() { return effectState.realDevice; }

public:
    D3D8_DEVICE_ALL_METHODS(INTERCEPTION_FORWARD)
};

class DeviceInterceptor final : public DeviceForwarder {
public:
    // These two act on the interceptor's own device (interception/handed_out.h).
    ULONG D3D8_CALL AddRef() override;
    ULONG D3D8_CALL Release() override;
    HRESULT D3D8_CALL TestCooperativeLevel() override;
    HRESULT D3D8_CALL Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT D3D8_CALL BeginScene() override;
    HRESULT D3D8_CALL SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT D3D8_CALL SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT D3D8_CALL SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT D3D8_CALL DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices,
                                           UINT StartIndex, UINT PrimitiveCount) override;
    HRESULT D3D8_CALL SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                      UINT Stride) override;
    HRESULT D3D8_CALL SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override;
};

// The methods the effect replaces; every other device method is forwarded.
#define INTERCEPTION_REPLACED_DEVICE_METHODS                                                  \
    "AddRef", "Release", "TestCooperativeLevel", "Reset", "BeginScene", "SetTransform", "SetRenderState", "SetTexture", \
        "DrawIndexedPrimitive", "SetStreamSource", "SetIndices"

}  // namespace d3d8water

// Direct3DInterceptor: the IDirect3D8 the game holds. It has no data of its
// own; AddRef and Release act on the object it was handed out for, every other
// method on the newest real Direct3D object the game holds (EffectState).
#pragma once

#include "interception/forwarding.h"
#include "water/effect_state.h"

namespace d3d8water {

class Direct3DForwarder : public IDirect3D8 {
protected:
    static IDirect3D8* real() { return effectState.realDirect3D; }

public:
    D3D8_DIRECT3D_ALL_METHODS(INTERCEPTION_FORWARD)
};

class Direct3DInterceptor final : public Direct3DForwarder {
public:
    // These two act on the interceptor's own object (interception/handed_out.h).
    ULONG D3D8_CALL AddRef() override;
    ULONG D3D8_CALL Release() override;
    // Creates the real device and hands the game a DeviceInterceptor instead.
    HRESULT D3D8_CALL CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                   DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                   IDirect3DDevice8** ppReturnedDeviceInterface) override;
};

// The methods the library replaces; every other Direct3D method is forwarded.
#define INTERCEPTION_REPLACED_DIRECT3D_METHODS "AddRef", "Release", "CreateDevice"

}  // namespace d3d8water

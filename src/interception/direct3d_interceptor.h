// Direct3DInterceptor: the IDirect3D8 the game holds. It carries the real
// Direct3D object it was handed out for, and every method acts on that one.
#pragma once

#include "interception/forwarding.h"

namespace d3d8water {

class Direct3DForwarder : public IDirect3D8 {
protected:
    explicit Direct3DForwarder(IDirect3D8* real) : real_(real) {}
    IDirect3D8* real() const { return real_; }
    // The real object; a stand-in that touches nothing once a Release through
    // this interceptor has destroyed it (interception/gone.h).
    IDirect3D8* real_;

public:
    D3D8_DIRECT3D_ALL_METHODS(INTERCEPTION_FORWARD)
};

class Direct3DInterceptor final : public Direct3DForwarder {
public:
    explicit Direct3DInterceptor(IDirect3D8* real) : Direct3DForwarder(real) {}

    ULONG D3D8_CALL Release() override;
    // Creates the real device and hands the game a DeviceInterceptor instead.
    HRESULT D3D8_CALL CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                   DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                   IDirect3DDevice8** ppReturnedDeviceInterface) override;
};

// The methods the library replaces; every other Direct3D method is forwarded.
#define INTERCEPTION_REPLACED_DIRECT3D_METHODS "Release", "CreateDevice"

}  // namespace d3d8water

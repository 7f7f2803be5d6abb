#include "interception/direct3d_interceptor.h"

#include "interception/handed_out.h"
#include "resources/device_creation.h"

namespace d3d8water {

ULONG Direct3DInterceptor::AddRef() {
    return addGameReference(effectState.handedOutDirect3D, static_cast<const IDirect3D8*>(this),
                            effectState.realDirect3D);
}

ULONG Direct3DInterceptor::Release() {
    // The library holds nothing of the Direct3D object to give back first.
    return releaseGameReference(effectState.handedOutDirect3D, static_cast<const IDirect3D8*>(this),
                                effectState.realDirect3D, [](IDirect3D8*) {});
}

HRESULT Direct3DInterceptor::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD,
                                          D3DPRESENT_PARAMETERS* pPresentationParameters,
                                          IDirect3DDevice8** ppReturnedDeviceInterface) {
    return createDevice(Adapter, DeviceType, hFocusWindow, pPresentationParameters, ppReturnedDeviceInterface);
}

}  // namespace d3d8water

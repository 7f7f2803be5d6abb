#include "interception/direct3d_interceptor.h"

#include "interception/device_behavior.h"
#include "interception/device_interceptor.h"
#include "interception/gone.h"

namespace d3d8water {

ULONG Direct3DInterceptor::Release() {
    ULONG count = real()->Release();
    if (count == 0) real_ = goneDirect3D();
    return count;
}

HRESULT Direct3DInterceptor::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                          DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                          IDirect3DDevice8** ppReturnedDeviceInterface) {
    // The vertex-processing flags are rewritten here, but whether the device is multithreaded is
    // judged from the game's own flags.
    const DWORD behavior = deviceBehavior(BehaviorFlags);
    // Nowhere to put a device: the runtime answers that call as it would the game's.
    if (!ppReturnedDeviceInterface)
        return real()->CreateDevice(Adapter, DeviceType, hFocusWindow, behavior, pPresentationParameters, nullptr);
    IDirect3DDevice8* device = nullptr;
    HRESULT result =
        real()->CreateDevice(Adapter, DeviceType, hFocusWindow, behavior, pPresentationParameters, &device);
    // A refused device changes nothing of the effect.
    if (result != D3D_OK || !device) {
        *ppReturnedDeviceInterface = nullptr;
        return result;
    }
    // The interceptor starts with one game reference, the one handed back through the
    // out-parameter.
    DeviceInterceptor* interceptor =
        handedOutDevices().handOut(device, (BehaviorFlags & D3DCREATE_MULTITHREADED) != 0);
    *ppReturnedDeviceInterface = interceptor;
    // The effect moves only after a device was created and stored for the game.
    interceptor->takeEffect();
    return result;
}

}  // namespace d3d8water

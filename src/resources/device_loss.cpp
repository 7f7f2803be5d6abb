#include "resources/device_loss.h"

#include "diagnostics/diagnostic_log.h"
#include "resources/effect_resources.h"
#include "resources/give_back.h"
#include "water/effect_state.h"

namespace d3d8water {

HRESULT testCooperativeLevel(IDirect3DDevice8* device) {
    diagnosticLog << "testc ";
    if (device == effectState.realDevice) releaseEffectResources();
    HRESULT result = device->TestCooperativeLevel();
    if (result == D3DERR_DEVICELOST) diagnosticLog << "lost\n";
    else if (result == D3DERR_DEVICENOTRESET) diagnosticLog << "not reset\n";
    else diagnosticLog << "OK\n";
    return result;
}

HRESULT resetDevice(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* presentationParameters) {
    diagnosticLog << "reset ";
    const bool effectDevice = device == effectState.realDevice;
    // A Reset without a TestCooperativeLevel since the objects were made: the
    // real Reset is refused while they live, so they go first.
    if (effectDevice) releaseEffectResources();
    HRESULT result = device->Reset(presentationParameters);
    if (result == D3DERR_INVALIDCALL) {
        diagnosticLog << "invalid call\n";
    } else if (result == D3D_OK) {
        diagnosticLog << "OK\n";
        if (effectDevice) recreateEffectResources();
    } else {
        diagnosticLog << "nomem\n";
    }
    return result;
}

}  // namespace d3d8water

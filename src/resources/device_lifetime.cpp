/*
 * Routes the device interceptor's AddRef and Release through the shared handed-out bookkeeping in
 * effectState, keyed by interceptor and tied to the real device. When a release hands over the
 * device the effect is on, everything the effect holds there is given back.
 */
#include "resources/device_lifetime.h"

#include "interception/handed_out.h"
#include "resources/device_creation.h"
#include "resources/effect_resources.h"
#include "water/effect_state.h"

namespace d3d8water {

void recordHandedOutDevice(const IDirect3DDevice8* interceptor, IDirect3DDevice8* device) {
    recordHandedOut(effectState.handedOutDevices, interceptor, device, effectState.realDevice);
}

ULONG addDeviceReference(const IDirect3DDevice8* interceptor) {
    return addGameReference(effectState.handedOutDevices, interceptor, effectState.realDevice);
}

ULONG releaseDeviceReference(const IDirect3DDevice8* interceptor) {
    return releaseGameReference(effectState.handedOutDevices, interceptor, effectState.realDevice,
                                [](IDirect3DDevice8* device) {
                                    if (device == effectState.effectDevice) giveBackEffectDevice();
                                });
}

void giveBackEffectDevice() {
    EffectState& s = effectState;
    // A null effect device makes a repeated call do nothing; clearing it only after the releases
    // keeps that true.
    if (!s.effectDevice) return;
    releaseEffectResources();
    releaseNormalMaps();
    s.effectDevice = nullptr;
}

}  // namespace d3d8water

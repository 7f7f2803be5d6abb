#include "resources/device_lifetime.h"

#include <algorithm>

#include "resources/device_creation.h"
#include "resources/effect_resources.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {

// The record of a device the game still holds through `interceptor`, or null.
std::vector<HandedOutDevice>::iterator recordOf(const IDirect3DDevice8* interceptor) {
    auto& records = effectState.handedOutDevices;
    return std::find_if(records.begin(), records.end(),
                        [&](const HandedOutDevice& record) { return record.interceptor == interceptor; });
}

}  // namespace

void recordHandedOutDevice(const IDirect3DDevice8* interceptor, IDirect3DDevice8* device) {
    effectState.handedOutDevices.push_back(HandedOutDevice{interceptor, device, 1});
}

ULONG addGameReference(const IDirect3DDevice8* interceptor) {
    auto record = recordOf(interceptor);
    if (record == effectState.handedOutDevices.end()) return 0;
    ++record->gameReferences;
    return record->device->AddRef();
}

ULONG releaseGameReference(const IDirect3DDevice8* interceptor) {
    EffectState& s = effectState;
    auto record = recordOf(interceptor);
    if (record == s.handedOutDevices.end()) return 0;
    IDirect3DDevice8* device = record->device;
    if (--record->gameReferences > 0) return device->Release();
    // The game's last reference: what the library holds of the device goes
    // first, so that this Release destroys it if nothing else of the game's
    // keeps it, and reports what the runtime then reports.
    if (device == s.effectDevice) giveBackEffectDevice();
    s.handedOutDevices.erase(record);
    if (device == s.realDevice) s.realDevice = s.handedOutDevices.empty() ? nullptr : s.handedOutDevices.back().device;
    return device->Release();
}

void giveBackEffectDevice() {
    EffectState& s = effectState;
    if (!s.effectDevice) return;
    releaseEffectResources();
    releaseNormalMaps();
    s.effectDevice = nullptr;
}

}  // namespace d3d8water

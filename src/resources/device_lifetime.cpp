#include "resources/device_lifetime.h"

#include <algorithm>

#include "resources/device_creation.h"
#include "resources/effect_resources.h"
#include "water/effect_state.h"

namespace d3d8water {

namespace {

std::vector<HandedOutDevice>::iterator recordOf(const IDirect3DDevice8* interceptor) {
    auto& records = effectState.handedOutDevices;
    return std::find_if(records.begin(), records.end(),
                        [&](const HandedOutDevice& record) { return record.interceptor == interceptor; });
}

// The device every other method acts on: the newest one the game holds a
// reference on through its interceptor; failing that, the newest one not yet
// destroyed (a device the game let go of lives on while the game holds one of
// its resources, and the game may still call it, as it could without the
// library); null when there is none.
void chooseRealDevice() {
    const auto& records = effectState.handedOutDevices;
    auto held = std::find_if(records.rbegin(), records.rend(),
                             [](const HandedOutDevice& record) { return record.gameReferences > 0; });
    if (held != records.rend()) effectState.realDevice = held->device;
    else effectState.realDevice = records.empty() ? nullptr : records.back().device;
}

}  // namespace

void recordHandedOutDevice(const IDirect3DDevice8* interceptor, IDirect3DDevice8* device) {
    effectState.handedOutDevices.push_back(HandedOutDevice{interceptor, device, 1});
    chooseRealDevice();
}

ULONG addGameReference(const IDirect3DDevice8* interceptor) {
    auto record = recordOf(interceptor);
    if (record == effectState.handedOutDevices.end()) return 0;
    ++record->gameReferences;
    ULONG count = record->device->AddRef();
    chooseRealDevice();
    return count;
}

ULONG releaseGameReference(const IDirect3DDevice8* interceptor) {
    EffectState& s = effectState;
    auto record = recordOf(interceptor);
    if (record == s.handedOutDevices.end()) return 0;
    IDirect3DDevice8* device = record->device;
    // A Release beyond the references the game took still reaches the device,
    // as it would without the library.
    if (record->gameReferences > 0) --record->gameReferences;
    // The game's last reference: what the library holds of the device goes
    // first, so that this Release destroys it if nothing else of the game's
    // keeps it, and reports what the runtime then reports.
    if (record->gameReferences == 0 && device == s.effectDevice) giveBackEffectDevice();
    ULONG count = device->Release();
    if (count == 0) s.handedOutDevices.erase(record);
    chooseRealDevice();
    return count;
}

void giveBackEffectDevice() {
    EffectState& s = effectState;
    if (!s.effectDevice) return;
    releaseEffectResources();
    releaseNormalMaps();
    s.effectDevice = nullptr;
}

}  // namespace d3d8water

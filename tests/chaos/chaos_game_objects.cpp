// The game's own buffers and textures: made, bound, unbound and released at
// any moment, and its transforms.
#include "chaos_calls.h"
#include "chaos_game.h"
#include "chaos_effect.h"

namespace chaos {

using namespace d3d8;

void Game::createResource(const Action& action) {
    // The slot is chosen by a and b. A filled slot is never made again, so each slot holds at most
    // one object.
    Slots::Resource& resource = slots_.at(action.a, action.b);
    if (!haveDevice() || resource.pointer) return;
    void* made = nullptr;
    // The game's reference on what it made is noted before the invariants look.
    call<HRESULT>(
        action, createMethod(action), deviceReal_, [&] { return makeResource(device_, action, made); },
        [&](HRESULT result) {
            // Only on success is the reference noted and the object tied to the device it was made
            // on.
            if (result != D3D_OK) return;
            ledger_.took(made, true);
            resource = {made, deviceReal_};
        });
}

void Game::releaseResource(const Action& action) {
    Slots::Resource& resource = slots_.at(action.a, action.b);
    if (!resource.pointer) return;
    const d3d8water::Effect& effect = effectStorage();
    // Coverage is counted before the release: whether a held-back draw still uses this buffer.
    for (int i = 0; i < queuedDraws(); ++i)
        if (resource.pointer == effect.deferredDraws[i].vertexBuffer ||
            resource.pointer == effect.deferredDraws[i].indexBuffer) {
            ++coverage_[releasedWhileQueued];
            break;
        }
    if (device_) {
        const d3d8water::GameRecord& s = recordOf(device_);
        if (resource.pointer == s.currentVertexBuffer || resource.pointer == s.currentIndexBuffer ||
            resource.pointer == s.lastBoundTexture)
            ++coverage_[releasedWhileRecorded];
    }
    // The release does not go through call(), so the call count and invariants are kept by hand
    // below.
    chaos::releaseResource(action.a, resource.pointer);
    ledger_.gave(resource.pointer);
    resource = {};
    ++calls_;
    invariants_.afterCall(newestHeldDevice());
}

void Game::bind(const Action& action) {
    void* object = nullptr;
    // bindable picks the object to bind on this device and refuses when there is none.
    if (!haveDevice() || !slots_.bindable(action, deviceReal_, object)) return;
    call<HRESULT>(action, bindMethod(action), deviceReal_, [&] { return chaos::bind(device_, action, object); });
}

void Game::setTransform(const Action& action) {
    if (!haveDevice()) return;
    call<HRESULT>(action, "SetTransform", deviceReal_, [&] { return chaos::setTransform(device_, action); });
}

void Game::giveBack(void* pointer) {
    // Getters that handed back nothing leave nothing to release.
    if (!pointer) return;
    static_cast<IUnknown*>(pointer)->Release();
    ledger_.gave(pointer);
}

}  // namespace chaos

// The game's calls through the library and the check of every result.
#include "chaos_game.h"

#include <bit>
#include <cmath>
#include <tuple>

#include "chaos_choices.h"
#include "interception/direct3d_create.h"
#include "platform/os_native.h"

namespace chaos {

using namespace d3d8;

// Looks up the runtime's object for the system device the game draws with.
const fake::FakeObject* Game::realDevice() const { return runtime_.objectAt(deviceReal_); }

// Prefers the device the game draws with. Otherwise it uses the back of earlierDevices_, which is
// the newest earlier one because adoptDevice appends in order. It is null only when the game holds
// no device.
const void* Game::newestHeldDevice() const {
    if (deviceReal_) return deviceReal_;
    return earlierDevices_.empty() ? nullptr : earlierDevices_.back().real;
}

void Game::checkResult(const char* method, const void* target, std::size_t firstLine, std::int64_t result,
                       int queuedBefore) const {
    const std::string name = runtime_.nameOf(target);
    const std::string prefix = name + "." + method + "(";
    const auto& lines = runtime_.log.lines();
    // Scans the log backward from its end down to the first line logged during this call, so the
    // latest matching call is the one compared. Only the low 32 bits are compared, e.g. the game
    // receiving 0 while the runtime logged D3DERR_INVALIDCALL is a fault.
    for (std::size_t i = lines.size(); i > firstLine; --i) {
        if (lines[i - 1].compare(0, prefix.size(), prefix) != 0) continue;
        auto real = static_cast<std::uint32_t>(runtime_.log.result(i - 1));
        if (static_cast<std::uint32_t>(result) != real)
            throw Fault{"result", "the game received " + hex(static_cast<std::uint32_t>(result)) + " from " +
                                      method + ", the runtime answered " + lines[i - 1] + " with " + hex(real)};
        return;
    }
    // The one call that may end without reaching the runtime: a water draw queued.
    if (std::string(method) == "DrawIndexedPrimitive") {
        if (result != 0 || queuedDraws() != queuedBefore + 1)
            throw Fault{"result", "a draw that never reached " + name + " returned " +
                                      hex(static_cast<std::uint32_t>(result)) + " and queued " +
                                      std::to_string(queuedDraws() - queuedBefore)};
        // It may only ask the device what it has bound.
        for (std::size_t i = firstLine; i < lines.size(); ++i)
            if (lines[i].compare(0, name.size() + 1, name + ".") == 0 &&
                lines[i].compare(0, name.size() + 17, name + ".GetStreamSource(") != 0 &&
                lines[i].compare(0, name.size() + 12, name + ".GetIndices(") != 0)
                throw Fault{"result", "a queued draw called the device: " + lines[i]};
        return;
    }
    // Any other call that logged nothing on its target never reached the runtime.
    throw Fault{"result", std::string("the game's ") + method + " never reached " + name};
}

// Tallies the situations a call reached, comparing the state snapshot taken before it with the
// state after it.
void Game::count(const char* method, const Before& before, std::int64_t result, bool faulted) {
    const std::string name = method;
    const int queued = queuedDraws();
    if (faulted) ++coverage_[runtimeFault];
    if (name == "DrawIndexedPrimitive") {
        if (queued > before.queued) ++coverage_[waterQueued];
        // The queue was already at capacity while the effect held all its objects and the game's
        // record queued draws as water.
        if (before.held && before.water && before.queued == d3d8water::deferredDrawCapacity) ++coverage_[queueFull];
        const auto& lines = runtime_.log.lines();
        // A draw counts as redirected once if any SetRenderTarget was logged during it.
        for (std::size_t i = before.firstLine; i < lines.size(); ++i)
            if (lines[i].find(".SetRenderTarget(") != std::string::npos) {
                ++coverage_[redirectedDraw];
                break;
            }
    } else if (name == "SetRenderState" && before.queued > 0 && queued == 0) {
        ++coverage_[waterPass];
    } else if (name == "TestCooperativeLevel") {
        ++coverage_[lossCall];
    } else if (name == "Reset") {
        ++coverage_[result == 0 ? resetSucceeded : resetRefused];
        if (before.held) ++coverage_[resetWhileHeld];
    } else if (name == "CreateDevice" && result == 0 && before.device) {
        ++coverage_[secondDevice];
    }
}

void Game::play(const Action& action) {
    // Output is cleared per action so loss() reads only the lines of its own call.
    output_.str({});
    switch (action.call) {
    case Call::CreateDirect3D: return createDirect3D(action);
    case Call::ReleaseDirect3D: return releaseDirect3D(action);
    case Call::CreateDevice: return createDevice(action);
    case Call::AddRefDevice:
        if (!haveDevice()) return;
        call<ULONG>(
            action, "AddRef", deviceReal_, [&] { return device_->AddRef(); },
            [&](ULONG) {
                ledger_.took(deviceReal_);
                ++deviceReferences_;
            });
        return;
    case Call::ReleaseDevice:
        // Only gives back a reference when more than one is held. The last one goes only through
        // ReleaseDeviceCompletely.
        if (deviceReferences_ > 1) releaseDevice(action, false);
        return;
    case Call::ReleaseDeviceCompletely: return releaseDevice(action, true);
    case Call::ReleaseEarlierDevice: return releaseEarlierDevice(action);
    case Call::EarlierDeviceCall: return earlierDeviceCall(action);
    case Call::CreateResource: return createResource(action);
    case Call::ReleaseResource: return releaseResource(action);
    case Call::SetStreamSource: case Call::SetIndices: case Call::SetTexture: return bind(action);
    case Call::SetTransform: return setTransform(action);
    case Call::SetRenderState:
        if (!haveDevice()) return;
        call<HRESULT>(action, "SetRenderState", deviceReal_, [&] { return setRenderState(device_, action); });
        return;
    case Call::DrawIndexedPrimitive:
        if (!haveDevice()) return;
        call<HRESULT>(action, "DrawIndexedPrimitive", deviceReal_,
                      [&] { return drawIndexedPrimitive(device_, action); });
        return;
    case Call::BeginScene: return beginScene(action);
    case Call::TestCooperativeLevel: case Call::Reset: return loss(action);
    case Call::Forwarded: return forwarded(action);
    }
}

void Game::createDirect3D(const Action& action) {
    // With d == 1, a second Direct3D object is not made while one is held. With a == 1, the
    // runtime refuses, and the library must then return null.
    if (action.d == 1 && direct3D_) return;
    runtime_.refuseDirect3D = action.a == 1;
    const fake::FakeObject* before = runtime_.direct3D();
    IDirect3D8* interceptor = Direct3DCreateF(D3D_SDK_VERSION);
    // The refusal is lifted at once so later creations succeed.
    runtime_.refuseDirect3D = false;
    // This call does not go through call(), so the count and invariants are done by hand here.
    ++calls_;
    if (action.a == 1) {
        if (interceptor) throw Fault{"result", "Direct3DCreateF returned an object where the system returned null"};
    } else {
        // Success must leave a new system object in the runtime, not the one from before.
        if (!interceptor || runtime_.direct3D() == before)
            throw Fault{"result", "Direct3DCreateF did not hand out the new system object"};
        direct3DReal_ = runtime_.direct3D()->comPointer();
        ledger_.took(direct3DReal_, true);
        direct3D_ = interceptor;  // an earlier one is kept, never used again
    }
    invariants_.afterCall(newestHeldDevice());
}

void Game::releaseDirect3D(const Action& action) {
    if (!direct3D_) return;
    const void* real = direct3DReal_;
    // The ledger notes the reference given back only after the Release has been checked.
    call<ULONG>(action, "Release", real, [&] { return direct3D_->Release(); }, [&](ULONG) { ledger_.gave(real); });
    // The game forgets the object whatever Release returned.
    direct3D_ = nullptr;
    direct3DReal_ = nullptr;
}

void Game::createDevice(const Action& action) {
    if (!direct3D_ || (action.d == 1 && device_)) return;
    D3DPRESENT_PARAMETERS params = presentation(action.a, action.b, action.c & 1);
    // The pointer starts non-null so a failing CreateDevice that leaves it untouched is caught
    // below.
    IDirect3DDevice8* created = reinterpret_cast<IDirect3DDevice8*>(std::uintptr_t{0x1});
    const fake::FakeObject* newestBefore = runtime_.device();
    // The effect and queue are snapshotted so a refused creation is proven to move neither.
    const void* effectBefore = effectDevice();
    const int queuedBefore = queuedDraws();
    call<HRESULT>(
        action, "CreateDevice", direct3DReal_,
        [&] {
            return direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behaviour(action), &params,
                                           &created);
        },
        [&](HRESULT result) {
            if (result != D3D_OK) {
                if (created) throw Fault{"result", "a failed CreateDevice left a device pointer for the game"};
                if (effectDevice() != effectBefore || queuedDraws() != queuedBefore)
                    throw Fault{"effect device", "a refused CreateDevice changed the effect"};
                return;
            }
            if (!created || runtime_.device() == newestBefore)
                throw Fault{"result", "CreateDevice succeeded without a device"};
            const void* real = runtime_.device()->comPointer();
            // A successful creation moves the effect to the new device at once.
            if (effectDevice() != real)
                throw Fault{"effect device", "the effect did not move to the new device"};
            ledger_.took(real, true);
            adoptDevice(created, real);
        });
}

void Game::adoptDevice(IDirect3DDevice8* interceptor, const void* real) {
    // The previous device, with its reference count, goes to the back of the list, keeping it
    // oldest first.
    if (device_) earlierDevices_.push_back({device_, deviceReal_, deviceReferences_});
    device_ = interceptor;
    deviceReal_ = real;
    deviceReferences_ = 1;
}

void Game::releaseDevice(const Action& action, bool completely) {
    if (!haveDevice()) return;
    const void* real = deviceReal_;
    // The do-while always releases at least once. E.g. with 3 references, completely makes three
    // Release calls and reaches 0. Otherwise one call leaves 2 and the device is kept.
    do {
        call<ULONG>(action, "Release", real, [&] { return device_->Release(); }, [&](ULONG) { ledger_.gave(real); });
    } while (--deviceReferences_ > 0 && completely);
    // With a == 1 the game goes on with its newest earlier device.
    if (deviceReferences_ == 0) forgetDevice(action.a == 1);
}

void Game::forgetDevice(bool goOn) {
    device_ = nullptr;
    deviceReal_ = nullptr;
    deviceReferences_ = 0;
    ++coverage_[deviceLetGo];
    if (!goOn || earlierDevices_.empty()) return;
    // The game goes on with the newest device it still holds, through that
    // device's own interceptor; the effect comes back to it at its next frame.
    device_ = earlierDevices_.back().interceptor;
    deviceReal_ = earlierDevices_.back().real;
    deviceReferences_ = earlierDevices_.back().references;
    earlierDevices_.pop_back();
    ++coverage_[olderDeviceDrawnOn];
}

void Game::releaseEarlierDevice(const Action& action) {
    if (earlierDevices_.empty()) return;
    // The index wraps, e.g. a == 5 with two earlier devices picks the second.
    auto earlier = earlierDevices_.begin() + action.a % earlierDevices_.size();
    const void* real = earlier->real;
    // Each remaining reference is released one at a time, lowering the stored count, before the
    // entry is erased.
    for (; earlier->references > 0; --earlier->references)
        call<ULONG>(action, "Release", real, [&] { return earlier->interceptor->Release(); },
                    [&](ULONG) { ledger_.gave(real); });
    earlierDevices_.erase(earlier);
    ++coverage_[earlierDeviceLetGo];
}

void Game::beginScene(const Action& action) {
    if (!haveDevice()) return;
    // The action's value sets the platform doubles' clock before the frame starts.
    os::native::doubles().clock = action.a;
    // With the effect on no device, it comes back to the newest device the
    // game holds at its BeginScene, when that device draws into its own back
    // buffer (and the runtime refuses none of the library's calls there).
    const auto* device = dynamic_cast<const fake::FakeDevice*>(realDevice());
    const bool comesBack = !effectDevice() && device->renderTarget() == device->backBuffer() &&
                           !(action.fault != 0 && faultAllowed("BeginScene", action.fault));
    call<HRESULT>(action, "BeginScene", deviceReal_, [&] { return device_->BeginScene(); });
    if (!comesBack) return;
    if (effectDevice() != deviceReal_)
        throw Fault{"effect device", "the effect did not come back to " + runtime_.nameOf(deviceReal_) +
                                         ", the newest device the game holds, at its BeginScene"};
    ++coverage_[effectReturned];
}

// The effect watches these calls on the device it is on; on an earlier device
// they reach that device and change nothing of the effect.
void Game::earlierDeviceCall(const Action& action) {
    if (earlierDevices_.empty()) return;
    // The index wraps over the earlier devices as in releaseEarlierDevice.
    const HeldDevice& earlier = earlierDevices_[action.a % earlierDevices_.size()];
    IDirect3DDevice8* interceptor = earlier.interceptor;
    // What the calls may not touch: the record of the device the game draws
    // with, and the effect's held-back water.
    auto flags = [&] {
        const d3d8water::GameRecord& s = recordOf(device_);
        return std::make_tuple(s.queueAsWater, s.redirectToReflection, s.fogOffPhase, s.mirrorDraw, s.gameZEnable,
                               queuedDraws(), std::bit_cast<std::uint32_t>(s.worldMatrix._11));
    };
    const auto before = flags();
    const std::uint32_t which = action.b % earlierDeviceCallCount;
    D3DMATRIX water{};
    // A marker in _11 on an otherwise identity diagonal makes any effect-side record of this
    // SetTransform show in worldMatrix._11.
    water._11 = markers[waterMarkerChoice];
    water._22 = water._33 = water._44 = 1.0f;
    static const char* const methods[] = {"SetTransform", "DrawIndexedPrimitive", "SetRenderState",
                                          "SetRenderState", "BeginScene", "EndScene"};
    call<HRESULT>(action, methods[which], earlier.real, [&] {
        switch (which) {
        case 0: return interceptor->SetTransform(D3DTS_WORLD, &water);
        case 1: return interceptor->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        case 2: return interceptor->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        case 3: return interceptor->SetRenderState(D3DRS_FOGENABLE, 0);
        case 4: return interceptor->BeginScene();
        default: return interceptor->EndScene();
        }
    });
    // A BeginScene there may bring the effect back when the game draws with no newer device.
    if (device_ && effectDevice() != earlier.real && flags() != before)
        throw Fault{"effect device", std::string("a call on an earlier device changed the effect: ") +
                                         earlierDeviceCalls[which]};
    ++coverage_[earlierDeviceCalled];
}

void Game::loss(const Action& action) {
    if (!haveDevice()) return;
    // Cleared again so the expected line is compared against this call's output alone.
    output_.str({});
    HRESULT result;
    std::string expected;
    if (action.call == Call::TestCooperativeLevel) {
        result = call<HRESULT>(action, "TestCooperativeLevel", deviceReal_,
                               [&] { return device_->TestCooperativeLevel(); });
        // The line the library must write depends only on the result the game received.
        expected = result == D3DERR_DEVICELOST        ? "testc lost\n"
                   : result == D3DERR_DEVICENOTRESET ? "testc not reset\n"
                                                      : "testc OK\n";
        if (output_.str() != expected) throw Fault{"lines", "TestCooperativeLevel wrote \"" + output_.str() + "\""};
        return;
    }
    D3DPRESENT_PARAMETERS params = presentation(action.a, action.b, action.c == 1);
    // With c == 2, Reset gets null parameters. With c == 1, true is passed as presentation's third
    // argument.
    D3DPRESENT_PARAMETERS* passed = action.c == 2 ? nullptr : &params;
    result = call<HRESULT>(action, "Reset", deviceReal_, [&] { return device_->Reset(passed); });
    expected = result == D3D_OK ? "reset OK\n" : result == D3DERR_INVALIDCALL ? "reset invalid call\n" : "reset nomem\n";
    // Reset's output is checked by prefix only, while TestCooperativeLevel's must match exactly.
    if (output_.str().compare(0, expected.size(), expected) != 0)
        throw Fault{"lines", "Reset returned " + hex(static_cast<std::uint32_t>(result)) + " and wrote \"" +
                                 output_.str() + "\""};
}

void Game::finish() {
    output_.str({});
    // Makes a Direct3D object if needed, then a 64 by 48 device, so the last loss cycle has
    // something to run on.
    if (!haveDevice()) {
        if (!direct3D_) createDirect3D({Call::CreateDirect3D});
        createDevice({Call::CreateDevice, 64, 48, 1});
    }
    // Creation may still have been refused, which leaves nothing to test.
    if (!haveDevice()) throw Fault{"game", "no device for the last loss cycle"};
    loss({Call::TestCooperativeLevel});
    // The final invariants are run against the newest device held, or null.
    invariants_.atEnd(newestHeldDevice());
}

}  // namespace chaos

/*
 * Plays one thread's steps of a two-thread round against three device slots: the game's newest and
 * earlier devices and one the thread may make. references_ counts the device references the thread
 * holds in each slot, and every take and give is logged in handed_ for foldInto to move into a
 * Ledger. startRound sets the slots before each play. play publishes its progress so the other
 * thread's player can wait on it through other_. A Fault stops the thread's steps and is kept in
 * fault_ with its step.
 */
#include "chaos_thread_player.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <thread>

#include "chaos_choices.h"

namespace chaos {

using namespace d3d8;

namespace {

// The On values 0, 1 and 2 index devices_ and references_.
int index(On on) { return static_cast<int>(on); }

}  // namespace

void ThreadPlayer::startRound(const Device& newest, const Device& earlier, IDirect3D8* direct3D, int handed,
                              bool lost) {
    devices_[index(On::newest)] = newest;
    devices_[index(On::earlier)] = earlier;
    devices_[index(On::made)] = {};
    // `handed` is how many references the thread starts with on the newest device; play gives them
    // all back at its end.
    references_[index(On::newest)] = handed;
    references_[index(On::earlier)] = references_[index(On::made)] = 0;
    direct3D_ = direct3D;
    lost_ = lost;
    fault_.reset();
    // At 0, a step of the other thread waiting for call 1 or later waits until this thread begins.
    progress_.store(0, std::memory_order_relaxed);
}

void ThreadPlayer::play(const std::vector<Step>& steps) {
    std::size_t i = 0;
    try {
        for (; i < steps.size(); ++i) {
            // Published before this thread's own wait, so a call waiting its turn already counts
            // as begun.
            progress_.store(static_cast<std::uint32_t>(i + 1), std::memory_order_relaxed);
            while (other_ && other_->load(std::memory_order_relaxed) < steps[i].after) std::this_thread::yield();
            for (std::uint32_t n = steps[i].pause; n > 0; --n) std::this_thread::yield();
            playStep(steps[i]);
        }
        for (On on : {On::newest, On::earlier, On::made})
            while (references_[index(on)] > (on == On::made ? 1 : 0)) release(on);
    } catch (const Fault& fault) {
        fault_ = fault;
        // After a fault the remaining steps and the final releases are not played.
        failedStep_ = i;
    }
    // The largest value meets any `after`, so the other thread never waits on this one after it
    // ended or failed.
    progress_.store(std::numeric_limits<std::uint32_t>::max(), std::memory_order_relaxed);
}

void ThreadPlayer::playStep(const Step& step) {
    const Action& action = step.action;
    if (action.call == Call::CreateDevice) return createDevice(action);
    const Device& device = devices_[index(step.device)];
    IDirect3DDevice8* interceptor = device.interceptor;
    // A device the game does not hold in this round, or one this thread let go of.
    if (!interceptor) return;
    switch (action.call) {
    case Call::BeginScene: return expect("BeginScene", interceptor->BeginScene());
    case Call::SetRenderState: return expect("SetRenderState", setRenderState(interceptor, action));
    case Call::SetTransform: return expect("SetTransform", setTransform(interceptor, action));
    case Call::DrawIndexedPrimitive: return expect("DrawIndexedPrimitive", drawIndexedPrimitive(interceptor, action));
    case Call::SetStreamSource: case Call::SetIndices: case Call::SetTexture: {
        void* object = nullptr;
        // Binds only when the slots hold an object bindable on this device, which bindable puts
        // into `object`.
        if (slots_.bindable(action, device.real, object)) expect(bindMethod(action), bind(interceptor, action, object));
        return;
    }
    case Call::CreateResource: return createResource(device, action);
    case Call::ReleaseResource: return releaseResource(action.a, action.b);
    case Call::AddRefDevice: return addRef(step.device);
    case Call::ReleaseDevice:
        // Never this thread's last: that one goes at its end.
        if (references_[index(step.device)] > 1) release(step.device);
        return;
    case Call::ReleaseDeviceCompletely:
        // The game's last references: the thread calls the device no more.
        while (references_[index(step.device)] > 0) release(step.device);
        devices_[index(step.device)] = {};
        return;
    case Call::TestCooperativeLevel:
        // The answer depends on whether the round began with the device lost.
        return expect("TestCooperativeLevel", interceptor->TestCooperativeLevel(), lost_ ? D3DERR_DEVICELOST : D3D_OK);
    case Call::Forwarded:
        expect("EndScene", interceptor->EndScene());
        return expect("Present", interceptor->Present(nullptr, nullptr, nullptr, nullptr));
    default: throw Fault{"harness", "a two-thread round has no " + describe(action)};
    }
}

void ThreadPlayer::expect(const char* method, HRESULT result, HRESULT answer) {
    ++calls_;
    if (result != answer)
        throw Fault{"result", std::string("the game received ") + hex(static_cast<std::uint32_t>(result)) + " from " +
                                  method + ", the runtime answers " + hex(static_cast<std::uint32_t>(answer))};
}

void ThreadPlayer::createDevice(const Action& action) {
    Device& made = devices_[index(On::made)];
    // At most one device per thread and round, and none without a Direct3D object.
    if (made.interceptor || !direct3D_) return;
    D3DPRESENT_PARAMETERS params = presentation(action.a, action.b, action.c & 1);
    IDirect3DDevice8* created = nullptr;
    expect("CreateDevice", direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behaviour(action),
                                                   &params, &created));
    if (!created) throw Fault{"result", "CreateDevice succeeded without a device"};
    // This thread alone makes devices in the round: the runtime's newest is its own.
    std::lock_guard<std::recursive_mutex> runtimeCalls(runtime_.calls());
    made = {created, runtime_.device()->comPointer()};
    // One reference: the one CreateDevice handed back; it is logged as made.
    references_[index(On::made)] = 1;
    took(made.real, true);
}

void ThreadPlayer::createResource(const Device& device, const Action& action) {
    Slots::Resource& resource = slots_.at(action.a, action.b);
    // A slot already holding an object of this device stays as it is.
    if (resource.pointer && resource.device == device.real) return;
    // What the slot holds of another device goes first.
    if (resource.pointer) releaseResource(action.a, action.b);
    void* made = nullptr;
    expect(createMethod(action), makeResource(device.interceptor, action, made));
    resource = {made, device.real};
    took(made, true);
}

void ThreadPlayer::releaseResource(std::uint32_t kind, std::uint32_t slot) {
    Slots::Resource& resource = slots_.at(kind, slot);
    if (!resource.pointer) return;
    // The release counts as a game call even though expect is not used.
    ++calls_;
    chaos::releaseResource(kind, resource.pointer);
    gave(resource.pointer);
    resource = {};
}

void ThreadPlayer::addRef(On on) {
    const Device& device = devices_[index(on)];
    ++calls_;
    if (device.interceptor->AddRef() == 0) throw Fault{"result", "AddRef on a device the game holds answered 0"};
    ++references_[index(on)];
    took(device.real);
}

void ThreadPlayer::release(On on) {
    const Device& device = devices_[index(on)];
    ++calls_;
    // The game holds the device by other references all the while: its
    // own, or the one it took with QueryInterface for a last-release round;
    // but a device this thread made and lets go of again.
    if (device.interceptor->Release() == 0 && !(on == On::made && references_[index(on)] == 1))
        throw Fault{"result", "Release answered 0 while the game held the device by another reference"};
    --references_[index(on)];
    gave(device.real);
}

void ThreadPlayer::releaseResourcesOff(const std::vector<const void*>& kept) {
    for (std::uint32_t kind = 0; kind < kindCount; ++kind)
        for (std::uint32_t slot = 0; slot < slotCount; ++slot) {
            const Slots::Resource& resource = slots_.at(kind, slot);
            // Releases each object whose device is not in `kept`: with only the newest device
            // kept, every object made on the earlier one goes.
            if (resource.pointer && std::find(kept.begin(), kept.end(), resource.device) == kept.end())
                releaseResource(kind, slot);
        }
}

void ThreadPlayer::foldInto(Ledger& ledger) {
    for (const Handed& handed : handed_) {
        if (handed.change > 0) ledger.took(handed.pointer, handed.made);
        else ledger.gave(handed.pointer);
    }
    // Emptied, so a second fold adds nothing twice.
    handed_.clear();
}

}  // namespace chaos

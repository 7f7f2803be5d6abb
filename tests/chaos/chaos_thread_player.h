// One thread of the two-thread mode: plays its steps of a round through the
// library's interceptors as a thread of a game would, with buffers and
// textures of its own and device references it gives back, and checks every
// answer it gets. What it is handed and gives back waits in a list until the
// game, between rounds, folds it into its ledger (chaos_ledger.h, which only
// the game's thread touches).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "chaos_calls.h"
#include "chaos_ledger.h"
#include "chaos_rounds.h"

namespace chaos {

class ThreadPlayer {
public:
    // A device of the round (On): its interceptor (null where the game holds
    // none such) and the system device behind it.
    struct Device {
        d3d8::IDirect3DDevice8* interceptor = nullptr;
        const void* real = nullptr;
    };

    explicit ThreadPlayer(fake::Runtime& runtime) : runtime_(runtime) {}
    // The thread whose calls a step may wait for (Step::after).
    void follow(const ThreadPlayer& other) { other_ = &other.progress_; }

    // Before a round, on the game's thread: the devices, the Direct3D
    // interceptor for a CreateDevice, the references on the newest device the
    // game hands this thread (a last-release round's), and whether the runtime
    // answers TestCooperativeLevel with D3DERR_DEVICELOST.
    void startRound(const Device& newest, const Device& earlier, d3d8::IDirect3D8* direct3D, int handed, bool lost);
    // On its own thread: the steps, then every device reference it holds but
    // the one of a device it made, which the game takes. Stops at the first
    // fault.
    void play(const std::vector<Step>& steps);

    // After the round, on the game's thread.
    const std::optional<Fault>& fault() const { return fault_; }
    std::size_t failedStep() const { return failedStep_; }
    Device made() const { return devices_[static_cast<int>(On::made)]; }
    // Gives back its buffers and textures made on any device but `kept`.
    void releaseResourcesOff(const std::vector<const void*>& kept);
    // Notes in `ledger` what it was handed and gave back since the last fold.
    void foldInto(Ledger& ledger);
    std::uint64_t calls() const { return calls_; }

private:
    void playStep(const Step& step);
    void createDevice(const Action& action);
    void createResource(const Device& device, const Action& action);
    void releaseResource(std::uint32_t kind, std::uint32_t slot);
    void addRef(On on);
    void release(On on);
    // Throws a Fault unless `result` is what the runtime answers `method`.
    void expect(const char* method, d3d8::HRESULT result, d3d8::HRESULT answer = 0);
    void took(const void* pointer, bool made = false) { handed_.push_back({pointer, +1, made}); }
    void gave(const void* pointer) { handed_.push_back({pointer, -1, false}); }

    fake::Runtime& runtime_;
    // The number of the call this thread has begun, the largest number once it
    // has ended. Relaxed: the wait for the other thread orders nothing, so
    // that a race the library lets through stays a race.
    std::atomic<std::uint32_t> progress_{0};
    const std::atomic<std::uint32_t>* other_ = nullptr;
    Device devices_[3];
    int references_[3] = {};  // the references this thread holds, by device
    d3d8::IDirect3D8* direct3D_ = nullptr;
    bool lost_ = false;
    Slots slots_;
    struct Handed {
        const void* pointer;
        int change;  // +1 handed, -1 given back
        bool made;   // made by the game
    };
    std::vector<Handed> handed_;
    std::optional<Fault> fault_;
    std::size_t failedStep_ = 0;
    std::uint64_t calls_ = 0;
};

}  // namespace chaos

#include "chaos_two_threads.h"

#include <latch>
#include <thread>

#include "chaos_effect.h"
#include "platform/os_native.h"

namespace chaos {

using namespace d3d8;

void TwoThreads::play(const Round& round) {
    prepare(round);
    run(round);
    settle(round);
}

void TwoThreads::prepare(const Round& round) {
    // A game without a Direct3D object or device makes them, multithreaded.
    game_.play({Call::CreateDirect3D, 0, 0, 0, 1});
    game_.play({Call::CreateDevice, 64, 48, 1 | 2, 1});
    // A few earlier devices at the most: the oldest goes.
    if (game_.earlierDevices().size() >= 3) game_.play({Call::ReleaseEarlierDevice, 0});
    if (round.kind == RoundKind::newDevice) {
        // An earlier device for BeginScene; with the effect on no device, the
        // game lets go of its newest device and goes on with the one before,
        // still holding an earlier one.
        while (game_.earlierDevices().size() < (round.effectOnNone ? 2u : 1u))
            game_.play({Call::CreateDevice, 64, 48, 1 | 2});
        if (round.effectOnNone && effectDevice()) game_.play({Call::ReleaseDeviceCompletely, 1});
    }
    if (round.kind == RoundKind::lone) {
        // A device without the flag (and a multithreaded one after it), then a
        // newer one let go of again: the effect on no device.
        game_.play({Call::CreateDevice, 64, 48, 1});
        if (!round.loneIsNewest) game_.play({Call::CreateDevice, 64, 48, 1 | 2});
        game_.play({Call::CreateDevice, 64, 48, 1 | 2});
        game_.play({Call::ReleaseDeviceCompletely, 1});
    }
    const Game::HeldDevice newest = game_.device();
    if (round.kind == RoundKind::lastRelease) {
        ++calls_;
        if (newest.interceptor->QueryInterface(IID{}, &queried_) != D3D_OK || !queried_)
            throw Fault{"result", "QueryInterface on the game's device failed"};
        game_.ledger().took(queried_);
    }
    if (round.kind == RoundKind::loss) runtime_.scripts.always("TestCooperativeLevel", D3DERR_DEVICELOST);
    os::native::doubles().clock = round.clock;

    ThreadPlayer::Device earlier;
    if (!game_.earlierDevices().empty())
        earlier = {game_.earlierDevices().back().interceptor, game_.earlierDevices().back().real};
    for (int thread = 0; thread < 2; ++thread)
        players_[thread].startRound({newest.interceptor, newest.real}, earlier, game_.direct3D(),
                                    round.kind == RoundKind::lastRelease && thread == round.actor ? newest.references : 0,
                                    round.kind == RoundKind::loss);
    output_.str({});
    firstLine_ = runtime_.log.size();
    newestName_ = runtime_.nameOf(newest.real);
    earlierName_ = earlier.real ? runtime_.nameOf(earlier.real) : "-";
}

void TwoThreads::run(const Round& round) {
    // Both threads start together.
    std::latch start(2);
    auto thread = [&](int which) {
        start.arrive_and_wait();
        players_[which].play(round.steps[which]);
    };
    std::thread first(thread, 0);
    std::thread second(thread, 1);
    first.join();
    second.join();
}

void TwoThreads::foldPlayers() {
    for (ThreadPlayer& player : players_) player.foldInto(game_.ledger());
}

void TwoThreads::settle(const Round& round) {
    count(round);
    foldPlayers();
    for (int thread = 0; thread < 2; ++thread)
        if (const std::optional<Fault>& fault = players_[thread].fault()) {
            const std::size_t step = players_[thread].failedStep();
            throw Fault{fault->kind, "thread " + std::to_string(thread) + ", its call " + std::to_string(step + 1) +
                                         " (" + describe(round.steps[thread][step]) + "): " + fault->message};
        }
    switch (round.kind) {
    case RoundKind::frames: break;
    case RoundKind::lastRelease:
        game_.forgetDevice(true);
        ++calls_;
        static_cast<IUnknown*>(queried_)->Release();
        game_.ledger().gave(queried_);
        queried_ = nullptr;
        if (effectDevice())
            throw Fault{"effect device", "the effect is on " + runtime_.nameOf(effectDevice()) +
                                             " after the game's last reference through " + newestName_ +
                                             "'s interceptor"};
        break;
    case RoundKind::newDevice: {
        const ThreadPlayer::Device made = players_[round.actor].made();
        if (!made.interceptor) break;
        game_.adoptDevice(made.interceptor, made.real);
        if (effectDevice() != made.real)
            throw Fault{"effect device", "the effect is on " + runtime_.nameOf(effectDevice()) + ", not on " +
                                             runtime_.nameOf(made.real) + ", the device made in the round"};
        break;
    }
    case RoundKind::lone:
        // The game lets go of the device without the flag: both threads call
        // multithreaded devices again.
        if (round.loneIsNewest) game_.play({Call::ReleaseDeviceCompletely, 1});
        else game_.play({Call::ReleaseEarlierDevice, static_cast<std::uint32_t>(game_.earlierDevices().size() - 1)});
        break;
    case RoundKind::loss:
        // The device is back: the game asks, then resets it.
        runtime_.scripts.clear();
        game_.play({Call::TestCooperativeLevel});
        game_.play({Call::Reset, 64, 48, 1});
        if (effectDevice() && !effectDraws())
            throw Fault{"not remade", "the effect's objects were not made again by the Reset after the loss"};
        break;
    }
    // The threads let go of their buffers and textures on devices the game no longer holds.
    std::vector<const void*> held{game_.device().real};
    for (const Game::HeldDevice& device : game_.earlierDevices()) held.push_back(device.real);
    for (ThreadPlayer& player : players_) player.releaseResourcesOff(held);
    foldPlayers();
    game_.checkInvariants();
}

void TwoThreads::count(const Round& round) {
    Coverage& coverage = game_.coverage();
    ++coverage[threadRound];
    const std::string output = output_.str();
    for (std::size_t at = output.find("waterColor:"); at != std::string::npos; at = output.find("waterColor:", at + 1))
        ++coverage[threadWater];

    const std::vector<std::string>& lines = runtime_.log.lines();
    const std::size_t end = lines.size();
    auto has = [&](std::size_t line, const std::string& text) { return lines[line].find(text) != std::string::npos; };
    auto first = [&](const std::string& text) {
        for (std::size_t line = firstLine_; line < end; ++line)
            if (has(line, text)) return line;
        return end;
    };
    auto drawn = [&](std::size_t from, std::size_t to) {
        for (std::size_t line = from; line < to; ++line)
            if (lines[line].rfind(newestName_ + ".DrawIndexedPrimitive(", 0) == 0 ||
                lines[line].rfind(earlierName_ + ".DrawIndexedPrimitive(", 0) == 0)
                return true;
        return false;
    };
    // Draws on the round's devices before the call at `pivot` and after it.
    auto amidDraws = [&](std::size_t pivot) { return pivot < end && drawn(firstLine_, pivot) && drawn(pivot + 1, end); };
    // The library asks TestCooperativeLevel only where the effect comes back.
    const std::size_t firstReturn = first(".TestCooperativeLevel(");
    if (round.kind != RoundKind::loss)
        for (std::size_t line = firstReturn; line < end; ++line) coverage[effectReturned] += has(line, ".TestCooperativeLevel(");

    switch (round.kind) {
    case RoundKind::frames: break;
    case RoundKind::lastRelease: {
        std::size_t release = end;
        for (std::size_t line = firstLine_; line < end; ++line)
            if (lines[line] == newestName_ + ".Release()") release = line;
        coverage[releasedAmidDraws] += amidDraws(release);
        break;
    }
    case RoundKind::newDevice: {
        const std::size_t created = first(".CreateDevice(");
        coverage[createdAmidDraws] += amidDraws(created);
        coverage[returnedThenMoved] += round.effectOnNone && firstReturn < created;
        break;
    }
    case RoundKind::loss: coverage[lostAmidDraws] += amidDraws(firstReturn); break;
    case RoundKind::lone: break;
    }
}

}  // namespace chaos

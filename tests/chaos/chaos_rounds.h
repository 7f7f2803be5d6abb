// The plan of a two-thread chaos run: rounds in which two threads of one game
// call the library at once, each with calls of its own. Between the rounds
// the game alone calls (chaos_two_threads.h).
//
// What keeps the game's use of Direct3D legal while both threads call:
//   - every device both threads call was made with D3DCREATE_MULTITHREADED;
//     one made without it is called by one thread alone;
//   - each thread makes, binds and releases only its own buffers and textures;
//   - each thread gives back every device reference it takes in a round
//     before the round ends; the game's own references stay with the game,
//     but in a last-release round, where the releasing thread gives them back;
//   - a device let go in a round stays alive for the thread that still draws
//     on it by a reference the game took with QueryInterface before the round
//     and gives back after it;
//   - a device a thread makes is the game's from the round's end;
//   - scripted answers and the clock change only between rounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chaos_action.h"

namespace chaos {

enum class RoundKind : std::uint8_t {
    frames,       // both threads draw on the newest device: water, passes, redirected draws, references
    lastRelease,  // one thread gives back the game's last references through the newest device
                  // while the other draws water there and asks for the pass
    newDevice,    // one thread makes a device while the other draws on the devices the game holds
    loss,         // the device is lost: one thread asks TestCooperativeLevel while the other draws
    lone,         // one thread alone calls a device made without D3DCREATE_MULTITHREADED while the
                  // other calls a multithreaded one, the effect on no device at the start
};

// The device a step calls: the newest the game holds, the newest earlier one
// it keeps, or the one this thread made in the round.
enum class On : std::uint8_t { newest, earlier, made };

struct Step {
    Action action;  // the game call (chaos_action.h); CreateDevice makes the thread's own device
    On device = On::newest;
    // Before the call, the thread waits until the other thread has begun its
    // call number `after` (from 1; 0: no wait) or has ended, then yields
    // `pause` times: so that the call lands among the other thread's calls
    // where the round wants it, and the threads meet in ever other orders.
    std::uint32_t after = 0;
    std::uint32_t pause = 0;
};

struct Round {
    RoundKind kind = RoundKind::frames;
    // The thread that gives back the last references, makes the device, asks
    // TestCooperativeLevel or calls the device without the flag; the other draws.
    int actor = 0;
    // A new-device round with the effect on no device: the game lets go of
    // its newest device first, so that a BeginScene on an older one looks for
    // the newest the game holds while the other thread's CreateDevice adds one.
    bool effectOnNone = false;
    // A lone-device round: the device without the flag is the newest the game
    // holds (the other thread's BeginScene on an earlier one asks whether the
    // game still holds it while its thread counts references), or the one
    // before the newest (its BeginScene looks where the effect is while the
    // other thread's BeginScene on the newest brings the effect back).
    bool loneIsNewest = false;
    // The millisecond clock while the round plays (every BeginScene's).
    std::uint32_t clock = 0;
    std::vector<Step> steps[2];
};

// The rounds of a run: the same for the same seed.
std::vector<Round> generateRounds(std::uint64_t seed, std::size_t count);

const char* describe(RoundKind kind);
// "vb[1] = device.CreateVertexBuffer(pool 1) on the earlier device, after 40 yields"
std::string describe(const Step& step);

}  // namespace chaos

// Counts of the situations a chaos run reached, so that a clean run also shows
// that it went where it was meant to go.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace chaos {

enum Situation : std::size_t {
    waterQueued,           // a water draw held back
    queueFull,             // a water draw that found 50 queued
    waterPass,             // a pass that drew queued water
    redirectedDraw,        // a draw into the reflection
    releasedWhileQueued,   // the game released a buffer a queued draw holds
    releasedWhileRecorded, // the game released the recorded buffer or texture
    lossCall,              // TestCooperativeLevel
    resetSucceeded,
    resetRefused,
    resetWhileHeld,        // a Reset with the effect's objects still held
    secondDevice,          // CreateDevice while an earlier device lives
    deviceLetGo,           // the game released its device completely
    earlierDeviceLetGo,    // the game released an earlier device it kept, through that device's interceptor
    olderDeviceDrawnOn,    // the game went on with an older device after letting go of the newest
    effectReturned,        // the effect came back to an older device at its BeginScene
    earlierDeviceCalled,   // a call through an earlier device's interceptor, which the effect must leave alone
    runtimeFault,          // a library call the runtime failed
    // The two-thread mode (chaos_two_threads.h):
    threadRound,           // a round of two threads calling at once
    threadWater,           // a water draw a pass drew in such a round
    releasedAmidDraws,     // the game's last release through a device between the other thread's draws there
    createdAmidDraws,      // a CreateDevice between the other thread's draws
    returnedThenMoved,     // the effect came back to an older device before the other thread's CreateDevice
    lostAmidDraws,         // a loss between draws on the device
    situationCount
};

inline constexpr const char* situationNames[situationCount] = {
    "water queued",       "queue full",        "water passes",         "redirected draws",
    "released while queued", "released while recorded", "TestCooperativeLevel calls", "resets succeeded",
    "resets refused",     "resets while held", "second devices",       "devices let go",
    "earlier devices let go", "older devices drawn on", "effect returns", "calls on earlier devices",
    "runtime faults",     "two-thread rounds", "water drawn in them", "last releases amid draws",
    "devices made amid draws", "returns before a move", "losses amid draws"};

using Coverage = std::array<std::uint64_t, situationCount>;

inline std::string describe(const Coverage& coverage) {
    std::string text;
    for (std::size_t i = 0; i < situationCount; ++i)
        text += (i ? ", " : "") + std::to_string(coverage[i]) + " " + situationNames[i];
    return text;
}

}  // namespace chaos

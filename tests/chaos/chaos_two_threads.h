// The two-thread mode of chaos runs: a game whose devices are made with
// D3DCREATE_MULTITHREADED and whose two threads call the library at once,
// round by round (chaos_rounds.h). Between the rounds the game alone makes
// and lets go of devices, answers a loss with Reset, takes what its threads
// were handed and gave back into its ledger, and checks the invariants
// (chaos_invariants.h) and what the round must have left: the effect on the
// device made in it, on none after a last release, drawing again after the
// Reset. The call log interleaves while both threads call: nothing is checked
// against it during a round.
#pragma once

#include <sstream>

#include "chaos_game.h"
#include "chaos_rounds.h"
#include "chaos_thread_player.h"

namespace chaos {

class TwoThreads {
public:
    TwoThreads(fake::Runtime& runtime, std::ostringstream& output)
        : runtime_(runtime), output_(output), game_(runtime, output), players_{ThreadPlayer(runtime), ThreadPlayer(runtime)} {
        players_[0].follow(players_[1]);
        players_[1].follow(players_[0]);
    }

    // Plays one round and checks what it left; throws a Fault.
    void play(const Round& round);
    // The last loss cycle and the final checks.
    void finish() { game_.finish(); }
    std::uint64_t calls() const { return game_.calls() + calls_ + players_[0].calls() + players_[1].calls(); }
    const Coverage& coverage() const { return game_.coverage(); }

private:
    void prepare(const Round& round);
    void run(const Round& round);
    void settle(const Round& round);
    // The situations the round reached, from its call log and output.
    void count(const Round& round);
    void foldPlayers();

    fake::Runtime& runtime_;
    std::ostringstream& output_;
    Game game_;
    ThreadPlayer players_[2];
    std::uint64_t calls_ = 0;
    // The game's reference on the device a last-release round lets go of,
    // taken with QueryInterface before the round and given back after it.
    void* queried_ = nullptr;
    // The round's first line in the call log, and the names of its devices there.
    std::size_t firstLine_ = 0;
    std::string newestName_, earlierName_;
};

}  // namespace chaos

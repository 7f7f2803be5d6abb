/*
 * Runs a game in a forked child and turns what it left behind into an Outcome. The child writes a
 * Report into an anonymous shared mapping that the parent reads once waitpid returns, and its
 * stdout and stderr go to a temporary file of its own. play records the step and call count before
 * each step, then sets a final state and ends with _exit. shrink is the delta debugging over
 * action lists, and each try it makes is a call of the caller's failsAt.
 */
#include "chaos_run.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "chaos_game.h"
#include "chaos_two_threads.h"
#include "diagnostics/diagnostic_log.h"
#include "library_fixture.h"
#include "platform/os_native.h"

// Under ThreadSanitizer a race report ends the child at once: a child that
// reported and played on would end with _exit(0), as if it had passed.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }

namespace chaos {

namespace {

// What the child tells the parent, in memory both share.
struct Report {
    // running is 0, so the value-initialized Report starts as running; a child that dies before
    // setting another state leaves it so, and the parent calls that a crash.
    enum State : int { running, passed, faulted, fatal };
    volatile int state;
    volatile std::size_t step;
    volatile std::uint64_t calls;
    Coverage coverage;
    char kind[64];
    char message[2048];
};

// Cuts the text to size - 1 characters and always ends it with '\0': with size 64, a 100-character
// text keeps 63 characters. Needs size of at least 1.
void copy(char* to, std::size_t size, const std::string& text) {
    std::size_t length = std::min(size - 1, text.size());
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

// Plays every step of a `Played` game (Game, TwoThreads), then its end.
template <class Played, class Step> [[noreturn]] void play(const std::vector<Step>& steps, Report& report) {
    d3d8water::testing::CleanProcess::reset();
    std::ostringstream output;
    d3d8water::diagnosticLog.redirect(&output);
    fake::Runtime runtime;
    Played game(runtime, output);
    // A fatal box sets state, kind and message in the report, and the parent takes kind and
    // message whenever the state is fatal, whatever the exit status.
    os::native::doubles().onMessageBox = [&] {
        report.state = Report::fatal;
        report.calls = game.calls();
        copy(report.kind, sizeof report.kind, "fatal box");
        copy(report.message, sizeof report.message, "the library ended the process: " + os::native::doubles().messageBoxes);
    };
    try {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Written before each step, so a child that crashes inside it still tells the parent
            // which step it was and how many calls came before.
            report.step = i;
            report.calls = game.calls();
            game.play(steps[i]);
        }
        // The list's size as the step marks a failure in finish, the final checks.
        report.step = steps.size();
        game.finish();
        report.calls = game.calls();
        report.coverage = game.coverage();
        report.state = Report::passed;
        // _exit ends the forked copy without its destructors or atexit handlers; the parent needs
        // only the report and the status.
        _exit(0);
    } catch (const Fault& fault) {
        report.calls = game.calls();
        copy(report.kind, sizeof report.kind, fault.kind);
        copy(report.message, sizeof report.message, fault.message);
        report.state = Report::faulted;
        _exit(1);
    }
}

// What the child wrote: a sanitizer's report from its first line, or else the
// last lines.
std::string childOutput(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(file, line);) all.push_back(line);
    std::size_t from = all.size() > 40 ? all.size() - 40 : 0;
    std::size_t to = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].find("WARNING: ThreadSanitizer") != std::string::npos ||
            all[i].find("ERROR: AddressSanitizer") != std::string::npos ||
            all[i].find(": runtime error:") != std::string::npos) {
            from = i;
            to = std::min(all.size(), i + 80);
            break;
        }
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += all[i] + "\n";
    return text;
}

// Runs `play` in a forked child with its output in a file of its own.
Outcome inChild(const std::function<void(Report&)>& play) {
    // A shared anonymous mapping is the same memory in parent and child after fork, so the child's
    // writes reach the parent.
    void* shared = mmap(nullptr, sizeof(Report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        Outcome failed;
        failed.failed = true;
        failed.kind = "harness";
        failed.message = "no shared memory for the child's report";
        return failed;
    }
    // Report{} zeroes every field: state running, step and calls 0, empty strings.
    auto* report = new (shared) Report{};
    char path[] = "/tmp/d3d8water-chaos-XXXXXX";
    int errors = mkstemp(path);
    // Flushed before fork so buffered output is not written a second time by the child's copy of
    // the buffers.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        dup2(errors, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        // play never returns, so the child never runs the parent's code below.
        play(*report);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(errors);

    Outcome outcome;
    outcome.step = report->step;
    outcome.calls = report->calls;
    outcome.coverage = report->coverage;
    // A pass needs both the passed state and a zero exit status.
    if (report->state == Report::passed && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.failed = false;
    } else {
        outcome.failed = true;
        if (report->state == Report::faulted || report->state == Report::fatal) {
            outcome.kind = report->kind;
            outcome.message = report->message;
        } else {
            outcome.kind = "crash";
            outcome.message = WIFSIGNALED(status) ? "the process died of signal " + std::to_string(WTERMSIG(status))
                                                  : "the process exited with status " + std::to_string(WEXITSTATUS(status));
        }
        // The output file is read only for a failure, and removed in either case.
        outcome.output = childOutput(path);
    }
    unlink(path);
    munmap(shared, sizeof(Report));
    return outcome;
}

}  // namespace

Outcome runInChild(const std::vector<Action>& actions) {
    return inChild([&](Report& report) { chaos::play<Game>(actions, report); });
}

Outcome runInChild(const std::vector<Round>& rounds) {
    return inChild([&](Report& report) { chaos::play<TwoThreads>(rounds, report); });
}

// Example: 300 actions start as 2 parts of 150; each try removes one chunk, a failing candidate is
// kept and parts drops by one (never below 2), and a round with no failing candidate doubles
// parts, at most to the list's size.
std::vector<Action> shrink(std::vector<Action> actions, const FailsAt& failsAt, std::size_t runs) {
    // Actions after the failing step played no part in the failure, so they are dropped.
    auto keepUpTo = [](std::vector<Action>& list, std::size_t step) {
        if (step + 1 < list.size()) list.resize(step + 1);
    };
    if (auto step = failsAt(actions)) keepUpTo(actions, *step);
    std::size_t parts = 2;
    while (actions.size() > 1 && runs > 0) {
        // Rounded up, so 7 actions in 2 parts give chunks of 4 and 3.
        const std::size_t chunk = (actions.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < actions.size() && runs > 0; start += chunk) {
            std::vector<Action> candidate(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(),
                             actions.begin() + static_cast<std::ptrdiff_t>(std::min(actions.size(), start + chunk)),
                             actions.end());
            // Every failsAt call is one of the `runs` tries.
            --runs;
            if (auto step = failsAt(candidate)) {
                keepUpTo(candidate, *step);
                actions = std::move(candidate);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // Chunks of one action that all pass: no single action can go, so the cutting ends.
            if (chunk == 1) break;
            parts = std::min(parts * 2, actions.size());
        }
    }
    // Then the runtime's scripted answers and faults that the failure does not need.
    for (std::size_t i = 0; i < actions.size() && runs > 0; ++i) {
        for (std::uint32_t Action::*detail : {&Action::scripted, &Action::fault}) {
            if (actions[i].*detail == 0 || runs == 0) continue;
            std::vector<Action> candidate = actions;
            // Zero means no scripted answer or fault for that call.
            candidate[i].*detail = 0;
            --runs;
            if (auto step = failsAt(candidate)) {
                // The failure may now come at an earlier step, so the list is cut again.
                keepUpTo(candidate, *step);
                actions = std::move(candidate);
            }
        }
    }
    return actions;
}

}  // namespace chaos

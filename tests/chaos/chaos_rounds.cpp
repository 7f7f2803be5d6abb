// Random two-thread rounds: each a kind, the thread that acts and both
// threads' calls, shaped like the frames of the one-thread runs; the call the
// kind is about waits for a random point among the other thread's draws and
// water passes.
#include <algorithm>

#include "chaos_generator.h"
#include "chaos_rounds.h"

namespace chaos {

namespace {

class RoundMaker : public CallMaker {
public:
    explicit RoundMaker(std::uint64_t seed) : CallMaker(seed) {}

    Round next() {
        Round round;
        const std::uint32_t roll = below(100);
        round.kind = roll < 30   ? RoundKind::frames
                     : roll < 52 ? RoundKind::lastRelease
                     : roll < 80 ? RoundKind::newDevice
                     : roll < 92 ? RoundKind::loss
                                 : RoundKind::lone;
        round.actor = static_cast<int>(below(2));
        round.effectOnNone = round.kind == RoundKind::newDevice && chance(0.6);
        round.clock = clock_ = below(0xFFFFFFFFu);
        const int drawer = 1 - round.actor;
        switch (round.kind) {
        case RoundKind::frames:
            into(round, drawer, On::newest);
            frame(true);
            into(round, round.actor, On::newest);
            frame(true);
            break;
        case RoundKind::lastRelease:
            // The drawer holds the device by the game's QueryInterface
            // reference alone: the actor's release is the last through the interceptor.
            into(round, drawer, On::newest);
            frame(false);
            into(round, round.actor, On::newest);
            lastRelease();
            break;
        case RoundKind::newDevice:
            into(round, drawer, On::newest);
            olderDevices(!round.effectOnNone || chance(0.5));
            into(round, round.actor, On::made);
            newDevice();
            break;
        case RoundKind::loss:
            into(round, drawer, On::newest);
            frame(true);
            into(round, round.actor, On::newest);
            loss();
            break;
        case RoundKind::lone:
            round.loneIsNewest = chance(0.5);
            if (round.loneIsNewest) {
                into(round, drawer, On::earlier);
                olderDevices(false);
                into(round, round.actor, On::newest);
            } else {
                into(round, drawer, On::newest);
                frame(true);
                into(round, round.actor, On::earlier);
            }
            lone(!round.loneIsNewest);
            break;
        }
        return round;
    }

private:
    void add(Action action) override {
        // The clock of a BeginScene is the round's: the game sets it between rounds.
        if (action.call == Call::BeginScene) action.a = clock_;
        steps_->push_back({action, on_, 0, chance(0.2) ? below(50) : 0});
    }
    // Never the default pool: the game's Reset after a loss round needs no release.
    std::uint32_t pool() override { return 1 + below(2); }

    void into(Round& round, int thread, On device) {
        steps_ = &round.steps[thread];
        other_ = &round.steps[1 - thread];
        on_ = device;
    }
    // The call the round is about: anywhere among the other thread's calls.
    void amidTheOther() { steps_->back().after = 1 + below(static_cast<std::uint32_t>(other_->size()) + 1); }

    void water() {
        world(waterMarkerChoice);
        // Now and then more than the queue holds.
        for (std::uint32_t n = 1 + (chance(0.15) ? 40 + below(25) : below(8)); n > 0; --n)
            draw(below(primitiveChoiceCount));
    }
    void pass() { renderState(alphaBlendState, chance(0.9) ? 1 : below(valueChoiceCount)); }
    void redirected() {
        renderState(fogEnableState, 0);
        for (std::uint32_t n = 1 + below(4); n > 0; --n) {
            world(below(markerChoiceCount));
            if (chance(0.3)) add({Call::SetTexture, 0, below(slotCount + 1)});
            draw(below(primitiveChoiceCount));
        }
        renderState(fogEnableState, 1 + below(2));
    }
    void references() {
        add({Call::AddRefDevice});
        for (std::uint32_t n = below(3); n > 0; --n) bindSomething();
        add({Call::ReleaseDevice});
    }
    void churn() {
        for (std::uint32_t n = 1 + below(4); n > 0; --n) {
            if (chance(0.4)) create();
            else if (chance(0.3)) add({Call::ReleaseResource, below(kindCount), below(slotCount)});
            else bindSomething();
        }
    }

    // A frame on the step's device: water held back and drawn by the pass,
    // redirected and marked draws, the game's buffers made, bound and
    // released, and (with `referenced`) references taken and given back.
    void frame(bool referenced) {
        if (referenced) add({Call::AddRefDevice});
        add({Call::BeginScene});
        renderState(zEnableState, chance(0.9) ? 1 : below(valueChoiceCount));
        for (std::uint32_t n = 1 + below(3); n > 0; --n) create();
        for (std::uint32_t n = 1 + below(3); n > 0; --n) bindSomething();
        for (std::uint32_t n = 3 + below(6); n > 0; --n) {
            switch (below(8)) {
            case 0: case 1: case 2: water(); break;
            case 3: pass(); break;
            case 4: redirected(); break;
            case 5:
                world(below(markerChoiceCount));
                for (std::uint32_t k = 1 + below(3); k > 0; --k) draw(below(primitiveChoiceCount));
                break;
            case 6:
                if (referenced) references();
                break;
            default: churn(); break;
            }
        }
        pass();
        if (chance(0.5)) add({Call::Forwarded, endScenePresentChoice});
    }

    // References taken and given back, a few draws, then every reference the
    // game held on the device, the last one through its interceptor.
    void lastRelease() {
        for (std::uint32_t n = below(4); n > 0; --n) references();
        for (std::uint32_t n = below(4); n > 0; --n) draw(below(primitiveChoiceCount));
        add({Call::ReleaseDeviceCompletely});
        amidTheOther();
    }

    // Draws on the newest device and runs of BeginScene on an earlier one:
    // while the effect is on no device, each of those asks for the newest
    // device the game holds; with `returns`, a BeginScene on the newest
    // brings the effect back.
    void olderDevices(bool returns) {
        // The device of the draws: the newest, or the earlier one in a lone round.
        const On drawOn = on_;
        add({Call::AddRefDevice});
        for (std::uint32_t n = 6 + below(10); n > 0; --n) {
            if (chance(0.5)) {
                on_ = On::earlier;
                for (std::uint32_t k = 1 + below(6); k > 0; --k) add({Call::BeginScene});
                continue;
            }
            on_ = drawOn;
            switch (below(5)) {
            case 0:
                if (returns) add({Call::BeginScene});
                break;
            case 1: water(); break;
            case 2: pass(); break;
            default: draw(below(primitiveChoiceCount)); break;
            }
        }
    }

    // A device of its own made while the other thread draws, then a frame on
    // it; before it, now and then, short-lived ones (a mode probe), each let
    // go of again, so that the effect is on no device once more.
    void newDevice() {
        // Each CreateDevice later among the other thread's calls than the one before.
        std::vector<std::uint32_t> at(1 + below(7));
        for (std::uint32_t& after : at) after = 1 + below(static_cast<std::uint32_t>(other_->size()) + 1);
        std::sort(at.begin(), at.end());
        for (std::size_t i = 0; i < at.size(); ++i) {
            add({Call::CreateDevice, 32 + 16 * below(4), 32 + 16 * below(4), 1 | 2});
            steps_->back().after = at[i];
            if (i + 1 == at.size()) break;
            if (chance(0.5)) add({Call::BeginScene});
            add({Call::ReleaseDeviceCompletely});
        }
        frame(true);
    }

    // Calls on the device without the flag: references taken and given back,
    // water and passes, and with `beginScenes` runs of BeginScene (without,
    // the effect stays on no device all the round).
    void lone(bool beginScenes) {
        add({Call::AddRefDevice});
        renderState(zEnableState, 1);
        create();
        bindSomething();
        for (std::uint32_t n = 6 + below(10); n > 0; --n) {
            switch (below(4)) {
            case 0:
                for (std::uint32_t k = 1 + below(6); beginScenes && k > 0; --k) add({Call::BeginScene});
                break;
            case 1: references(); break;
            case 2: water(); break;
            default: pass(); break;
            }
        }
    }

    // A frame with TestCooperativeLevel asked in it, the runtime answering lost.
    void loss() {
        add({Call::AddRefDevice});
        add({Call::BeginScene});
        for (std::uint32_t n = 1 + below(3); n > 0; --n) {
            if (chance(0.5)) water();
            else draw(below(primitiveChoiceCount));
            add({Call::TestCooperativeLevel});
            amidTheOther();
        }
    }

    std::vector<Step>* steps_ = nullptr;
    const std::vector<Step>* other_ = nullptr;
    On on_ = On::newest;
    std::uint32_t clock_ = 0;
};

}  // namespace

std::vector<Round> generateRounds(std::uint64_t seed, std::size_t count) {
    RoundMaker maker(seed);
    std::vector<Round> rounds;
    while (rounds.size() < count) rounds.push_back(maker.next());
    return rounds;
}

const char* describe(RoundKind kind) {
    switch (kind) {
    case RoundKind::frames: return "frames";
    case RoundKind::lastRelease: return "last release";
    case RoundKind::newDevice: return "new device";
    case RoundKind::loss: return "loss";
    case RoundKind::lone: return "lone device";
    }
    return "?";
}

std::string describe(const Step& step) {
    static const char* const devices[] = {"", " on the earlier device", " on the device it made"};
    std::string line = describe(step.action) + devices[static_cast<int>(step.device)];
    if (step.after) line += ", once the other thread is at its call " + std::to_string(step.after);
    if (step.pause) line += ", after " + std::to_string(step.pause) + " yields";
    return line;
}

}  // namespace chaos

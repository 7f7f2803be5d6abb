// What the generators of chaos runs make their calls with: a seeded random
// source and the game's common calls with random arguments. The one-thread
// runs (chaos_generator.cpp) and the two-thread rounds (chaos_rounds.cpp)
// each say where a call goes.
#pragma once

#include <cstdint>
#include <random>

#include "chaos_action.h"
#include "chaos_choices.h"

namespace chaos {

class CallMaker {
protected:
    explicit CallMaker(std::uint64_t seed) : random_(seed) {}
    virtual ~CallMaker() = default;

    // Takes one call of the run.
    virtual void add(Action action) = 0;
    // The pool of a buffer or texture the game makes.
    virtual std::uint32_t pool() = 0;

    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void renderState(std::uint32_t state, std::uint32_t value) { add({Call::SetRenderState, state, value}); }
    void world(std::uint32_t marker) { add({Call::SetTransform, worldTransform, marker, below(scaleChoiceCount)}); }
    void draw(std::uint32_t primitives) { add({Call::DrawIndexedPrimitive, primitives, below(4), below(3)}); }
    void bindSomething() {
        switch (below(3)) {
        case 0: add({Call::SetStreamSource, below(2), below(slotCount + 1), below(3)}); break;
        case 1: add({Call::SetIndices, below(slotCount + 1), below(3)}); break;
        default: add({Call::SetTexture, below(3), below(slotCount + 1)}); break;
        }
    }
    void create() { add({Call::CreateResource, below(kindCount), below(slotCount), pool(), below(textureWidthCount)}); }

private:
    std::mt19937_64 random_;
};

}  // namespace chaos

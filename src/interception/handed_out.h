// The interceptors handed to the game, oldest first.
//
// None is ever freed: the game may call one at any time, also after its last
// Release (each stays reachable here, so that leak checkers see it as held,
// not lost). Each interceptor carries its own object; a device interceptor
// also counts the references the game holds through it.
#pragma once

#include <vector>

namespace d3d8water {

template <class Interceptor> class HandedOut {
public:
    template <class Real> Interceptor* handOut(Real* real) {
        all_.push_back(new Interceptor(real));
        return all_.back();
    }

    // The newest one through which the game still holds a reference: the
    // newest whose object nothing but the game's own Release can destroy.
    // Null when there is none.
    Interceptor* newestHeld() const {
        for (auto interceptor = all_.rbegin(); interceptor != all_.rend(); ++interceptor)
            if ((*interceptor)->held()) return *interceptor;
        return nullptr;
    }

private:
    std::vector<Interceptor*> all_;
};

}  // namespace d3d8water

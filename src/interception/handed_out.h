// The interceptors handed to the game, oldest first.
//
// None is ever freed: the game may call one at any time, also after its last
// Release (each stays reachable here, so that leak checkers see it as held,
// not lost). Each interceptor carries its own object; a device interceptor
// also counts the references the game holds through it. A game may create and
// use devices from several threads: the list is read and grown under the
// library's lock.
#pragma once

#include <utility>
#include <vector>

#include "interception/serialized_call.h"

namespace d3d8water {

template <class Interceptor> class HandedOut {
public:
    template <class... Arguments> Interceptor* handOut(Arguments&&... arguments) {
        SerializedCall serialized(true);
        all_.push_back(new Interceptor(std::forward<Arguments>(arguments)...));
        return all_.back();
    }

    // The newest one through which the game still holds a reference: the
    // newest whose object nothing but the game's own Release can destroy.
    // Null when there is none.
    Interceptor* newestHeldByGame() const {
        SerializedCall serialized(true);
        for (auto interceptor = all_.rbegin(); interceptor != all_.rend(); ++interceptor)
            if ((*interceptor)->gameHolds()) return *interceptor;
        return nullptr;
    }

private:
    std::vector<Interceptor*> all_;
};

}  // namespace d3d8water

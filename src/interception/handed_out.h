// The objects handed to the game: the interceptors, which live until the
// process ends, and the lives of the system objects behind them.
//
// An interceptor counts the references the game holds through it. Its AddRef
// and Release act on its own system object; every other method acts on the
// newest object of its kind that the game still holds. An object is forgotten
// once a Release through its interceptor reports it destroyed.
#pragma once

#include <algorithm>
#include <vector>

#include "water/effect_state.h"

namespace d3d8water {

// A new interceptor. The game may call it at any time, and it owns nothing that
// would need freeing; each is kept reachable here, so that leak checkers see it
// as held, not lost.
template <class Interceptor> Interceptor* handOut() {
    static auto* handedOut = new std::vector<Interceptor*>;
    Interceptor* interceptor = new Interceptor();
    handedOut->push_back(interceptor);
    return interceptor;
}

template <class Interface> using HandedOutList = std::vector<HandedOut<Interface>>;

// The object the other methods act on: the newest one the game holds a
// reference on through its interceptor; failing that, the newest one not yet
// destroyed (an object the game let go of lives on while something of the
// game's keeps it, and the game may still call it, as it could without the
// library); null when there is none.
template <class Interface> Interface* newestHandedOut(const HandedOutList<Interface>& records) {
    auto held = std::find_if(records.rbegin(), records.rend(),
                             [](const HandedOut<Interface>& record) { return record.gameReferences > 0; });
    if (held != records.rend()) return held->real;
    return records.empty() ? nullptr : records.back().real;
}

template <class Interface>
typename HandedOutList<Interface>::iterator recordOf(HandedOutList<Interface>& records, const Interface* interceptor) {
    return std::find_if(records.begin(), records.end(),
                        [&](const HandedOut<Interface>& record) { return record.interceptor == interceptor; });
}

// A new object handed out through `interceptor` with the game's one reference;
// `newest` (the field the other methods read) is set to it.
template <class Interface>
void recordHandedOut(HandedOutList<Interface>& records, const Interface* interceptor, Interface* real,
                     Interface*& newest) {
    records.push_back(HandedOut<Interface>{interceptor, real, 1});
    newest = newestHandedOut(records);
}

// The interceptor's AddRef: the system object's new count; 0, without a call,
// once a Release through it has destroyed the object.
template <class Interface>
ULONG addGameReference(HandedOutList<Interface>& records, const Interface* interceptor, Interface*& newest) {
    auto record = recordOf(records, interceptor);
    if (record == records.end()) return 0;
    ++record->gameReferences;
    ULONG count = record->real->AddRef();
    newest = newestHandedOut(records);
    return count;
}

// The interceptor's Release. Before the game's last reference goes, `lastOne`
// runs with the system object (the library gives back what it holds of it
// there, so that this Release destroys it when it would without the library).
template <class Interface, class LastOne>
ULONG releaseGameReference(HandedOutList<Interface>& records, const Interface* interceptor, Interface*& newest,
                           LastOne lastOne) {
    auto record = recordOf(records, interceptor);
    if (record == records.end()) return 0;
    Interface* real = record->real;
    // A Release beyond the references the game took still reaches the object,
    // as it would without the library.
    if (record->gameReferences > 0) --record->gameReferences;
    if (record->gameReferences == 0) lastOne(real);
    ULONG count = real->Release();
    if (count == 0) records.erase(record);
    newest = newestHandedOut(records);
    return count;
}

}  // namespace d3d8water

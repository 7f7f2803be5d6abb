/*
 * Counts the game's references per object, keyed by the object that carries the count, so
 * references through objects sharing one count add up; a pointer the runtime does not know throws
 * a Fault.
 */
#include "chaos_ledger.h"

#include <cstdio>

namespace chaos {

const fake::FakeObject* Ledger::objectOf(const void* pointer) const {
    const fake::FakeObject* object = runtime_.objectAt(pointer);
    if (!object) throw Fault{"game", "the game was handed " + runtime_.nameOf(pointer) + ", not a runtime object"};
    return &object->counted();
}

void Ledger::took(const void* pointer, bool madeByGame) {
    const fake::FakeObject* object = objectOf(pointer);
    ++held_[object];
    if (madeByGame) made_.insert(object);
}

void Ledger::gave(const void* pointer) { --held_[objectOf(pointer)]; }

int Ledger::held(const fake::FakeObject* object) const {
    auto found = held_.find(object);
    // An object never taken counts 0.
    return found == held_.end() ? 0 : found->second;
}

std::string hex(std::uint32_t value) {
    char text[16];
    // Always eight zero-padded hex digits, which fit the buffer.
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace chaos

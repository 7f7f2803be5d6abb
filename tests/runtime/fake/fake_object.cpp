/*
 * Implements the non-template half of FakeObject: reference counting and the bridge from dispatch
 * to the runtime's log, scripts, names and violations. Counting always goes through owner(), so a
 * texture level and its texture move one shared count.
 */
#include "fake/fake_object.h"

#include "fake/fake_runtime.h"

namespace fake {

FakeObject::FakeObject(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

d3d8::ULONG FakeObject::retain() {
    // A dead object is reported, yet the count still rises.
    if (!alive()) runtime_.violation(name_ + ": reference taken on a released object");
    FakeObject& counted = owner();
    ++counted.refs_;
    counted.onCountChanged();
    return counted.refs_;
}

d3d8::ULONG FakeObject::releaseReference() {
    FakeObject& counted = owner();
    // At zero the count is left unchanged and the misuse reported, so it never wraps below zero.
    if (counted.refs_ == 0) {
        runtime_.violation(name_ + ": released more often than referenced");
        return 0;
    }
    // onDeath runs before onCountChanged, so the count hook already sees the object dead.
    if (--counted.refs_ == 0) counted.onDeath();
    counted.onCountChanged();
    return counted.refs_;
}

bool FakeObject::beginCall(const char* method, const std::string& arguments) {
    std::string line = name_ + "." + method + "(" + arguments + ")";
    // Logged before the liveness check, so calls on released objects still show in the log;
    // dispatch takes the newest entry as this call's.
    runtime_.log.add(line);
    if (!alive()) {
        runtime_.violation("call on a released object: " + line);
        return false;
    }
    return true;
}

std::recursive_mutex& FakeObject::callLock() const { return runtime_.calls(); }

std::size_t FakeObject::logSize() const { return runtime_.log.size(); }

void FakeObject::noteResult(std::size_t entry, std::int64_t result) const { runtime_.log.noteResult(entry, result); }

bool FakeObject::scripted(const char* method, std::int64_t& result) {
    return runtime_.scripts.take(name_, method, result);
}

std::string FakeObject::formatPointer(const void* pointer) const { return runtime_.nameOf(pointer); }

bool FakeObject::checkArgument(const void* pointer, const char* what) const {
    const FakeObject* object = runtime_.objectAt(pointer);
    // Pointers the runtime does not know as fake objects pass unchecked.
    if (object && !object->alive()) {
        runtime_.violation(std::string("released object passed as ") + what + ": " + object->name());
        return false;
    }
    return true;
}

}  // namespace fake

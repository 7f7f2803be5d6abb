/*
 * Implements the runtime's object registry and its hook into the platform. While a Runtime lives,
 * the platform's Direct3D creation makes FakeDirect3D objects; every object made goes through
 * adopt, which indexes it by COM pointer so that log formatting and argument checks can find it.
 */
#include "fake/fake_runtime.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/os_native.h"

namespace fake {

Runtime::Runtime() {
    // The hook captures this runtime, so only one Runtime should live at a time.
    os::native::doubles().createDirect3D = [this](UINT sdkVersion) -> IDirect3D8* {
        std::lock_guard<std::recursive_mutex> serialized(calls_);
        if (refuseDirect3D) return nullptr;
        return make<FakeDirect3D>(nextName("d3d"), sdkVersion);
    };
}

// Cleared so that a later creation cannot call into a destroyed runtime.
Runtime::~Runtime() { os::native::doubles().createDirect3D = nullptr; }

void Runtime::adopt(std::unique_ptr<FakeObject> object) {
    std::lock_guard<std::recursive_mutex> serialized(calls_);
    FakeObject* raw = object.get();
    // Indexed by the pointer the library sees, not by the FakeObject address, since the two can
    // differ.
    byAddress_[raw->comPointer()] = raw;
    if (auto* d3d = dynamic_cast<FakeDirect3D*>(raw)) newestDirect3D_ = d3d;
    if (auto* device = dynamic_cast<FakeDevice*>(raw)) newestDevice_ = device;
    objects_.push_back(std::move(object));
}

// Each kind has its own counter, starting at 1.
std::string Runtime::nextName(const std::string& kind) { return kind + std::to_string(++counters_[kind]); }

std::string Runtime::nameOf(const void* address) const {
    if (!address) return "null";
    if (auto object = byAddress_.find(address); object != byAddress_.end()) return object->second->name();
    if (auto named = names_.find(address); named != names_.end()) return named->second;
    char buffer[32];
    // An unnamed address prints as hex, which can differ from run to run.
    std::snprintf(buffer, sizeof buffer, "%p", address);
    return buffer;
}

FakeObject* Runtime::objectAt(const void* address) const {
    auto found = byAddress_.find(address);
    return found == byAddress_.end() ? nullptr : found->second;
}

std::vector<const FakeObject*> Runtime::objects() const {
    std::vector<const FakeObject*> all;
    for (const auto& object : objects_) all.push_back(object.get());
    return all;
}

void Runtime::violation(const std::string& message) {
    violations_.push_back(message);
    // A non-fatal failure: the test goes on and the message stays in violations().
    ADD_FAILURE() << "fake runtime: " << message;
}

}  // namespace fake

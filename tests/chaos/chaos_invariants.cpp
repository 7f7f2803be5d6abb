/*
 * Checks, after each game call, that every reference count in the runtime is explained by the
 * game, the runtime itself and the effect's queued or kept objects, and that the effect's stored
 * pointers and device still fit. afterCall runs the checks in a fixed order and atEnd adds the
 * stricter end-of-run rules. checkReferences must come first: it adds newly made objects to
 * watched_ and drops dead ones, and the later checks walk only watched_. A library's share is
 * derived as total count minus the ledger's and the runtime's shares. Each broken rule throws a
 * Fault and stops the checks.
 */
#include "chaos_invariants.h"

#include <algorithm>

#include "chaos_effect.h"

namespace chaos {

namespace {

std::string named(const fake::FakeObject& object) { return object.name(); }

// The fake device at the address the effect is on; the dynamic_cast yields null when nothing there
// is a device.
fake::FakeDevice* realDevice(const fake::Runtime& runtime) {
    return dynamic_cast<fake::FakeDevice*>(runtime.objectAt(effectDevice()));
}

// References the queued water draws hold on `object`: one per entry that names it.
long queuedReferences(const fake::FakeObject& object) {
    const void* pointer = object.comPointer();
    long references = 0;
    for (int i = 0; i < queuedDraws(); ++i) {
        const d3d8water::DeferredWaterDraw& entry = effectStorage().deferredDraws[i];
        // The comparisons add as 0 or 1, so an entry naming the object as both its vertex and
        // index buffer counts 2.
        references += (entry.vertexBuffer == pointer) + (entry.indexBuffer == pointer);
    }
    return references;
}

bool isNormalMap(const fake::FakeObject& object) {
    const void* pointer = object.comPointer();
    // True if any normal map slot holds this object's COM pointer.
    return std::any_of(std::begin(effectStorage().normalMaps), std::end(effectStorage().normalMaps),
                       [&](const d3d8::IDirect3DTexture8* frame) { return frame == pointer; });
}

}  // namespace

// A device is held by its resources, a device child by its device, and a Direct3D object once per
// live device whose parent it is; anything else counts 0.
long Invariants::runtimeHeld(const fake::FakeObject& object) const {
    if (auto* device = dynamic_cast<const fake::FakeDevice*>(&object)) return device->heldByResources();
    if (auto* child = dynamic_cast<const fake::DeviceChild*>(&object)) return child->device()->heldOn(object);
    if (dynamic_cast<const fake::FakeDirect3D*>(&object)) {
        long devices = 0;
        for (const fake::FakeObject* other : runtime_.objects()) {
            auto* device = dynamic_cast<const fake::FakeDevice*>(other);
            if (device && device->alive() && device->parent() == &object) ++devices;
        }
        return devices;
    }
    return 0;
}

long Invariants::libraryHeld(const fake::FakeObject& object) const {
    // For example, 5 references with 2 held by the game and 1 by the runtime leaves 2 for the
    // library; a negative result means a reference was given back too often.
    return static_cast<long>(object.references()) - ledger_.held(&object) - runtimeHeld(object);
}

void Invariants::checkViolations() {
    const auto& violations = runtime_.violations();
    // Any violation beyond those already seen fails the call, reporting the first new one.
    if (violations.size() > violationsSeen_) throw Fault{"runtime misuse", violations[violationsSeen_]};
}

void Invariants::checkReferences() {
    std::vector<const fake::FakeObject*> all = runtime_.objects();
    // objectsSeen_ resumes where the last call stopped, so each runtime object is looked at once;
    // only objects that are their own counted() are watched, so a shared count is checked once.
    for (; objectsSeen_ < all.size(); ++objectsSeen_)
        if (&all[objectsSeen_]->counted() == all[objectsSeen_]) watched_.push_back(all[objectsSeen_]);
    std::vector<const fake::FakeObject*> stillAlive;
    for (const fake::FakeObject* object : watched_) {
        // A dead object leaves watched_ here, but only if the game no longer believes it holds it.
        if (!object->alive()) {
            if (ledger_.held(object) > 0)
                throw Fault{"given back twice", named(*object) + " was released while the game still held " +
                                                     std::to_string(ledger_.held(object)) + " reference(s)"};
            continue;
        }
        const long library = libraryHeld(*object);
        if (library < 0)
            throw Fault{"given back twice", named(*object) + " has " + std::to_string(-library) +
                                                " reference(s) fewer than the game and the runtime hold"};
        // Of the game's own objects the library holds what its queued draws hold, nothing more.
        if (ledger_.madeByGame(object) && !dynamic_cast<const fake::FakeDevice*>(object) &&
            !dynamic_cast<const fake::FakeDirect3D*>(object) && library != queuedReferences(*object))
            throw Fault{"kept", named(*object) + " of the game: the library holds " + std::to_string(library) +
                                    " reference(s), its queued draws " +
                                    std::to_string(queuedReferences(*object))};
        stillAlive.push_back(object);
    }
    // Only the survivors are kept, so each later check and call skips objects already dead.
    watched_ = std::move(stillAlive);
}

// Everything the library will use again must be alive.
void Invariants::checkEffectObjects() const {
    const d3d8water::Effect& s = effectStorage();
    // A null pointer is allowed; any other must be a runtime object that is still alive.
    auto mustLive = [&](const void* pointer, const char* what) {
        if (!pointer) return;
        const fake::FakeObject* object = runtime_.objectAt(pointer);
        if (!object) throw Fault{"stale pointer", std::string(what) + " is not a runtime object"};
        if (!object->alive()) throw Fault{"stale pointer", std::string(what) + " holds released " + named(*object)};
    };
    // The reflection targets and shaders are needed only while the effect draws; otherwise they
    // count as given back.
    if (effectDraws()) {
        mustLive(s.reflectionTexture, "reflectionTexture");
        mustLive(s.reflectionSurface, "reflectionSurface");
        mustLive(s.reflectionDepthSurface, "reflectionDepthSurface");
        const fake::FakeDevice* device = realDevice(runtime_);
        for (d3d8::DWORD handle : {d3d8::DWORD{s.waterPixelShader}, d3d8::DWORD{s.nightPixelShader},
                                   d3d8::DWORD{s.brightPixelShader}, d3d8::DWORD{s.sunsetPixelShader},
                                   d3d8::DWORD{s.waterVertexShader}}) {
            // Handle 0 means no shader; any other must be in the device's shader table and not
            // deleted.
            auto shader = device->shaders().find(handle);
            if (handle != 0 && (shader == device->shaders().end() || shader->second.deleted))
                throw Fault{"stale pointer", "a shader field holds " + std::to_string(handle) +
                                                 ", not a live shader of " + named(*device)};
        }
    }
    for (const d3d8::IDirect3DTexture8* frame : s.normalMaps) mustLive(frame, "normalMaps");
    // The count is checked against the capacity before the entries are read by index.
    if (queuedDraws() < 0 || queuedDraws() > d3d8water::deferredDrawCapacity)
        throw Fault{"queue", "deferredDrawCount is " + std::to_string(queuedDraws())};
    for (int i = 0; i < queuedDraws(); ++i) {
        mustLive(s.deferredDraws[i].vertexBuffer, "a queued vertex buffer");
        mustLive(s.deferredDraws[i].indexBuffer, "a queued index buffer");
    }
}

// While the effect's objects count as given back, none of its default-pool
// objects may be alive (the game's Reset would be refused) and no shader left.
void Invariants::checkGivenBack() const {
    const fake::FakeDevice* device = realDevice(runtime_);
    // Nothing to check while the effect draws or when it is on no device.
    if (effectDraws() || !device) return;
    if (device->liveShaders() != 0)
        throw Fault{"not given back", named(*device) + " still has " + std::to_string(device->liveShaders()) +
                                          " shader(s) of the effect"};
    for (const fake::FakeObject* object : watched_) {
        auto* child = dynamic_cast<const fake::DeviceChild*>(object);
        auto* surface = dynamic_cast<const fake::FakeSurface*>(object);
        // Skipped: non-children, objects of another device, managed or system-memory ones, dead
        // ones, the game's own, and implicit surfaces; whatever remains belongs to the effect and
        // fails.
        if (!child || child->device() != device || child->pool() != d3d8::D3DPOOL_DEFAULT || !object->alive() ||
            ledger_.madeByGame(object) || (surface && surface->implicit))
            continue;
        throw Fault{"not given back", named(*object) + " of the effect is still alive (" +
                                          std::to_string(object->references()) +
                                          " reference(s)) while the effect's objects count as given back"};
    }
}

// Leaving a device gives back all the library held there: on any other device
// than the effect's it holds nothing.
void Invariants::checkLeftDevices() const {
    const void* effectOn = effectDevice();
    for (const fake::FakeObject* object : watched_) {
        auto* child = dynamic_cast<const fake::DeviceChild*>(object);
        if (!child || child->device()->comPointer() == effectOn) continue;
        // Any nonzero share on a device the effect has left, positive or negative, fails.
        if (long library = libraryHeld(*object); library != 0)
            throw Fault{"not given back", named(*object) + " of " + named(*child->device()) +
                                              ", a device the effect is not on: the library holds " +
                                              std::to_string(library) + " reference(s)"};
    }
}

// The effect is on one device at a time, the newest the game holds, or on none
// (between the game's last reference on that device and an older device's
// next frame); the held marker says the same.
void Invariants::checkEffectDevice(const void* newestDevice) const {
    const void* device = effectDevice();
    // The effect may be on no device, but if it is on one, it must be the newest the game holds.
    if (device && device != newestDevice)
        throw Fault{"effect device", "the effect is on " + runtime_.nameOf(device) + ", the newest device the game holds is " +
                                         runtime_.nameOf(newestDevice)};
    // When the interceptor's slot is set, it must point at the effect's own storage.
    if (d3d8water::Effect** place = d3d8water::effectLife.place; place && *place != &effectStorage())
        throw Fault{"effect device", "the interceptor of the effect's device does not point to it"};
    if (!device)
        for (const d3d8::IDirect3DTexture8* frame : effectStorage().normalMaps)
            if (frame) throw Fault{"effect device", "a normal map is held while the effect is on no device"};
}

void Invariants::afterCall(const void* newestDevice) {
    // Order matters: checkReferences refreshes watched_ before checkGivenBack and checkLeftDevices
    // read it.
    checkViolations();
    checkReferences();
    checkEffectObjects();
    checkGivenBack();
    checkLeftDevices();
    checkEffectDevice(newestDevice);
}

void Invariants::atEnd(const void* newestDevice) {
    afterCall(newestDevice);
    for (const fake::FakeObject* object : watched_) {
        // After the last loss cycle the library keeps exactly one reference on each normal map and
        // none on anything else.
        long expected = isNormalMap(*object) ? 1 : 0;
        if (long library = libraryHeld(*object); library != expected)
            throw Fault{"kept", named(*object) + ": the library still holds " + std::to_string(library) +
                                    " reference(s) after the last loss cycle (expected " +
                                    std::to_string(expected) + ")"};
        auto* device = dynamic_cast<const fake::FakeDevice*>(object);
        if (device && device->liveShaders() != 0)
            throw Fault{"kept", named(*device) + " still has " + std::to_string(device->liveShaders()) + " shader(s)"};
    }
}

}  // namespace chaos

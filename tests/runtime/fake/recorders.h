// One recorder class template per interface: the generated runtime
// (generated_objects.h) with FakeObject's calls, so that every method records
// its call and answers through FakeObject::dispatch. A fake class derives from
// its recorder (through Counted) and gives behaviour to a method by defining
// `impl_<Method>` with the same parameters; the others keep the default (fill
// the out-parameters, succeed).
#pragma once

#include "fake/fake_object.h"
#include "generated_objects.h"

#define FAKE_RECORDER(interface, base, own, all) \
    template <class Derived> using interface##Recorder = generated::interface##Generated<FakeObject, Derived>;

namespace fake {
using namespace d3d8;
D3D8_INTERFACES(FAKE_RECORDER)
}  // namespace fake

#undef FAKE_RECORDER

// The runtimes that stand in for the system's Direct3D 8, generated from the
// method tables (platform/d3d8/interfaces.h): one class template per interface,
//
//   template <class Calls, class Derived> class IDirect3DDevice8Generated;
//
// whose every method hands its call to Calls::dispatch<Result>(name, impl,
// arguments...), `impl` running Derived::impl_<Method>. A runtime's class
// derives from its template and gives a method behaviour by defining
// `impl_<Method>` with the same parameters; the other methods answer with
// Calls::defaultResult<Result>(arguments...). `Calls` says what a runtime does
// with every call: the recording fake of the unit and chaos tests logs, checks
// and scripts it (fake/fake_object.h), the benchmarks' null runtime only runs
// `impl`, which the compiler then inlines whole (null/null_runtime.h).
#pragma once

#include "platform/d3d8_api.h"

#define GENERATED_METHOD(result, name, ...)                                                    \
    result D3D8_CALL name(D3D8_PARAMS(__VA_ARGS__)) override {                                 \
        return this->template dispatch<result>(                                                \
            #name, [&]() -> result { return static_cast<Derived*>(this)->impl_##name(D3D8_ARGS(__VA_ARGS__)); } \
            D3D8_COMMA_ARGS(__VA_ARGS__));                                                     \
    }                                                                                          \
    result impl_##name(D3D8_PARAMS(__VA_ARGS__)) {                                             \
        return this->template defaultResult<result>(D3D8_ARGS(__VA_ARGS__));                   \
    }

#define GENERATED_DECLARE(interface, base, own, all)                                           \
    template <class Calls, class Derived>                                                      \
    class interface##Generated : public d3d8::interface, public Calls {                        \
    public:                                                                                    \
        using Interface = d3d8::interface;                                                     \
        using Calls::Calls;                                                                    \
        all(GENERATED_METHOD)                                                                  \
    };

namespace generated {
using namespace d3d8;
D3D8_INTERFACES(GENERATED_DECLARE)
}  // namespace generated

#undef GENERATED_DECLARE
#undef GENERATED_METHOD

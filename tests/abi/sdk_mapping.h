// What the compile-time ABI checks share: a type spelled with the project's
// declarations mapped to the same type spelled with a platform header's
// (Sdk<T>; each check specialises it for the named types it compares), and the
// C view of a COM method as the platform's headers declare it (CFunction).
// Included before any platform header, so that the checks can capture the
// project's signatures while its type names still mean its own types.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/d3d8/preprocessor.h"

// A signature: result first, then the parameters.
template <class... T> struct TypeList {};

template <class T> struct Sdk { using type = T; };
template <class T> using SdkT = typename Sdk<T>::type;
template <class T> struct Sdk<T*> { using type = SdkT<T>*; };
template <class T> struct Sdk<const T> { using type = const SdkT<T>; };
template <class T> struct Sdk<T&> { using type = SdkT<T>&; };
template <class T, std::size_t N> struct Sdk<T[N]> { using type = SdkT<T>[N]; };
template <class T, std::size_t N> struct Sdk<const T[N]> { using type = const SdkT<T>[N]; };

template <class A, class B> constexpr bool sameLayout() {
    return sizeof(A) == sizeof(B) && alignof(A) == alignof(B);
}

// The platform's C view of an interface is a table of function pointers
// taking the object first; COM's calling convention is the project's D3D8_CALL.
template <class This, class Signature> struct CFunction;
template <class This, class Result, class... Params>
struct CFunction<This, TypeList<Result, Params...>> {
    using type = SdkT<Result>(D3D8_CALL*)(This*, SdkT<Params>...);
};

// A free function of the signature, as a pointer.
template <class Signature> struct FunctionPointer;
template <class Result, class... Params>
struct FunctionPointer<TypeList<Result, Params...>> {
    using type = SdkT<Result>(D3D8_CALL*)(SdkT<Params>...);
};

// The project's signatures of an interface, captured as TypeLists into a
// namespace <name>_methods, one alias per method:
// I(interface, base, own methods, all methods), as the interface tables give it.
#define ABI_CAPTURE_SIGNATURE(result, name, ...) using name = TypeList<result D3D8_COMMA_TYPES(__VA_ARGS__)>;
#define ABI_CAPTURE_INTERFACE(name, base, own, all) namespace name##_methods { all(ABI_CAPTURE_SIGNATURE) }

// Every captured method must sit at the same slot of the platform's C view
// (::<name>Vtbl) with the same signature, and the tables must be equally long.
// ABI_SIGNATURES names the namespace the signatures were captured into.
#define ABI_SLOT_ENUMERATOR(result, name, ...) slot_##name,
#define ABI_CHECK_METHOD(result, name, ...)                                                 \
    static_assert(offsetof(Vtbl, name) == slot_##name * sizeof(void*), "slot of " #name);   \
    static_assert(std::is_same_v<decltype(Vtbl::name),                                      \
                                 typename CFunction<Theirs, Signatures::name>::type>,       \
                  "signature of " #name);
#define ABI_CHECK_INTERFACE(name, base, own, all)                                          \
    namespace check_##name {                                                                \
    namespace Signatures = ABI_SIGNATURES::name##_methods;                                  \
    using Theirs = ::name;                                                                  \
    using Vtbl = ::name##Vtbl;                                                              \
    enum Slot { all(ABI_SLOT_ENUMERATOR) slotCount };                                       \
    static_assert(sizeof(Vtbl) == slotCount * sizeof(void*), "method count of " #name);     \
    all(ABI_CHECK_METHOD)                                                                   \
    }

// Compile-time proof that the project's D3DX 8 declarations (d3dx8_api.h, from
// which the implementation is made) have the ABI of the header that client
// engines compile against (include/d3dx8core.h): the buffer interface slot by
// slot, the exported functions' signatures and calling convention, the flags.
// Any difference is a compile error.
//
// The project's declarations come first, captured before the platform's
// headers define their names as macros.
#include "d3dx8_api.h"

#include <type_traits>

#include "sdk_mapping.h"

constexpr auto ours_D3DXASM_DEBUG = d3dx8::D3DXASM_DEBUG;
constexpr auto ours_D3DXASM_SKIPVALIDATION = d3dx8::D3DXASM_SKIPVALIDATION;

namespace d3dx8::signatures {
ABI_CAPTURE_INTERFACE(ID3DXBuffer, IUnknown, D3DX8_BUFFER_METHODS, D3DX8_BUFFER_ALL_METHODS)
namespace functions {
D3DX8_FUNCTIONS(ABI_CAPTURE_SIGNATURE)
}  // namespace functions
}  // namespace d3dx8::signatures

#define CINTERFACE
#include "d3dx8core.h"

template <> struct Sdk<d3d8::GUID> { using type = ::GUID; };
template <> struct Sdk<d3dx8::ID3DXBuffer> { using type = ::ID3DXBuffer; };

namespace {

static_assert(std::is_same_v<d3dx8::DWORD, ::DWORD>);
static_assert(std::is_same_v<d3dx8::HRESULT, ::HRESULT>);

#define ABI_SIGNATURES d3dx8::signatures
ABI_CHECK_INTERFACE(ID3DXBuffer, IUnknown, D3DX8_BUFFER_METHODS, D3DX8_BUFFER_ALL_METHODS)

#define CHECK_FUNCTION(result, name, ...)                                                       \
    static_assert(std::is_same_v<decltype(&::name),                                             \
                                 FunctionPointer<d3dx8::signatures::functions::name>::type>,    \
                  "signature of " #name);
D3DX8_FUNCTIONS(CHECK_FUNCTION)
#undef CHECK_FUNCTION

// The header's ANSI default.
static_assert(std::is_same_v<decltype(&::D3DXAssembleShaderFromFile), decltype(&::D3DXAssembleShaderFromFileA)>);

static_assert(ours_D3DXASM_DEBUG == D3DXASM_DEBUG);
static_assert(ours_D3DXASM_SKIPVALIDATION == D3DXASM_SKIPVALIDATION);

}  // namespace

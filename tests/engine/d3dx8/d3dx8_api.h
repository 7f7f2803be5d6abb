// The part of D3DX 8 that the project provides to client engines, declared
// from the documented ABI with the platform layer's types: the buffer
// interface, the assembly functions and their constants, each once as a table.
// The interface, the implementation's signatures and the compile-time check
// against the client header (abi_check.cpp) are made from these tables.
#pragma once

#include "platform/d3d8_api.h"

// ID3DXBuffer's own methods, after IUnknown's three: X(result, name, (type, parameter)...).
#define D3DX8_BUFFER_METHODS(X) \
    X(void*, GetBufferPointer) \
    X(DWORD, GetBufferSize)
#define D3DX8_BUFFER_ALL_METHODS(X) D3D8_IUNKNOWN_METHODS(X) D3DX8_BUFFER_METHODS(X)

// The exported functions: F(result, name, (type, parameter)...).
#define D3DX8_FUNCTIONS(F) \
    F(HRESULT, D3DXAssembleShader, (const void*, Source), (UINT, SourceLength), (DWORD, Flags), \
      (ID3DXBuffer**, Constants), (ID3DXBuffer**, Code), (ID3DXBuffer**, Errors)) \
    F(HRESULT, D3DXAssembleShaderFromFileA, (const char*, SourceFile), (DWORD, Flags), \
      (ID3DXBuffer**, Constants), (ID3DXBuffer**, Code), (ID3DXBuffer**, Errors))

// C(type, name, value); the first two are also in the client header.
#define D3DX8_CONSTANTS(C) \
    C(DWORD, D3DXASM_DEBUG, 1) \
    C(DWORD, D3DXASM_SKIPVALIDATION, 2) \
    C(HRESULT, D3DXERR_INVALIDDATA, 0x88760B59u) \
    C(HRESULT, E_POINTER, 0x80004003u)

namespace d3dx8 {

using d3d8::DWORD;
using d3d8::HRESULT;
using d3d8::REFIID;
using d3d8::UINT;
using d3d8::ULONG;

#define D3DX8_DECLARE_CONSTANT(type, name, value) inline constexpr type name = static_cast<type>(value);
D3DX8_CONSTANTS(D3DX8_DECLARE_CONSTANT)
#undef D3DX8_DECLARE_CONSTANT

// Every flag bit the functions accept.
inline constexpr DWORD kKnownFlags = D3DXASM_DEBUG | D3DXASM_SKIPVALIDATION;

inline constexpr d3d8::GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr d3d8::GUID IID_ID3DXBuffer{0x932E6A7E, 0xC68E, 0x45DD, {0xA7, 0xBF, 0x53, 0xD1, 0x9C, 0x86, 0xDB, 0x1F}};

#define D3DX8_DECLARE_METHOD(result, name, ...) virtual result D3D8_CALL name(D3D8_PARAMS(__VA_ARGS__)) = 0;
struct ID3DXBuffer : public d3d8::IUnknown {
    D3DX8_BUFFER_METHODS(D3DX8_DECLARE_METHOD)
};
#undef D3DX8_DECLARE_METHOD

}  // namespace d3dx8

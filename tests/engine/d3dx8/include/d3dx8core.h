// The part of D3DX 8's core API that a Direct3D 8 engine calls to assemble its
// shaders: the buffer object and the two assembly functions. Declared here from
// the documented ABI for client engines built against the toolchain's d3d8.h;
// the functions are the project's own (d3dx8_assembly, on its shader assembler).
#ifndef D3D8WATER_D3DX8CORE_H
#define D3D8WATER_D3DX8CORE_H

#include <windows.h>
#include <unknwn.h>

// Asks for debug information in the assembled code. Accepted; the project's
// assembler writes the same tokens with or without it.
#define D3DXASM_DEBUG 1
// Asks that the source not be checked against the shader's rules. Accepted and ignored.
#define D3DXASM_SKIPVALIDATION 2

typedef struct ID3DXBuffer ID3DXBuffer;
typedef ID3DXBuffer* LPD3DXBUFFER;

// A block of bytes handed to the caller with one reference: the code or the
// error text of an assembly. Vtable order: IUnknown, then the two getters.
#undef INTERFACE
#define INTERFACE ID3DXBuffer
DECLARE_INTERFACE_(ID3DXBuffer, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID iid, LPVOID* object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD_(LPVOID, GetBufferPointer)(THIS) PURE;
    STDMETHOD_(DWORD, GetBufferSize)(THIS) PURE;
};
#undef INTERFACE

#ifdef __cplusplus
extern "C" {
#endif

// Assembles vs.1.1 or ps.1.x source of SourceLength bytes (NULs that end it are
// not part of it). D3D_OK: *Code holds the shader's function tokens, and
// *Constants, when asked for, the declaration tokens of a vertex shader's def
// lines (D3DVSD_CONST(register, 1) and four values each, to go before the
// declaration's D3DVSD_END), an empty buffer when there are none; *Errors is
// null. Failure (D3DERR_INVALIDCALL for a null Source or Code or an unknown
// flag, D3DXERR_INVALIDDATA 0x88760B59 when the source does not assemble or its
// file cannot be read, E_OUTOFMEMORY): *Code and *Constants are null and
// *Errors holds NUL-terminated text, a line per diagnostic:
// "memory:LINE:COLUMN: error: ..." (the file's name instead of "memory" for
// the file function).
HRESULT WINAPI D3DXAssembleShader(LPCVOID Source, UINT SourceLength, DWORD Flags,
                                  LPD3DXBUFFER* Constants, LPD3DXBUFFER* Code,
                                  LPD3DXBUFFER* Errors);

// The same for the source held in the file SourceFile (a path in the ANSI code
// page); a file that is missing, not a plain file or over 64 MiB fails with
// "SourceFile: error: <why>".
HRESULT WINAPI D3DXAssembleShaderFromFileA(LPCSTR SourceFile, DWORD Flags,
                                           LPD3DXBUFFER* Constants, LPD3DXBUFFER* Code,
                                           LPD3DXBUFFER* Errors);

#ifdef __cplusplus
}
#endif

#ifndef UNICODE
#define D3DXAssembleShaderFromFile D3DXAssembleShaderFromFileA
#endif

#endif

// The exported D3DX 8 functions, for the implementation and the project's
// tests. A client engine includes include/d3dx8core.h instead; the two cannot
// meet in one translation unit (each declares the functions with its own types).
//
// Results: D3D_OK; D3DERR_INVALIDCALL for a null Source, SourceFile or Code,
// an empty SourceFile, or a flag other than D3DXASM_DEBUG and
// D3DXASM_SKIPVALIDATION; D3DXERR_INVALIDDATA when the source does not
// assemble or its file cannot be read; E_OUTOFMEMORY. Every out-pointer given
// is set first to null, and on failure stays so except Errors.
//  - Code: the shader function, 32-bit tokens.
//  - Constants (may be null): for a vertex shader the declaration tokens of its
//    def lines (per def a D3DVSD_CONST(register, 1) token and the four values,
//    to go before the D3DVSD_END of the declaration given to
//    CreateVertexShader); an empty buffer when the shader has none, and always
//    for a pixel shader, whose def stays in the function.
//  - Errors (may be null): only on failure, NUL-terminated text, one line per
//    diagnostic: "name:line:column: error: message", where name is the file as
//    given, or "memory" for D3DXAssembleShader; "name: error: message" for a
//    file that cannot be read or a bad argument. Its size counts the NUL.
// D3DXASM_DEBUG asks for debug information, which is not emitted: the tokens
// are the same either way. The assembler always checks the source against the
// rules of its version; D3DXASM_SKIPVALIDATION changes nothing.
// A source may end in NUL bytes (a length that counts the terminator); a NUL
// with text after it is an error at its position.
#pragma once

#include "d3dx8_api.h"

namespace d3dx8 {

extern "C" {
#define D3DX8_DECLARE_FUNCTION(result, name, ...) result D3D8_CALL name(D3D8_PARAMS(__VA_ARGS__));
D3DX8_FUNCTIONS(D3DX8_DECLARE_FUNCTION)
#undef D3DX8_DECLARE_FUNCTION
}

}  // namespace d3dx8

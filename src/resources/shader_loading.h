// Loading the effect's compiled shaders from files in the working directory.
#pragma once

#include "diagnostics/fatal_resource_error.h"
#include "water/held.h"

namespace d3d8water {

// Each reads the named file whole and creates a shader from it on `device`
// into `shader`. A file that does not open is a missing resource ("Can't load
// shader"), reported to the caller after the line naming the file; a shader
// the platform refuses, or a file whose token stream does not end inside it,
// writes "Error creating shader" and counts as loaded: the effect goes on
// without it.
MissingResource loadVertexShader(IDirect3DDevice8* device, const char* fileName, HeldVertexShader& shader);
MissingResource loadPixelShader(IDirect3DDevice8* device, const char* fileName, HeldPixelShader& shader);

}  // namespace d3d8water

// Loading the effect's compiled shaders from files in the working directory.
#pragma once

#include "water/held.h"

namespace d3d8water {

// Each reads the named file whole and creates a shader from it on the real
// device into `shader`. A file that does not open ends the process (box "Can't
// load shader"); a shader the platform refuses, or a file whose token stream
// does not end inside it, writes "Error creating shader" and loading goes on.
void loadVertexShader(const char* fileName, HeldVertexShader& shader);
void loadPixelShader(const char* fileName, HeldPixelShader& shader);

}  // namespace d3d8water

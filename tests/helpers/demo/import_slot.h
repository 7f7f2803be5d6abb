// The import-address-table slot through which a loaded module calls a function
// of another DLL, found by walking the module's import directory in memory.
#pragma once

#include <windows.h>

namespace demo {

// The slot of `module`'s import of `function` (by name) from `dll` (any case),
// or null if the module has no such import.
void** findImportSlot(HMODULE module, const char* dll, const char* function);

}  // namespace demo

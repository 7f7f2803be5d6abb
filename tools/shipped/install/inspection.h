// What a program's imports, and failing them its data, say about how it
// reaches Direct3D 8, and the properties of the file that patching it would
// change.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import_table.h"
#include "pe_image.h"
#include "runtime_name.h"

namespace pe {

enum class ImportState {
    importsRuntime,   // imports Direct3DCreate8 from d3d8.dll: patch can point it at the library
    pointsAtLibrary,  // imports Direct3DCreateF from d3d8water.dll (and no Direct3DCreate8)
    noImport,         // neither: it loads Direct3D at run time, or not at all
};

// For a program in the noImport state: how it asks for Direct3D 8 at run
// time, by the names of runtime_name.h. The import path always comes first.
enum class RuntimeLoad {
    notApplicable,  // the import state decides
    patchable,      // one Direct3DCreate8 name, no Direct3DCreateF, no import of d3d8.dll: patch can change it
    patched,        // one Direct3DCreateF name, no Direct3DCreate8, no import of d3d8.dll
    none,           // no way in (describeNoImport says why)
};

// One import of Direct3DCreate8: the DLL entry and the position in its tables.
struct RuntimeSlot {
    std::size_t dll = 0;
    std::size_t entry = 0;
};

struct Inspection {
    ImportState state = ImportState::noImport;
    std::vector<RuntimeSlot> runtimeSlots;
    bool runtimeImported = false;    // d3d8.dll is among the imported DLLs
    std::vector<std::string> otherRuntimeFunctions;  // what else comes from d3d8.dll ("#5" for an ordinal)
    bool runtimeNamesLost = false;   // d3d8.dll's imports were bound without a name table
    bool delayLoadsRuntime = false;
    bool namesRuntime = false;       // the bytes spell "d3d8.dll" (a run-time LoadLibrary)
    bool signedFile = false;         // a certificate table (Authenticode signature)
    bool bound = false;              // imports bound in advance
    bool checksumPresent = false;
    bool checksumHolds = false;
    // Read only in the noImport state.
    RuntimeLoad runtimeLoad = RuntimeLoad::notApplicable;
    RuntimeNames runtimeNames;
    bool exportsLibraryFunction = false;  // exports Direct3DCreateF: the library itself
};

Inspection inspect(const PeImage& image, const ImportTable& imports);

// Why a program in the noImport state has nothing to patch, in a few words
// (one line; for the run-time load, why it cannot be patched either).
std::string describeNoImport(const Inspection& found);

// True if the program points at the library, through its import or through
// its run-time name.
bool pointsAtLibrary(const Inspection& found);

}  // namespace pe

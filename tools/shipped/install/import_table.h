// The import directory of a PE image as the loader walks it: one entry per
// imported DLL, each with its name table (the values the loader resolves,
// in the order of the DLL's import address table).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pe_image.h"

namespace pe {

inline constexpr char runtimeDll[] = "d3d8.dll";
inline constexpr char runtimeFunction[] = "Direct3DCreate8";
inline constexpr char libraryDll[] = "d3d8water.dll";
inline constexpr char libraryFunction[] = "Direct3DCreateF";

struct ImportedDll {
    std::uint32_t descriptorRva = 0;
    ImportDescriptor descriptor;
    std::string name;
    // The name table's values (the IAT's where the DLL has no name table): an
    // ordinal with the top bit set, else the RVA of a hint/name entry.
    std::vector<std::uint64_t> thunks;

    // Bound in advance without a name table: what it imports is lost.
    bool namesLost() const { return descriptor.originalFirstThunk == 0 && descriptor.timeDateStamp != 0; }
    std::uint32_t nameTableRva() const {
        return descriptor.originalFirstThunk != 0 ? descriptor.originalFirstThunk : descriptor.firstThunk;
    }
};

struct ImportTable {
    std::vector<ImportedDll> dlls;
};

// Reads the import directory. Throws PeError (damaged) where it leaves the
// image or does not end within bounds.
ImportTable readImports(const PeImage& image);

// The function an import names: nullopt for an import by ordinal.
std::optional<std::string> importedName(const PeImage& image, std::uint64_t thunk);

// Windows compares DLL names without regard to case, and adds ".dll" to a
// name without an extension.
bool sameDllName(const std::string& imported, const char* dll);

// Names of the DLLs the image loads on first use (delay-load directory);
// empty where that directory cannot be read.
std::vector<std::string> delayLoadedDlls(const PeImage& image);

// [begin, end) in memory.
using RvaRange = std::pair<std::uint64_t, std::uint64_t>;

// What the loader reads of the import tables: the directory's entries, the
// DLL names, the name tables, the import address tables and the function names.
std::vector<RvaRange> importRanges(const PeImage& image, const ImportTable& imports);

// The same of the delay-load directory (read on first use); what can be read.
std::vector<RvaRange> delayImportRanges(const PeImage& image);

// True if the file's bytes spell `dll` anywhere (in ASCII or UTF-16), as a
// program that loads it at run time by name would hold it.
bool namesDll(Bytes bytes, const char* dll);

}  // namespace pe

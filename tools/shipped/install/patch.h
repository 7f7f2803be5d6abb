// Points a program's import of Direct3DCreate8 from d3d8.dll at
// Direct3DCreateF from d3d8water.dll, in memory. Every other import keeps
// coming from where it came from, and every other byte of the file stays as
// it was, except where the loader needs it changed: a bound import table is
// unbound, new import entries go into a section's padding or a new section,
// and a header checksum is brought up to date.
//
// A program without that import that loads Direct3D at run time by its one
// name Direct3DCreate8 (runtime_name.h) has that name changed to
// Direct3DCreateF instead: one byte, and the checksum. Putting the library in
// its folder as d3d8.dll is the caller's part (commands.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "checked_bytes.h"
#include "refusal.h"
#include "room.h"
#include "runtime_name.h"

namespace pe {

struct PatchOptions {
    bool force = false;  // patch a signed file, removing its signature
};

struct PatchReport {
    bool is64 = false;
    bool split = false;             // d3d8.dll keeps other imports: its entry was split in two or more
    bool unbound = false;           // imports bound in advance now resolve when the program starts
    bool signatureRemoved = false;
    bool checksumUpdated = false;
    Room room;                      // where the new import entries went (the import form)
    bool runtimeName = false;       // the run-time form: the name at `name` now reads Direct3DCreateF
    NameSite name;
};

// The patched file. Throws PeError for a file it cannot read, Refusal for one
// it will not change; `original` is never written.
std::vector<std::uint8_t> patchImage(Bytes original, const PatchOptions& options, PatchReport& report);

}  // namespace pe

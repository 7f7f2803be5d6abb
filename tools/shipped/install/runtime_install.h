// The folder side of the run-time form (patch.h): the library goes into the
// program's folder as d3d8.dll, so that the program's LoadLibrary("d3d8.dll")
// gets it. What is copied is the d3d8water.dll that the player has put beside
// the program, and a small record beside the copy, d3d8.dll.d3d8water-copied,
// holds the copy's SHA-256 digest: restore removes d3d8.dll only while its
// bytes are still those, so nothing a player put there is ever deleted. Several
// programs of one folder share the one copy; it goes with the last of them to
// be restored. A d3d8.dll already in the folder that is not the library (a
// wrapper) makes patch refuse: the library looks for the runtime in the
// program's folder first and would find itself there, so a wrapper renamed
// away would silently drop out of the chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace install {

inline constexpr char runtimeDllName[] = "d3d8.dll";
inline constexpr char recordName[] = "d3d8.dll.d3d8water-copied";

// The record's path for a program at `program`: in its folder.
std::string recordPath(const std::string& program);

// What the folder of the program at `program` holds under the name d3d8.dll
// (in any case: Wine finds it so on a Linux file system too).
struct FolderRuntime {
    bool exists = false;
    std::string path;            // where it is, or where the library would go
    bool recorded = false;       // the copy that patch made: its digest is the record's
    bool sameAsLibrary = false;  // the same bytes as the d3d8water.dll beside the program

    bool isLibrary() const { return recorded || sameAsLibrary; }
};

// Empty, or what failed (listing the folder, reading the file).
std::string findFolderRuntime(const std::string& program, FolderRuntime& found);

// What patch copies, and where.
struct RuntimePlan {
    std::string libraryPath;              // the d3d8water.dll beside the program
    std::vector<std::uint8_t> library;    // its bytes
    std::string target;                   // the d3d8.dll to create
    bool copy = false;                    // false: d3d8.dll is the library already, and stays
    bool recorded = false;                // (when not copied) it is the recorded copy of an earlier patch
};

// Checks the folder of `program` for the run-time form: the library to copy
// beside it (a DLL of the program's width exporting Direct3DCreateF) and no
// d3d8.dll of anyone else's. Empty, or why patch refuses (one line).
std::string planRuntimeInstall(const std::string& program, bool is64, RuntimePlan& plan);

// The record's text for a copy of `library` made for `program`.
std::string recordText(const std::string& program, const std::vector<std::uint8_t>& library);

// The other programs (.exe and .dll) of the folder of `program` that reach
// d3d8.dll, by name, with how: "Editor.exe (imports d3d8.dll)".
struct FolderNeighbours {
    std::vector<std::string> unpatched;  // import d3d8.dll, or ask it for Direct3DCreate8 at run time
    std::vector<std::string> patched;    // ask d3d8.dll for Direct3DCreateF at run time: they share the copy
};
FolderNeighbours folderNeighbours(const std::string& program);

// What restore does with the folder's d3d8.dll and the record.
struct RuntimeCleanup {
    std::string removePath;    // d3d8.dll to remove (still the recorded copy), or empty
    std::string record;        // the record to remove, or empty
    std::string keptNote;      // why a d3d8.dll stays, or empty
};

// `runtimeForm`: the program's original loads Direct3D at run time (else the
// folder's d3d8.dll is none of restore's business).
std::string planRuntimeCleanup(const std::string& program, bool runtimeForm, RuntimeCleanup& cleanup);

// One line on the folder's d3d8.dll for check: "d3d8.dll beside it is ...".
std::string describeFolderRuntime(const FolderRuntime& found);

// "the 32-bit build, dist/d3d8water.dll" or the 64-bit one.
std::string libraryBuild(bool is64);

}  // namespace install

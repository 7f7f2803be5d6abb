// The tool's three commands on a file, with what they print and the exit
// statuses of the usage text.
#pragma once

#include <ostream>
#include <string>

namespace install {

enum ExitStatus : int {
    statusDone = 0,                // patched, restored; check: imports Direct3DCreate8 from d3d8.dll
    statusFailed = 1,              // refused or failed; the files are left as they were
    statusUsage = 2,               // bad command line
    statusAlreadyPatched = 3,      // imports Direct3DCreateF from d3d8water.dll, or asks for it at run time, already
    statusNoImport = 4,            // no way in: no import of Direct3DCreate8 from d3d8.dll, and no one
                                   // Direct3DCreate8 name for a run-time load either
    statusNotWindowsProgram = 5,   // not a 32- or 64-bit Windows program for x86/x64
    statusRuntimeLoad = 6,         // check: loads Direct3D at run time by its one name Direct3DCreate8
};

inline constexpr char backupSuffix[] = ".d3d8water-original";

int patchCommand(const std::string& path, bool force, std::ostream& out, std::ostream& err);
int restoreCommand(const std::string& path, bool force, std::ostream& out, std::ostream& err);
int checkCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace install

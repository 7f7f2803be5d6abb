// The folders the library works in. A Direct3D 8 runtime is looked for as a
// game's own import of d3d8.dll would find it: in the folder of the process's
// executable, then the Windows system folder; the log file goes to the first
// of the executable's folder and the working directory that takes it. Each is
// a full path with its trailing separator, or empty if it cannot be had.
// Windows only; the library (os_win32.cpp) and the demo game use them.
#pragma once

#include <string>

namespace os::windows {

std::wstring programFolder();
std::wstring systemFolder();
std::wstring workingFolder();

}  // namespace os::windows

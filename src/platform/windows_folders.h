// The two folders a Direct3D 8 runtime is looked for in, as a game's own
// import of d3d8.dll would find it: the folder of the process's executable,
// then the Windows system folder. Each is a full path with its trailing
// separator, or empty if it cannot be had. Windows only; the library's runtime
// lookup (os_win32.cpp) and the demo game use them.
#pragma once

#include <string>

namespace os::windows {

std::wstring programFolder();
std::wstring systemFolder();

}  // namespace os::windows

// The millisecond clock that d3d8water.dll reads at each BeginScene to pick its
// normal-map frame, put under the demo's control so that a recorded animation
// shows each frame exactly once: the library's import-address-table slot for
// winmm.dll's timeGetTime is pointed at the demo's own clock. A liberty the
// demo takes as a test program; the library itself is not changed.
#pragma once

#include <windows.h>

#include <string>

namespace demo {

// Takes over the clock of the library, loaded as `moduleName` (d3d8water.dll,
// or d3d8.dll where a game loads it by that name). False and `error` set if no
// such module is loaded or it does not import timeGetTime.
bool takeLibraryClock(const char* moduleName, std::string& error);

// What the library's clock reads from now on.
void setLibraryClock(DWORD milliseconds);

}  // namespace demo

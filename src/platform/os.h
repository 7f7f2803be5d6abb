// The operating-system services the library uses, behind one seam: the Windows
// build calls the system, the native build calls test doubles (os_native.cpp).
#pragma once

#include <cstdint>

#include "platform/d3d8_api.h"

namespace os {

// Direct3DCreate8 of the runtime the game's own import of d3d8.dll would have
// found: the one in the game's folder (a wrapper a player keeps there), else
// the system's; each by full path, on first use, never the library itself.
// Null if it cannot be had.
d3d8::IDirect3D8* createRuntimeDirect3D(d3d8::UINT sdkVersion);

// The multimedia millisecond clock (timeGetTime): unsigned 32-bit, wrapping.
std::uint32_t milliseconds();

// MessageBoxA with no owner window and style 0.
void showMessageBox(const char* text, const char* caption);

// The library's one lock, recursive: what devices made with
// D3DCREATE_MULTITHREADED call, and the effect's moves between devices, take it.
void lockLibrary();
void unlockLibrary();

// The standard process exit: exit handlers run and buffered output is flushed.
[[noreturn]] void exitProcess(int status);

}  // namespace os

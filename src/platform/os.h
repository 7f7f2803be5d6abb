// The operating-system services the library uses, behind one seam: the Windows
// build calls the system, the native build calls test doubles (os_native.cpp).
#pragma once

#include <cstddef>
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

// True when the process's standard output takes what is written to it (a
// console, a pipe, a file); false for a game started without one (a windowed
// program has none) or whose handle refuses a write.
bool standardOutputUsable();

// How a line of a text file ends here: "\r\n" on Windows, as a text-mode
// standard output writes it and every editor there reads it; "\n" elsewhere.
const char* textLineEnd();

// The library's log file, "d3d8water.log", for a process without usable
// standard output: in the folder of the game's executable, or where that
// folder takes no file, in the working directory.
class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Starts the file afresh in the first folder that takes it, after keeping
    // the file of the previous run there as "d3d8water.log.1". False when no
    // folder does (the lines then go nowhere).
    bool open();
    // All of `size` bytes, straight to the file; false when it refuses them.
    bool write(const char* data, std::size_t size);

private:
    std::intptr_t handle_ = -1;
};

// The standard process exit: exit handlers run and buffered output is flushed.
[[noreturn]] void exitProcess(int status);

}  // namespace os

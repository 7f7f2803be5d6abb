// The Windows side of the operating-system seam.
//
// The project's Direct3D declarations come before <windows.h>, whose macros
// (E_FAIL and others) would otherwise rewrite them.
#include "platform/os.h"

#include <windows.h>

#include "platform/windows_folders.h"

#include <cstdlib>
#include <string>

namespace os {

namespace {
using Direct3DCreate8Function = d3d8::IDirect3D8*(WINAPI*)(UINT);

HMODULE libraryModule() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&libraryModule), &self);
    return self;
}

// Direct3DCreate8 of the d3d8.dll in `folder`, loaded by full path, if that
// module is a runtime: it exports the function and is not this library, by
// its own name or any other (a d3d8.dll that forwards Direct3DCreate8 here
// would call the library in a circle). A module passed over is freed, except
// the library itself: LoadLibrary gave it one more reference, which only
// keeps it loaded as its interceptors need anyway.
Direct3DCreate8Function runtimeIn(const std::wstring& folder, HMODULE self) {
    if (folder.empty()) return nullptr;
    const HMODULE module = LoadLibraryW((folder + L"d3d8.dll").c_str());
    if (!module || module == self) return nullptr;
    const FARPROC create = GetProcAddress(module, "Direct3DCreate8");
    HMODULE owner = nullptr;
    if (!create ||
        (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(create), &owner) &&
         owner == self)) {
        FreeLibrary(module);
        return nullptr;
    }
    return reinterpret_cast<Direct3DCreate8Function>(reinterpret_cast<void*>(create));
}

// The runtime the game's own import of d3d8.dll would have found: the one in
// the game's folder (where a player may keep a wrapper, a translation layer
// for instance) before the system's, each by full path so that the search
// order of the moment (current directory, PATH) plays no part. Found at the
// first Direct3DCreateF call, never while the loader lock is held in DllMain.
Direct3DCreate8Function runtimeDirect3DCreate8() {
    static const Direct3DCreate8Function function = []() -> Direct3DCreate8Function {
        const HMODULE self = libraryModule();
        if (Direct3DCreate8Function create = runtimeIn(windows::programFolder(), self)) return create;
        return runtimeIn(windows::systemFolder(), self);
    }();
    return function;
}
}  // namespace

d3d8::IDirect3D8* createRuntimeDirect3D(d3d8::UINT sdkVersion) {
    Direct3DCreate8Function create = runtimeDirect3DCreate8();
    return create ? create(sdkVersion) : nullptr;
}

std::uint32_t milliseconds() { return timeGetTime(); }

void showMessageBox(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, 0); }

namespace {
// Made at its first use and never destroyed: threads of the game may still
// call in while the process ends.
CRITICAL_SECTION& librarySection() {
    static CRITICAL_SECTION* section = [] {
        auto* made = new CRITICAL_SECTION;
        InitializeCriticalSection(made);
        return made;
    }();
    return *section;
}
}  // namespace

void lockLibrary() { EnterCriticalSection(&librarySection()); }
void unlockLibrary() { LeaveCriticalSection(&librarySection()); }

const char* textLineEnd() { return "\r\n"; }

bool standardOutputUsable() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
    // A handle left from a closed console or a closed descriptor refuses even
    // a write of nothing.
    DWORD written = 0;
    return WriteFile(output, "", 0, &written, nullptr) != 0;
}

LogFile::~LogFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool LogFile::open() {
    for (const std::wstring& folder : {windows::programFolder(), windows::workingFolder()}) {
        if (folder.empty()) continue;
        const std::wstring path = folder + L"d3d8water.log";
        // The previous run's file is kept; a folder that takes no file takes no log either.
        MoveFileExW(path.c_str(), (path + L".1").c_str(), MOVEFILE_REPLACE_EXISTING);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return true;
        }
    }
    return false;
}

bool LogFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

void exitProcess(int status) { std::exit(status); }

}  // namespace os

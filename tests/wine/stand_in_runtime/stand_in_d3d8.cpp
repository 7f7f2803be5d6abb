// A stand-in d3d8.dll for the Wine tests, playing a wrapper that a player
// keeps in the game's folder: its Direct3DCreate8 loads the system d3d8.dll
// by full path, forwards the call to it and says so on standard output, so a
// test can tell whose runtime the library used.
//
// Built a second time with STAND_IN_WITHOUT_CREATE: a d3d8.dll that lacks
// Direct3DCreate8 and says when it is loaded and unloaded, so a test can see
// the library load it, pass it over and free it.
#include <windows.h>

#include <d3d8.h>

#include <string>

namespace {

void say(const std::string& line) {
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

}  // namespace

#ifdef STAND_IN_WITHOUT_CREATE

extern "C" __declspec(dllexport) void WINAPI DebugSetMute() {}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) say("d3d8.dll without Direct3DCreate8: loaded");
    if (reason == DLL_PROCESS_DETACH) say("d3d8.dll without Direct3DCreate8: unloaded");
    return TRUE;
}

#else

extern "C" __declspec(dllexport) IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const HMODULE system = LoadLibraryA((std::string(folder, length) + "\\d3d8.dll").c_str());
    using Create = IDirect3D8*(WINAPI*)(UINT);
    const auto create = system ? reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(system, "Direct3DCreate8")))
                               : nullptr;
    IDirect3D8* direct3D = create ? create(sdkVersion) : nullptr;
    say("stand-in d3d8.dll: Direct3DCreate8(" + std::to_string(sdkVersion) + ") " +
        (direct3D ? "forwarded to the system runtime" : "failed"));
    return direct3D;
}

#endif

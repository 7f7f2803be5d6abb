/*
 * Loads the Direct3D object at run time. `control` chooses the folder, the DLL and the export
 * name; the DLL is loaded, the export is resolved, and it is called with D3D_SDK_VERSION.
 */
#include "direct3d_loader.h"

#include "platform/windows_folders.h"

namespace demo {

IDirect3D8* loadDirect3D(bool control, std::string& error) {
    using CreateFunction = IDirect3D8*(WINAPI*)(UINT);
    const wchar_t* library = control ? L"d3d8.dll" : L"d3d8water.dll";
    const char* name = control ? "d3d8.dll" : "d3d8water.dll";
    const char* function = control ? "Direct3DCreate8" : "Direct3DCreateF";
    // The library beside the program, as a game keeps it; the system's runtime for the control.
    const std::wstring folder = control ? os::windows::systemFolder() : os::windows::programFolder();
    HMODULE module = LoadLibraryW((folder + library).c_str());
    // Only the library falls back to the bare name and the usual search order. The control is
    // loaded from the system folder alone.
    if (!module && !control) module = LoadLibraryW(library);
    if (!module) {
        error = std::string("cannot load ") + name;
        return nullptr;
    }
    // Casting through void* turns the FARPROC into the creation function's type. The module is
    // never freed, so the object it returns stays usable.
    auto create = reinterpret_cast<CreateFunction>(reinterpret_cast<void*>(GetProcAddress(module, function)));
    if (!create) {
        error = std::string(name) + " has no " + function;
        return nullptr;
    }
    IDirect3D8* direct3D = create(D3D_SDK_VERSION);
    if (!direct3D) error = std::string(function) + " returned null";
    return direct3D;
}

}  // namespace demo

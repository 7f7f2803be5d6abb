// The demo as an unmodified game that loads Direct3D 8 at run time, as the
// Irrlicht engine's Direct3D 8 driver does: LoadLibrary("d3d8.dll") by name,
// the search order choosing the file (the program's folder first), then
// GetProcAddress(module, "Direct3DCreate8"). It imports nothing from d3d8.dll
// and names that function once; --control changes nothing. d3d8water-install
// points it at the library by that name and a d3d8.dll in its folder.
#include "direct3d_loader.h"

namespace demo {

IDirect3D8* loadDirect3D(bool, std::string& error) {
    using CreateFunction = IDirect3D8*(WINAPI*)(UINT);
    HMODULE module = LoadLibraryA("d3d8.dll");
    if (!module) {
        error = "cannot load d3d8.dll";
        return nullptr;
    }
    // The one place the program spells the name (messages below do not).
    auto create = reinterpret_cast<CreateFunction>(reinterpret_cast<void*>(GetProcAddress(module, "Direct3DCreate8")));
    if (!create) {
        error = "d3d8.dll does not export the function asked for";
        return nullptr;
    }
    IDirect3D8* direct3D = create(D3D_SDK_VERSION);
    if (!direct3D) error = "d3d8.dll returned no Direct3D object";
    return direct3D;
}

}  // namespace demo

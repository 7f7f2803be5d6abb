// The demo as an unmodified game: Direct3DCreate8 comes through the
// program's import table from d3d8.dll, as the loader resolves it, and
// --control changes nothing. d3d8water-install points that import at the
// library. Built twice: with DEMO_IMPORTS_MORE the program also takes
// DebugSetMute from d3d8.dll and calls it first, as a game that takes more
// than one function from the runtime would.
#include "direct3d_loader.h"

extern "C" {
IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion);
#ifdef DEMO_IMPORTS_MORE
void WINAPI DebugSetMute();
#endif
}

namespace demo {

IDirect3D8* loadDirect3D(bool, std::string& error) {
#ifdef DEMO_IMPORTS_MORE
    DebugSetMute();
#endif
    IDirect3D8* direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!direct3D) error = "Direct3DCreate8 returned null";
    return direct3D;
}

}  // namespace demo

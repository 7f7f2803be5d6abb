// The library's one export, called by the game instead of Direct3DCreate8.
#include "interception/direct3d_create.h"

#include "interception/direct3d_interceptor.h"
#include "interception/handed_out.h"
#include "platform/os.h"

namespace d3d8water {

IDirect3D8* createDirect3D(UINT sdkVersion) {
    static auto& handedOut = *new HandedOut<Direct3DInterceptor>();
    IDirect3D8* real = os::createRuntimeDirect3D(sdkVersion);
    // A refused SDK version gives the game what the system gives it: null.
    if (!real) return nullptr;
    return handedOut.handOut(real);
}

}  // namespace d3d8water

extern "C" d3d8::IDirect3D8* D3D8_CALL Direct3DCreateF(d3d8::UINT SDKVersion) {
    return d3d8water::createDirect3D(SDKVersion);
}

// The device methods the library replaces. AddRef and Release count the game's
// references; the nine the effect watches hand the call to the water or
// resources code while the effect is on this device, which records and
// decides, then passes it on unchanged; on any other device they only pass it on.
#include "interception/device_interceptor.h"

#include "interception/gone.h"
#include "resources/device_loss.h"
#include "resources/effect_return.h"
#include "resources/give_back.h"
#include "water/classification.h"
#include "water/draw_deferral.h"
#include "water/effect_state.h"
#include "water/frame_start.h"
#include "water/render_state.h"

namespace d3d8water {

HandedOut<DeviceInterceptor>& handedOutDevices() {
    static auto& devices = *new HandedOut<DeviceInterceptor>();
    return devices;
}

inline bool DeviceInterceptor::hasEffect() const { return real() == effectState.realDevice; }

ULONG DeviceInterceptor::AddRef() {
    ULONG count = real()->AddRef();
    // 0: the device went with an earlier Release through this interceptor.
    if (count != 0) ++gameReferences_;
    return count;
}

ULONG DeviceInterceptor::Release() {
    // The game's last reference through this interceptor: from now on another
    // path may destroy the device at any time, so the effect leaves it, giving
    // back all it holds there (this Release then destroys the device when it
    // would without the library). A Release beyond the game's references still
    // reaches the device, as it would without the library.
    if (gameReferences_ > 0 && --gameReferences_ == 0) deviceLetGo(real());
    ULONG count = real()->Release();
    if (count == 0) {
        real_ = goneDevice();
        gameReferences_ = 0;
    }
    return count;
}

HRESULT DeviceInterceptor::TestCooperativeLevel() { return testCooperativeLevel(real()); }

HRESULT DeviceInterceptor::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    return resetDevice(real(), pPresentationParameters);
}

HRESULT DeviceInterceptor::BeginScene() {
    // The effect left the device the game let go of last: it comes back to the
    // newest one the game still holds, at a frame of that device (effect_return.h).
    if (!effectState.realDevice && handedOutDevices().newestHeld() == this) returnEffectTo(real());
    if (!hasEffect()) return real()->BeginScene();
    return beginScene();
}

HRESULT DeviceInterceptor::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
    if (hasEffect()) recordTransform(State, pMatrix);
    return real()->SetTransform(State, pMatrix);
}

HRESULT DeviceInterceptor::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    if (!hasEffect()) return real()->SetRenderState(State, Value);
    return setRenderState(this, State, Value);
}

HRESULT DeviceInterceptor::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    if (hasEffect()) recordTexture(Stage, pTexture);
    return real()->SetTexture(Stage, pTexture);
}

HRESULT DeviceInterceptor::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex,
                                                UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) {
    if (drawPassesStraightOn(real()))
        return real()->DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount);
    return drawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount);
}

HRESULT DeviceInterceptor::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) {
    if (hasEffect()) recordStreamSource(StreamNumber, pStreamData, Stride);
    return real()->SetStreamSource(StreamNumber, pStreamData, Stride);
}

HRESULT DeviceInterceptor::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) {
    if (hasEffect()) recordIndices(pIndexData, BaseVertexIndex);
    return real()->SetIndices(pIndexData, BaseVertexIndex);
}

}  // namespace d3d8water

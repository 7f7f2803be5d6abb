// The device methods the library replaces. AddRef and Release count the game's
// references; the nine the effect watches record what the game sets on this
// device, hand the call to the water or resources code while the effect is on
// it, which decides, and then pass it on unchanged.
#include "interception/device_interceptor.h"

#include "interception/gone.h"
#include "resources/device_loss.h"
#include "resources/effect_life.h"
#include "water/classification.h"
#include "water/draw_deferral.h"
#include "water/frame_start.h"
#include "water/render_state.h"

namespace d3d8water {

HandedOut<DeviceInterceptor>& handedOutDevices() {
    static auto& devices = *new HandedOut<DeviceInterceptor>();
    return devices;
}

void DeviceInterceptor::takeEffect() {
    SerializedCall serialized(true);
    moveEffectTo(effect_, real());
}

ULONG DeviceInterceptor::AddRef() {
    SerializedCall serialized(multithreaded_);
    ULONG count = real()->AddRef();
    // 0: the device went with an earlier Release through this interceptor.
    if (count != 0) ++gameReferences_;
    return count;
}

ULONG DeviceInterceptor::Release() {
    SerializedCall serialized(multithreaded_);
    // The game's last reference through this interceptor: from now on another
    // path may destroy the device at any time, so the effect leaves it, giving
    // back all it holds there (this Release then destroys the device when it
    // would without the library). A Release beyond the game's references still
    // reaches the device, as it would without the library.
    if (gameReferences_ > 0 && --gameReferences_ == 0 && effect_) {
        SerializedCall leaving(true);
        leaveDevice(effect_);
    }
    ULONG count = real()->Release();
    if (count == 0) {
        real_ = goneDevice();
        gameReferences_ = 0;
    }
    return count;
}

HRESULT DeviceInterceptor::TestCooperativeLevel() {
    SerializedCall serialized(multithreaded_);
    return testCooperativeLevel(real(), effect_);
}

HRESULT DeviceInterceptor::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    SerializedCall serialized(multithreaded_);
    return resetDevice(real(), effect_, pPresentationParameters);
}

HRESULT DeviceInterceptor::BeginScene() {
    SerializedCall serialized(multithreaded_);
    // The effect left the device the game let go of last: it comes back to the
    // newest one the game still holds, at a frame of that device.
    if (!effect_ && effectOnNoDevice()) {
        SerializedCall returning(true);
        if (effectOnNoDevice() && handedOutDevices().newestHeldByGame() == this) returnEffectTo(effect_, real());
    }
    if (effect_) startFrame(*effect_);
    return real()->BeginScene();
}

HRESULT DeviceInterceptor::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
    SerializedCall serialized(multithreaded_);
    recordTransform(record_, State, pMatrix);
    return real()->SetTransform(State, pMatrix);
}

HRESULT DeviceInterceptor::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    SerializedCall serialized(multithreaded_);
    return setRenderState(real(), record_, effect_, State, Value);
}

HRESULT DeviceInterceptor::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    SerializedCall serialized(multithreaded_);
    recordTexture(record_, Stage, pTexture);
    return real()->SetTexture(Stage, pTexture);
}

HRESULT DeviceInterceptor::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex,
                                                UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) {
    SerializedCall serialized(multithreaded_);
    followFogOffPhase(record_, PrimitiveCount);
    if (drawPassesStraightOn(effect_, record_))
        return real()->DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount);
    return drawIndexedPrimitive(*effect_, record_, PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount);
}

HRESULT DeviceInterceptor::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) {
    SerializedCall serialized(multithreaded_);
    recordStreamSource(record_, StreamNumber, pStreamData, Stride);
    return real()->SetStreamSource(StreamNumber, pStreamData, Stride);
}

HRESULT DeviceInterceptor::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) {
    SerializedCall serialized(multithreaded_);
    recordIndices(record_, pIndexData, BaseVertexIndex);
    return real()->SetIndices(pIndexData, BaseVertexIndex);
}

}  // namespace d3d8water

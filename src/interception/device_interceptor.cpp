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
    underLibraryLock([&] { moveEffectTo(effect_, real()); });
}

// Each method runs its body under the library's lock on a multithreaded
// device, and straight on any other.
ULONG DeviceInterceptor::AddRef() {
    auto call = [=, this] {
        ULONG count = real()->AddRef();
        // 0: the device went with an earlier Release through this interceptor.
        if (count != 0) ++gameReferences_;
        return count;
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

ULONG DeviceInterceptor::Release() {
    auto call = [=, this] {
        // The game's last reference through this interceptor: from now on
        // another path may destroy the device at any time, so the effect
        // leaves it, giving back all it holds there (this Release then
        // destroys the device when it would without the library). A Release
        // beyond the game's references still reaches the device, as it would
        // without the library.
        if (gameReferences_ > 0 && --gameReferences_ == 0 && effect_) underLibraryLock([&] { leaveDevice(effect_); });
        ULONG count = real()->Release();
        if (count == 0) {
            real_ = goneDevice();
            gameReferences_ = 0;
        }
        return count;
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::TestCooperativeLevel() {
    auto call = [=, this] { return testCooperativeLevel(real(), effect_); };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
    auto call = [=, this] { return resetDevice(real(), effect_, pPresentationParameters); };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::BeginScene() {
    auto call = [=, this] {
        // The effect left the device the game let go of last: it comes back to
        // the newest one the game still holds, at a frame of that device.
        if (!effect_ && effectOnNoDevice()) underLibraryLock([&] { comeBack(); });
        if (effect_) startFrame(*effect_);
        return real()->BeginScene();
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

void DeviceInterceptor::comeBack() {
    if (effectOnNoDevice() && handedOutDevices().newestHeldByGame() == this) returnEffectTo(effect_, real());
}

HRESULT DeviceInterceptor::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
    auto call = [=, this] {
        recordTransform(record_, State, pMatrix);
        return real()->SetTransform(State, pMatrix);
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
    auto call = [=, this] { return setRenderState(real(), record_, effect_, State, Value); };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
    auto call = [=, this] {
        recordTexture(record_, Stage, pTexture);
        return real()->SetTexture(Stage, pTexture);
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex,
                                                UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) {
    auto call = [=, this] {
        followFogOffPhase(record_, PrimitiveCount);
        if (drawPassesStraightOn(effect_, record_))
            return real()->DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount);
        return drawIndexedPrimitive(*effect_, record_, PrimitiveType, MinIndex, NumVertices, StartIndex,
                                    PrimitiveCount);
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) {
    auto call = [=, this] {
        recordStreamSource(record_, StreamNumber, pStreamData, Stride);
        return real()->SetStreamSource(StreamNumber, pStreamData, Stride);
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

HRESULT DeviceInterceptor::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) {
    auto call = [=, this] {
        recordIndices(record_, pIndexData, BaseVertexIndex);
        return real()->SetIndices(pIndexData, BaseVertexIndex);
    };
    return multithreaded_ ? underLibraryLock(call) : call();
}

}  // namespace d3d8water

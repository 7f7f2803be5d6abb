// DeviceInterceptor: the IDirect3DDevice8 the game draws through. It carries
// the real device it was handed out for, and every method acts on that one.
// 86 methods are plain forwarders; the eleven below are the library's own:
// AddRef and Release count the game's references, and the nine the effect
// watches record what the game sets on this device and, while the effect is
// on it, act on that.
#pragma once

#include <atomic>

#include "interception/forwarding.h"
#include "interception/handed_out.h"
#include "water/effect.h"
#include "water/game_record.h"

namespace d3d8water {

class DeviceForwarder : public IDirect3DDevice8 {
protected:
    explicit DeviceForwarder(IDirect3DDevice8* real) : real_(real) {}
    IDirect3DDevice8* real() const { return real_; }
    // The real device; a stand-in that touches nothing once a Release through
    // this interceptor has destroyed it (interception/gone.h).
    IDirect3DDevice8* real_;

public:
    D3D8_DEVICE_ALL_METHODS(INTERCEPTION_FORWARD)
};

class DeviceInterceptor final : public DeviceForwarder {
public:
    // `multithreaded`: the game made the device with D3DCREATE_MULTITHREADED
    // and may call it from several threads.
    DeviceInterceptor(IDirect3DDevice8* real, bool multithreaded)
        : DeviceForwarder(real), multithreaded_(multithreaded) {}

    // True while the game holds a reference through this interceptor: until
    // then nothing but the game can destroy the device, and the library may
    // act on it by itself.
    bool gameHolds() const { return gameReferences_ > 0; }
    // What the game has set on this device through this interceptor.
    const GameRecord& record() const { return record_; }
    GameRecord& record() { return record_; }
    // The effect, while it is on this device; null otherwise.
    Effect* effect() const { return effect_; }

    // At the game's CreateDevice: the effect moves here from wherever it was.
    void takeEffect();

    ULONG D3D8_CALL AddRef() override;
    ULONG D3D8_CALL Release() override;
    HRESULT D3D8_CALL TestCooperativeLevel() override;
    HRESULT D3D8_CALL Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT D3D8_CALL BeginScene() override;
    HRESULT D3D8_CALL SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT D3D8_CALL SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT D3D8_CALL SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT D3D8_CALL DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices,
                                           UINT StartIndex, UINT PrimitiveCount) override;
    HRESULT D3D8_CALL SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                      UINT Stride) override;
    HRESULT D3D8_CALL SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override;

private:
    // At a BeginScene while the effect is on no device: the effect comes back
    // here if this is the newest device the game holds.
    void comeBack();

    GameRecord record_;
    // Set and cleared by the effect's life (resources/effect_life.h) alone.
    Effect* effect_ = nullptr;
    // The one the game was handed with the device. Atomic: another thread's
    // BeginScene reads it (HandedOut::newestHeldByGame) while the game counts
    // on this device's own thread, which takes no lock on a device made
    // without D3DCREATE_MULTITHREADED.
    std::atomic<ULONG> gameReferences_{1};
    const bool multithreaded_;
};

// Every device interceptor handed out.
HandedOut<DeviceInterceptor>& handedOutDevices();

// The methods the effect replaces; every other device method is forwarded.
#define INTERCEPTION_REPLACED_DEVICE_METHODS                                                  \
    "AddRef", "Release", "TestCooperativeLevel", "Reset", "BeginScene", "SetTransform", "SetRenderState", "SetTexture", \
        "DrawIndexedPrimitive", "SetStreamSource", "SetIndices"

}  // namespace d3d8water

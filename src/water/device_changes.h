// DeviceChanges: what the library sets on a device to do its work, each
// state put back as the device held it when the scope ends (or at restore()).
//
// Every state is read from the device, through its getter, just before the
// library's first change to it in the scope: a game may have set it through
// a state block or never at all, so no record of the game's calls would do.
// A state the device will not report is not changed either: its setter makes
// no call and returns the getter's refusal, so nothing the library sets can
// outlive the scope. The states put back are those the effect touches, and
// each setter takes only those:
//   render target with depth surface and viewport; the render states of the
//   table in device_changes.cpp; clip plane 0; textures of stages 0 and 1;
//   stage 0's addressing; stream 0; the indices; the vertex and pixel shader;
//   vertex constant registers 0-15 and pixel constant registers 0-7.
#pragma once

#include <cstdint>

#include "platform/d3d8_api.h"
#include "water/held.h"

namespace d3d8water {

class DeviceChanges {
public:
    explicit DeviceChanges(IDirect3DDevice8* device) : device_(device) {}
    ~DeviceChanges() { restore(); }
    DeviceChanges(const DeviceChanges&) = delete;
    DeviceChanges& operator=(const DeviceChanges&) = delete;

    // Setting a render target resets the viewport: the viewport goes back too.
    HRESULT setRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth);
    HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT setClipPlane(DWORD index, const float* plane);
    HRESULT setTexture(DWORD stage, IDirect3DBaseTexture8* texture);
    HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT setStreamSource(UINT number, IDirect3DVertexBuffer8* buffer, UINT stride);
    HRESULT setIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex);
    HRESULT setVertexShader(DWORD handle);
    HRESULT setPixelShader(DWORD handle);
    HRESULT setVertexShaderConstant(DWORD reg, const void* data, DWORD count);
    HRESULT setPixelShaderConstant(DWORD reg, const void* data, DWORD count);

    // Puts back every state changed so far, the last saved first, and gives
    // back what was taken to do it. The scope may change states again after.
    void restore();

    static constexpr int vertexRegisters = 16;
    static constexpr int pixelRegisters = 8;

    // The render states of the table in device_changes.cpp.
    static constexpr int changedRenderStateCount = 7;

private:
    // One bit of `saved_` per state the scope can put back.
    enum Slot : std::uint8_t {
        renderTargetSlot,
        firstRenderStateSlot,
        clipPlaneSlot = firstRenderStateSlot + changedRenderStateCount,
        firstTextureSlot,
        firstAddressingSlot = firstTextureSlot + 2,
        streamSlot = firstAddressingSlot + 2,
        indicesSlot,
        vertexShaderSlot,
        pixelShaderSlot,
        vertexConstantsSlot,
        pixelConstantsSlot,
    };
    struct Registers {
        float values[vertexRegisters][4];
        std::uint32_t saved = 0;  // one bit per register
    };

    bool isSaved(Slot slot) const { return (saved_ >> slot) & 1u; }
    template <class Save, class Set> HRESULT change(Slot slot, Save save, Set set);
    void noteSaved(Slot slot);
    HRESULT saveRegisters(bool pixel, DWORD reg, DWORD count);
    void restoreSlot(Slot slot);
    void restoreRegisters(bool pixel);

    IDirect3DDevice8* device_;
    std::uint64_t saved_ = 0;
    Slot order_[32];  // the slots saved, in order
    int orderCount_ = 0;

    Held<IDirect3DSurface8> target_;
    Held<IDirect3DSurface8> depth_;
    D3DVIEWPORT8 viewport_{};
    DWORD renderStates_[changedRenderStateCount] = {};
    float clipPlane_[4] = {};
    Held<IDirect3DBaseTexture8> textures_[2];
    DWORD addressing_[2] = {};
    Held<IDirect3DVertexBuffer8> stream_;
    UINT stride_ = 0;
    Held<IDirect3DIndexBuffer8> indices_;
    UINT baseVertexIndex_ = 0;
    DWORD vertexShader_ = 0;
    DWORD pixelShader_ = 0;
    Registers vertexConstants_{};
    Registers pixelConstants_{};
};

}  // namespace d3d8water

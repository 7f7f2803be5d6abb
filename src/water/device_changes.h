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

    // Each setter asks first whether its state is saved in the scope (a test
    // of one bit, inline: the water pass sets the same states for every entry)
    // and reads it from the device only the first time.

    // Setting a render target resets the viewport: the viewport goes back too.
    HRESULT setRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
        return change(renderTargetSlot, &DeviceChanges::saveRenderTarget,
                      [&] { return device_->SetRenderTarget(target, depth); });
    }
    HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value) {
        const int index = renderStateIndex(state);
        if (index < 0) return D3DERR_INVALIDCALL;
        return change(static_cast<Slot>(firstRenderStateSlot + index), &DeviceChanges::saveRenderState,
                      [&] { return device_->SetRenderState(state, value); });
    }
    HRESULT setClipPlane(DWORD index, const float* plane) {
        if (index != 0) return D3DERR_INVALIDCALL;
        return change(clipPlaneSlot, &DeviceChanges::saveClipPlane, [&] { return device_->SetClipPlane(0, plane); });
    }
    HRESULT setTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
        if (stage > 1) return D3DERR_INVALIDCALL;
        return change(static_cast<Slot>(firstTextureSlot + stage), &DeviceChanges::saveTexture,
                      [&] { return device_->SetTexture(stage, texture); });
    }
    // Stage 0's addressing (D3DTSS_ADDRESSU, D3DTSS_ADDRESSV) only.
    HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
        const int index = stage != 0 ? -1 : type == D3DTSS_ADDRESSU ? 0 : type == D3DTSS_ADDRESSV ? 1 : -1;
        if (index < 0) return D3DERR_INVALIDCALL;
        return change(static_cast<Slot>(firstAddressingSlot + index), &DeviceChanges::saveAddressing,
                      [&] { return device_->SetTextureStageState(0, type, value); });
    }
    // Stream 0 only.
    HRESULT setStreamSource(UINT number, IDirect3DVertexBuffer8* buffer, UINT stride) {
        if (number != 0) return D3DERR_INVALIDCALL;
        return change(streamSlot, &DeviceChanges::saveStream, [&] { return device_->SetStreamSource(0, buffer, stride); });
    }
    HRESULT setIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
        return change(indicesSlot, &DeviceChanges::saveIndices,
                      [&] { return device_->SetIndices(buffer, baseVertexIndex); });
    }
    HRESULT setVertexShader(DWORD handle) {
        return change(vertexShaderSlot, &DeviceChanges::saveVertexShader,
                      [&] { return device_->SetVertexShader(handle); });
    }
    HRESULT setPixelShader(DWORD handle) {
        return change(pixelShaderSlot, &DeviceChanges::savePixelShader, [&] { return device_->SetPixelShader(handle); });
    }
    HRESULT setVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
        if (!registersSaved(vertexConstants_, vertexRegisters, reg, count))
            if (HRESULT refused = saveRegisters(false, reg, count); refused != D3D_OK) return refused;
        return device_->SetVertexShaderConstant(reg, data, count);
    }
    HRESULT setPixelShaderConstant(DWORD reg, const void* data, DWORD count) {
        if (!registersSaved(pixelConstants_, pixelRegisters, reg, count))
            if (HRESULT refused = saveRegisters(true, reg, count); refused != D3D_OK) return refused;
        return device_->SetPixelShaderConstant(reg, data, count);
    }

    // Puts back every state changed so far, the last saved first, and gives
    // back what was taken to do it. The scope may change states again after.
    void restore();

    static constexpr int vertexRegisters = 16;
    static constexpr int pixelRegisters = 8;
    // The render states the effect changes: alpha blending and its two
    // factors, clip planes, fog and its colour, software vertex processing.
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

    static int renderStateIndex(D3DRENDERSTATETYPE state);
    static bool registersSaved(const Registers& registers, DWORD limit, DWORD reg, DWORD count) {
        if (reg >= limit || count > limit - reg) return false;  // saveRegisters refuses these
        const std::uint32_t range = ((std::uint32_t{1} << count) - 1u) << reg;
        return (registers.saved & range) == range;
    }
    bool isSaved(Slot slot) const { return (saved_ >> slot) & 1u; }
    // Reads a slot's state the first time, then makes the change; a state
    // that cannot be read is not changed.
    template <class Set> HRESULT change(Slot slot, HRESULT (DeviceChanges::*save)(Slot), Set set) {
        if (!isSaved(slot)) {
            if (HRESULT refused = (this->*save)(slot); refused != D3D_OK) return refused;
            noteSaved(slot);
        }
        return set();
    }
    void noteSaved(Slot slot);
    HRESULT saveRenderTarget(Slot slot);
    HRESULT saveRenderState(Slot slot);
    HRESULT saveClipPlane(Slot slot);
    HRESULT saveTexture(Slot slot);
    HRESULT saveAddressing(Slot slot);
    HRESULT saveStream(Slot slot);
    HRESULT saveIndices(Slot slot);
    HRESULT saveVertexShader(Slot slot);
    HRESULT savePixelShader(Slot slot);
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

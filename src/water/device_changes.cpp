/*
 * Implements the save and restore behind DeviceChanges. Each state has a Slot whose bit in saved_
 * marks it as read, and order_ lists the slots in the order they were saved. restore walks order_
 * backwards, sets each saved value and gives back the references the getters handed out. Shader
 * constants are tracked per register under one slot, and the saved registers are restored in
 * contiguous runs.
 */
#include "water/device_changes.h"

#include <cstring>

namespace d3d8water {

namespace {

// The render states the effect changes, each with its own slot.
constexpr D3DRENDERSTATETYPE changedRenderStates[] = {
    D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,  D3DRS_DESTBLEND, D3DRS_CLIPPLANEENABLE,
    D3DRS_FOGENABLE,        D3DRS_FOGCOLOR, D3DRS_SOFTWAREVERTEXPROCESSING,
};
// Slots from firstRenderStateSlot index this table, so its length must match
// changedRenderStateCount.
static_assert(sizeof changedRenderStates / sizeof changedRenderStates[0] == DeviceChanges::changedRenderStateCount);

constexpr D3DTEXTURESTAGESTATETYPE addressingTypes[2] = {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV};

}  // namespace

// Register masks are 32-bit, so shifts by up to vertexRegisters stay below 32. Pixel registers fit
// the vertex-sized arrays in Registers.
static_assert(DeviceChanges::vertexRegisters < 32 && DeviceChanges::pixelRegisters <= DeviceChanges::vertexRegisters);

// A -1 makes the setter refuse a state that this scope cannot put back.
int DeviceChanges::renderStateIndex(D3DRENDERSTATETYPE state) {
    for (int i = 0; i < changedRenderStateCount; ++i)
        if (changedRenderStates[i] == state) return i;
    return -1;
}

void DeviceChanges::noteSaved(Slot slot) {
    saved_ |= std::uint64_t{1} << slot;
    // Each slot is noted at most once per scope, because change and saveRegisters check isSaved
    // first. With 19 slots, the 32 entries of order_ cannot overflow.
    order_[orderCount_++] = slot;
}

HRESULT DeviceChanges::saveRenderTarget(Slot) {
    if (HRESULT refused = target_.fetch([&](IDirect3DSurface8** out) { return device_->GetRenderTarget(out); });
        refused != D3D_OK)
        return refused;
    // A device without a depth-stencil surface answers with none.
    depth_.fetch([&](IDirect3DSurface8** out) { return device_->GetDepthStencilSurface(out); });
    // If the viewport cannot be read, the surfaces already fetched go back, so a refused save
    // holds nothing.
    if (HRESULT refused = device_->GetViewport(&viewport_); refused != D3D_OK) {
        target_.giveBack();
        depth_.giveBack();
        return refused;
    }
    return D3D_OK;
}

HRESULT DeviceChanges::saveRenderState(Slot slot) {
    // The slot minus firstRenderStateSlot is the table index: slot 3 is entry 2, D3DRS_DESTBLEND.
    const int index = slot - firstRenderStateSlot;
    return device_->GetRenderState(changedRenderStates[index], &renderStates_[index]);
}

HRESULT DeviceChanges::saveClipPlane(Slot) { return device_->GetClipPlane(0, clipPlane_); }

HRESULT DeviceChanges::saveTexture(Slot slot) {
    const DWORD stage = slot - firstTextureSlot;
    return textures_[stage].fetch([&](IDirect3DBaseTexture8** out) { return device_->GetTexture(stage, out); });
}

HRESULT DeviceChanges::saveAddressing(Slot slot) {
    const int index = slot - firstAddressingSlot;
    return device_->GetTextureStageState(0, addressingTypes[index], &addressing_[index]);
}

HRESULT DeviceChanges::saveStream(Slot) {
    return stream_.fetch([&](IDirect3DVertexBuffer8** out) { return device_->GetStreamSource(0, out, &stride_); });
}

HRESULT DeviceChanges::saveIndices(Slot) {
    return indices_.fetch([&](IDirect3DIndexBuffer8** out) { return device_->GetIndices(out, &baseVertexIndex_); });
}

HRESULT DeviceChanges::saveVertexShader(Slot) { return device_->GetVertexShader(&vertexShader_); }

HRESULT DeviceChanges::savePixelShader(Slot) { return device_->GetPixelShader(&pixelShader_); }

HRESULT DeviceChanges::saveRegisters(bool pixel, DWORD reg, DWORD count) {
    Registers& registers = pixel ? pixelConstants_ : vertexConstants_;
    const DWORD limit = pixel ? pixelRegisters : vertexRegisters;
    // Out-of-range requests are refused before any read. For example, vertex reg 14 with count 3
    // is refused because 3 > 16 - 14.
    if (reg >= limit || count > limit - reg) return D3DERR_INVALIDCALL;
    // Read the whole range at once, keeping what was saved before.
    float values[vertexRegisters][4];
    HRESULT refused = pixel ? device_->GetPixelShaderConstant(reg, values, count)
                            : device_->GetVertexShaderConstant(reg, values, count);
    if (refused != D3D_OK) return refused;
    for (DWORD i = 0; i < count; ++i)
        if (!((registers.saved >> (reg + i)) & 1u)) std::memcpy(registers.values[reg + i], values[i], sizeof values[i]);
    const Slot slot = pixel ? pixelConstantsSlot : vertexConstantsSlot;
    if (!isSaved(slot)) noteSaved(slot);
    // This marks reg through reg+count-1: reg 2 with count 3 gives 0b111 << 2 = 0b11100.
    registers.saved |= ((std::uint32_t{1} << count) - 1u) << reg;
    return D3D_OK;
}

void DeviceChanges::restoreRegisters(bool pixel) {
    Registers& registers = pixel ? pixelConstants_ : vertexConstants_;
    // Each run of saved registers in one call.
    for (DWORD reg = 0; registers.saved >> reg;) {
        if (!((registers.saved >> reg) & 1u)) {
            ++reg;
            continue;
        }
        DWORD count = 0;
        while ((registers.saved >> (reg + count)) & 1u) ++count;
        if (pixel) device_->SetPixelShaderConstant(reg, registers.values[reg], count);
        else device_->SetVertexShaderConstant(reg, registers.values[reg], count);
        reg += count;
    }
    // The bits are cleared so that a later change in the same scope reads the registers afresh.
    registers.saved = 0;
}

void DeviceChanges::restoreSlot(Slot slot) {
    if (slot >= firstRenderStateSlot && slot < clipPlaneSlot) {
        const int index = slot - firstRenderStateSlot;
        device_->SetRenderState(changedRenderStates[index], renderStates_[index]);
        return;
    }
    if (slot >= firstTextureSlot && slot < firstAddressingSlot) {
        const DWORD stage = slot - firstTextureSlot;
        // The device takes its own reference on a bound texture, so the saved one can go back once
        // it is set.
        device_->SetTexture(stage, textures_[stage]);
        textures_[stage].giveBack();
        return;
    }
    if (slot >= firstAddressingSlot && slot < streamSlot) {
        const int index = slot - firstAddressingSlot;
        device_->SetTextureStageState(0, addressingTypes[index], addressing_[index]);
        return;
    }
    switch (slot) {
    case renderTargetSlot:
        // The target, the depth surface and the viewport go back together. The viewport is set
        // after the target, because setting a target resets it.
        device_->SetRenderTarget(target_, depth_);
        device_->SetViewport(&viewport_);
        target_.giveBack();
        depth_.giveBack();
        break;
    case clipPlaneSlot: device_->SetClipPlane(0, clipPlane_); break;
    case streamSlot:
        device_->SetStreamSource(0, stream_, stride_);
        stream_.giveBack();
        break;
    case indicesSlot:
        device_->SetIndices(indices_, baseVertexIndex_);
        indices_.giveBack();
        break;
    case vertexShaderSlot: device_->SetVertexShader(vertexShader_); break;
    case pixelShaderSlot: device_->SetPixelShader(pixelShader_); break;
    case vertexConstantsSlot: restoreRegisters(false); break;
    case pixelConstantsSlot: restoreRegisters(true); break;
    default: break;
    }
}

void DeviceChanges::restore() {
    while (orderCount_ > 0) restoreSlot(order_[--orderCount_]);
    // With saved_ cleared, the scope's next change to any state reads that state from the device
    // again.
    saved_ = 0;
}

}  // namespace d3d8water

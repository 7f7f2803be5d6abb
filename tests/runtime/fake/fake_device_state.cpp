// The fake device's state: bindings (with the references the real runtime
// takes on them), render and stage states, transforms, shaders and constants.
#include <algorithm>
#include <cstring>

#include "fake/fake_device.h"
#include "fake/fake_runtime.h"

namespace fake {

void FakeDevice::swapReferences(const void* taken, const void* givenBack) {
    // The new object is held before the old one is let go. Rebinding the object a slot already
    // holds therefore never drops its count to zero in between.
    if (taken) hold(runtime().objectAt(taken));
    if (givenBack) letGo(runtime().objectAt(givenBack));
}

HRESULT FakeDevice::impl_SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
    if (renderTarget) {
        // bind needs a slot of the interface type, so a local copy stands in as the slot and the
        // member is set afterwards. This cast requires the caller's surface to be a FakeSurface.
        IDirect3DSurface8* current = renderTarget_;
        bind(current, renderTarget);
        renderTarget_ = static_cast<FakeSurface*>(renderTarget);
        // As the real runtime does: a new render target brings the viewport
        // that covers all of it.
        viewport_ = fullViewport(*renderTarget_);
    }
    // Unlike the render target, a null depth stencil is not skipped: it unbinds the current one
    // and gives back its reference.
    IDirect3DSurface8* currentDepth = depthStencil_;
    bind(currentDepth, depthStencil);
    depthStencil_ = static_cast<FakeSurface*>(depthStencil);
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetViewport(const D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetViewport(D3DVIEWPORT8* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetRenderTarget(IDirect3DSurface8** surface) {
    if (!surface || !renderTarget_) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it, so heldOn does not change.
    renderTarget_->retain();
    *surface = renderTarget_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
    // Only back buffer 0 exists, and the buffer type is ignored.
    if (!surface || index != 0 || !backBuffer_) return D3DERR_INVALIDCALL;
    backBuffer_->retain();
    *surface = backBuffer_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetDepthStencilSurface(IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = depthStencil_;
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->retain();
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    // Stages 0 to 7 are accepted. Passing a null texture unbinds the stage and gives back the
    // reference it held.
    if (stage >= textures_.size()) return D3DERR_INVALIDCALL;
    bind(textures_[stage], texture);
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    if (stage >= textures_.size() || !texture) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    // objectAt maps the interface pointer back to its fake object. An empty slot yields null with
    // no reference taken.
    if (*texture) runtime().objectAt(*texture)->retain();
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetStreamSource(UINT number, IDirect3DVertexBuffer8* buffer, UINT stride) {
    if (number >= streams_.size()) return D3DERR_INVALIDCALL;
    bind(streams_[number].first, buffer);
    streams_[number].second = stride;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetStreamSource(UINT number, IDirect3DVertexBuffer8** buffer, UINT* stride) {
    if (number >= streams_.size() || !buffer || !stride) return D3DERR_INVALIDCALL;
    *buffer = streams_[number].first;
    *stride = streams_[number].second;
    if (*buffer) runtime().objectAt(*buffer)->retain();
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    // There is no check on the base index, and a null buffer unbinds.
    bind(indices_.first, buffer);
    indices_.second = baseVertexIndex;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertexIndex) {
    if (!buffer || !baseVertexIndex) return D3DERR_INVALIDCALL;
    *buffer = indices_.first;
    *baseVertexIndex = indices_.second;
    if (*buffer) runtime().objectAt(*buffer)->retain();
    return D3D_OK;
}

DWORD FakeDevice::renderState(D3DRENDERSTATETYPE state) const {
    auto found = renderStates_.find(state);
    // A state never set reads 0, the same as one set to 0.
    return found == renderStates_.end() ? 0 : found->second;
}

HRESULT FakeDevice::impl_SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value) return D3DERR_INVALIDCALL;
    *value = renderState(state);
    return D3D_OK;
}

DWORD FakeDevice::textureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const {
    auto found = stageStates_.find({stage, type});
    return found == stageStates_.end() ? 0 : found->second;
}

HRESULT FakeDevice::impl_SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    stageStates_[{stage, type}] = value;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value) return D3DERR_INVALIDCALL;
    *value = textureStageState(stage, type);
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    transforms_[state] = *matrix;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    auto found = transforms_.find(state);
    *matrix = found == transforms_.end() ? D3DMATRIX{} : found->second;
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetClipPlane(DWORD index, const float* plane) {
    if (!plane) return D3DERR_INVALIDCALL;
    // Exactly four floats are read from the caller, and any index is accepted.
    std::copy(plane, plane + 4, clipPlanes_[index].begin());
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetClipPlane(DWORD index, float* plane) {
    if (!plane) return D3DERR_INVALIDCALL;
    // operator[] adds an all-zero entry for a plane never set, so the copy yields zeros.
    // stateLines skips all-zero planes, so that entry does not show there.
    auto values = clipPlanes_[index];
    std::copy(values.begin(), values.end(), plane);
    return D3D_OK;
}

// Copies a token stream up to and including its terminator. The library must
// hand over only streams that end inside their buffer; a stream longer than
// any real shader is reported as the runaway read it would be on a real runtime.
static bool copyTokens(const DWORD* tokens, DWORD end, std::vector<DWORD>& out) {
    // At most 65536 tokens are read. On failure, the tokens read so far remain in out.
    constexpr std::size_t longestShader = 1 << 16;
    for (std::size_t i = 0; i < longestShader; ++i) {
        out.push_back(tokens[i]);
        if (tokens[i] == end) return true;
    }
    return false;
}

HRESULT FakeDevice::createShader(bool pixel, const DWORD* declaration, const DWORD* function, DWORD* handle) {
    if (!function || !handle) return D3DERR_INVALIDCALL;
    ShaderRecord record;
    record.pixel = pixel;
    // A declaration without its terminator is only reported, and the shader is still made. A
    // function without its terminator is reported and refused.
    if (declaration && !copyTokens(declaration, 0xFFFFFFFFu, record.declaration))
        runtime().violation(name() + ": vertex declaration without an end token");
    if (!copyTokens(function, 0x0000FFFFu, record.function)) {
        runtime().violation(name() + ": shader function without an end token");
        return D3DERR_INVALIDCALL;
    }
    *handle = nextShader_++;
    shaders_[*handle] = std::move(record);
    return D3D_OK;
}

HRESULT FakeDevice::deleteShader(bool pixel, DWORD handle) {
    auto found = shaders_.find(handle);
    // An unknown handle, or one of the other kind, is refused without a report. Only a second
    // delete of the same shader counts as a violation.
    if (found == shaders_.end() || found->second.pixel != pixel) return D3DERR_INVALIDCALL;
    if (found->second.deleted) {
        runtime().violation(name() + ": shader " + std::to_string(handle) + " deleted twice");
        return D3DERR_INVALIDCALL;
    }
    // The record is kept and only marked, which lets liveShaders count what was never deleted and
    // lets a later Set be caught.
    found->second.deleted = true;
    return D3D_OK;
}

int FakeDevice::liveShaders() const {
    return static_cast<int>(std::count_if(shaders_.begin(), shaders_.end(),
                                          [](const auto& entry) { return !entry.second.deleted; }));
}

HRESULT FakeDevice::impl_CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                                            DWORD) {
    return createShader(false, declaration, function, handle);
}

HRESULT FakeDevice::impl_CreatePixelShader(const DWORD* function, DWORD* handle) {
    return createShader(true, nullptr, function, handle);
}

HRESULT FakeDevice::impl_DeleteVertexShader(DWORD handle) { return deleteShader(false, handle); }
HRESULT FakeDevice::impl_DeletePixelShader(DWORD handle) { return deleteShader(true, handle); }

// A deleted shader handle is no longer the caller's to use.
bool FakeDevice::deletedShader(DWORD handle) const {
    auto found = shaders_.find(handle);
    // A handle never created here, such as 0, is not a deleted shader and passes. Neither Set
    // checks whether a handle is of its own kind.
    if (found == shaders_.end() || !found->second.deleted) return false;
    runtime().violation(name() + ": shader " + std::to_string(handle) + " set after it was deleted");
    return true;
}

HRESULT FakeDevice::impl_SetVertexShader(DWORD handle) {
    if (deletedShader(handle)) return D3DERR_INVALIDCALL;
    vertexShader_ = handle;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetVertexShader(DWORD* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = vertexShader_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetPixelShader(DWORD handle) {
    if (deletedShader(handle)) return D3DERR_INVALIDCALL;
    pixelShader_ = handle;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetPixelShader(DWORD* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = pixelShader_;
    return D3D_OK;
}

HRESULT FakeDevice::setConstants(bool pixel, DWORD reg, const void* data, DWORD count) {
    if (!data) return D3DERR_INVALIDCALL;
    // Example: reg 4 with count 2 reads 8 floats into registers 4 and 5. The upload also records
    // how many indexed draws came before it, so a test can tell which draw saw it. A count of 0
    // still records an empty upload.
    ConstantUpload upload{pixel, reg, std::vector<float>(count * 4), indexedDraws_};
    std::memcpy(upload.values.data(), data, count * 4 * sizeof(float));
    auto& registers = pixel ? pixelConstants_ : vertexConstants_;
    for (DWORD i = 0; i < count; ++i)
        std::copy_n(upload.values.begin() + i * 4, 4, registers[reg + i].begin());
    constantUploads_.push_back(std::move(upload));
    return D3D_OK;
}

HRESULT FakeDevice::impl_SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    return setConstants(false, reg, data, count);
}

HRESULT FakeDevice::impl_SetPixelShaderConstant(DWORD reg, const void* data, DWORD count) {
    return setConstants(true, reg, data, count);
}

HRESULT FakeDevice::impl_DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT) {
    // Only the draw count is kept; the arguments are ignored.
    ++indexedDraws_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
    if (!data) return D3DERR_INVALIDCALL;
    for (DWORD i = 0; i < count; ++i)
        std::memcpy(static_cast<float*>(data) + 4 * i, constant(vertexConstants_, reg + i).data(), 4 * sizeof(float));
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetPixelShaderConstant(DWORD reg, void* data, DWORD count) {
    if (!data) return D3DERR_INVALIDCALL;
    for (DWORD i = 0; i < count; ++i)
        std::memcpy(static_cast<float*>(data) + 4 * i, constant(pixelConstants_, reg + i).data(), 4 * sizeof(float));
    return D3D_OK;
}

std::vector<std::string> FakeDevice::stateLines() const {
    std::vector<std::string> lines;
    auto object = [&](const void* pointer) {
        if (!pointer) return std::string("null");
        const FakeObject* found = runtime().objectAt(pointer);
        // Each bound object is listed with its reference count, so a reference taken or lost by a
        // call shows up as a changed line.
        return found->name() + " (" + std::to_string(found->references()) + " references)";
    };
    auto floats = [](const std::array<float, 4>& values) {
        std::string text;
        for (float value : values) text += " " + std::to_string(value);
        return text;
    };
    // Surfaces are looked up by their COM pointer, like the other slots, which hold interface
    // pointers.
    lines.push_back("render target " + object(renderTarget_ ? renderTarget_->comPointer() : nullptr));
    lines.push_back("depth stencil " + object(depthStencil_ ? depthStencil_->comPointer() : nullptr));
    lines.push_back("viewport " + std::to_string(viewport_.X) + " " + std::to_string(viewport_.Y) + " " +
                    std::to_string(viewport_.Width) + " " + std::to_string(viewport_.Height) + " " +
                    std::to_string(viewport_.MinZ) + " " + std::to_string(viewport_.MaxZ));
    // A state never set reads as 0 (or as no vector): a 0 set and one never
    // set are the same to the game, so only the others are listed.
    for (const auto& [state, value] : renderStates_)
        if (value != 0) lines.push_back("render state " + std::to_string(state) + " = " + std::to_string(value));
    // Stage address states start at wrap rather than 0, so those default entries are always
    // listed.
    for (const auto& [key, value] : stageStates_)
        if (value != 0)
            lines.push_back("stage " + std::to_string(key.first) + " state " + std::to_string(key.second) + " = " +
                            std::to_string(value));
    // All 8 texture stages and all 16 streams are listed even when empty, so every dump has the
    // same lines in the same places.
    for (std::size_t stage = 0; stage < textures_.size(); ++stage)
        lines.push_back("texture " + std::to_string(stage) + " = " + object(textures_[stage]));
    for (std::size_t number = 0; number < streams_.size(); ++number)
        lines.push_back("stream " + std::to_string(number) + " = " + object(streams_[number].first) + " stride " +
                        std::to_string(streams_[number].second));
    lines.push_back("indices " + object(indices_.first) + " base " + std::to_string(indices_.second));
    lines.push_back("vertex shader " + std::to_string(vertexShader_));
    lines.push_back("pixel shader " + std::to_string(pixelShader_));
    // Transforms are listed without a zero filter, so a transform set to all zeros still shows,
    // while one never set does not.
    for (const auto& [state, matrix] : transforms_) {
        std::string text = "transform " + std::to_string(state);
        for (const auto& row : matrix.m)
            for (float value : row) text += " " + std::to_string(value);
        lines.push_back(text);
    }
    const std::array<float, 4> none{};
    for (const auto& [index, plane] : clipPlanes_)
        if (plane != none) lines.push_back("clip plane " + std::to_string(index) + floats(plane));
    for (const auto& [reg, values] : vertexConstants_)
        if (values != none) lines.push_back("vertex constant " + std::to_string(reg) + floats(values));
    for (const auto& [reg, values] : pixelConstants_)
        if (values != none) lines.push_back("pixel constant " + std::to_string(reg) + floats(values));
    return lines;
}

FakeDevice::Snapshot FakeDevice::snapshot() const {
    // A snapshot holds neither bindings nor transforms, so applying a block never touches
    // references.
    return {renderStates_, stageStates_, clipPlanes_, vertexConstants_, pixelConstants_,
            viewport_,     vertexShader_, pixelShader_};
}

// The block type is ignored: every block captures all snapshot state as it stands when created.
// Tokens start at 1 and are never reused.
HRESULT FakeDevice::impl_CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD* token) {
    if (!token) return D3DERR_INVALIDCALL;
    *token = nextStateBlock_++;
    stateBlocks_[*token] = snapshot();
    return D3D_OK;
}

HRESULT FakeDevice::impl_CaptureStateBlock(DWORD token) {
    auto found = stateBlocks_.find(token);
    if (found == stateBlocks_.end()) return D3DERR_INVALIDCALL;
    found->second = snapshot();
    return D3D_OK;
}

HRESULT FakeDevice::impl_ApplyStateBlock(DWORD token) {
    auto found = stateBlocks_.find(token);
    if (found == stateBlocks_.end()) return D3DERR_INVALIDCALL;
    const Snapshot& block = found->second;
    // Whole maps are replaced, not merged. A render state first set after the capture is gone
    // after Apply and reads 0 again.
    renderStates_ = block.renderStates;
    stageStates_ = block.stageStates;
    clipPlanes_ = block.clipPlanes;
    vertexConstants_ = block.vertexConstants;
    pixelConstants_ = block.pixelConstants;
    viewport_ = block.viewport;
    vertexShader_ = block.vertexShader;
    pixelShader_ = block.pixelShader;
    return D3D_OK;
}

HRESULT FakeDevice::impl_DeleteStateBlock(DWORD token) {
    // An unknown or already deleted token is refused.
    return stateBlocks_.erase(token) ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace fake

// The fake device's life: its own surfaces, creation of resources, Reset.
#include "fake/fake_device.h"

#include "fake/fake_direct3d.h"
#include "fake/fake_runtime.h"

namespace fake {

FakeDevice::FakeDevice(Runtime& runtime, std::string name, FakeDirect3D* parent,
                       const D3DPRESENT_PARAMETERS& params)
    : Counted(runtime, std::move(name)), parent_(parent) {
    // The device keeps one reference on its parent for its whole life, and onDeath gives it back
    // as its last step, so the parent outlives every device made from it.
    parent_->retain();
    // The own surfaces are made first because everything below, and the viewport inside, is taken
    // from the back buffer they create.
    createOwnSurfaces(params);
    // The runtime's defaults where they differ from 0.
    renderStates_[D3DRS_ZENABLE] = params.EnableAutoDepthStencil ? 1 : 0;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    // With textures_ holding 8 slots, this stores 16 entries, U and V for stages 0 to 7, so
    // stateLines lists them from the start even though no game set them.
    for (DWORD stage = 0; stage < textures_.size(); ++stage)
        for (DWORD type : {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV}) stageStates_[{stage, type}] = D3DTADDRESS_WRAP;
}

void FakeDevice::createOwnSurfaces(const D3DPRESENT_PARAMETERS& params) {
    // A zero field in the parameters falls back on its own: width 0 and height 600 give a 640 by
    // 600 back buffer, and format 0 gives D3DFMT_X8R8G8B8.
    D3DSURFACE_DESC desc = surfaceDesc(params.BackBufferWidth ? params.BackBufferWidth : 640,
                                       params.BackBufferHeight ? params.BackBufferHeight : 480,
                                       params.BackBufferFormat ? params.BackBufferFormat : D3DFMT_X8R8G8B8,
                                       D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    backBuffer_ = runtime().make<FakeSurface>(runtime().nextName("backbuffer"), this, desc);
    backBuffer_->implicit = true;
    // The creation reference is booked as the device's own without a retain, and the hold below
    // adds a second one for the binding, so heldOn reports 2 for a fresh back buffer.
    held_[backBuffer_] = 1;  // the device's own
    renderTarget_ = backBuffer_;
    hold(backBuffer_);  // bound as the render target
    // For a 640 by 480 back buffer this is {0, 0, 640, 480, 0, 1}.
    viewport_ = fullViewport(*backBuffer_);
    // Without an auto depth stencil both stay null, and GetDepthStencilSurface then answers
    // D3DERR_NOTFOUND.
    depth_ = nullptr;
    depthStencil_ = nullptr;
    if (params.EnableAutoDepthStencil) {
        // The depth surface keeps the back buffer's size and pool, and only its format and usage
        // change.
        desc.Format = params.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        depth_ = runtime().make<FakeSurface>(runtime().nextName("depth"), this, desc);
        depth_->implicit = true;
        held_[depth_] = 1;
        depthStencil_ = depth_;
        hold(depth_);
    }
}

void FakeDevice::releaseOwnSurfaces() {
    // The binding references go first, then the own ones: a back buffer that is still the render
    // target is let go twice, once per reference. A surface that a game bound with SetRenderTarget
    // loses only its binding reference here.
    if (renderTarget_) letGo(renderTarget_);
    if (depthStencil_) letGo(depthStencil_);
    if (backBuffer_) letGo(backBuffer_);
    if (depth_) letGo(depth_);
    // Clearing the pointers keeps a later call, such as onDeath after a Reset, from letting go of
    // the same surfaces again.
    renderTarget_ = depthStencil_ = backBuffer_ = depth_ = nullptr;
}

void FakeDevice::onDeath() {
    releaseOwnSurfaces();
    for (auto& texture : textures_) bind(texture, static_cast<IDirect3DBaseTexture8*>(nullptr));
    for (auto& stream : streams_) bind(stream.first, static_cast<IDirect3DVertexBuffer8*>(nullptr));
    bind(indices_.first, static_cast<IDirect3DIndexBuffer8*>(nullptr));
    parent_->releaseReference();
}

ULONG FakeDevice::heldOn(const FakeObject& child) const {
    // held_ is keyed by the counted object, the same key hold and letGo use, so a child never held
    // reads 0.
    auto found = held_.find(&child.counted());
    return found == held_.end() ? 0 : found->second;
}

void FakeDevice::hold(FakeObject* object) {
    ++held_[&object->counted()];
    // The map and the real count move together, so heldOn always matches the references the device
    // took through hold.
    object->retain();
}

void FakeDevice::letGo(FakeObject* object) {
    --held_[&object->counted()];
    object->releaseReference();
}

void FakeDevice::noteResourceCount(const FakeObject& child) {
    // Example: a bound texture with 3 references, 1 of them the device's, is referenced from
    // outside. It takes one reference on the device. When it falls back to 1, or dies, that
    // reference is given back. The set keeps it at one per resource.
    const bool referencedFromOutside = child.alive() && child.references() > heldOn(child);
    const bool holding = holdingResources_.count(&child) > 0;
    if (referencedFromOutside && !holding) {
        holdingResources_.insert(&child);
        retain();
    } else if (!referencedFromOutside && holding) {
        holdingResources_.erase(&child);
        releaseReference();
    }
}

bool FakeDevice::defaultPoolObjectsAlive() const {
    for (const FakeObject* object : runtime().objects()) {
        auto* child = dynamic_cast<const DeviceChild*>(object);
        // Children of other devices, resources outside the default pool and dead objects never
        // block a Reset.
        if (!child || child->device() != this || child->pool() != D3DPOOL_DEFAULT || !object->alive()) continue;
        auto* surface = dynamic_cast<const FakeSurface*>(object);
        // The device's own surfaces hold one reference for the device and one
        // for being bound; any more belongs to somebody else.
        if (surface && surface->implicit) {
            // A back buffer that is still the render target owns 2 references. If a game kept it
            // from GetBackBuffer it has 3, which is more than 2, so Reset is refused. Once another
            // surface is bound, the back buffer owns only 1.
            ULONG own = 1 + (surface == renderTarget_ || surface == depthStencil_ ? 1 : 0);
            if (surface->references() <= own) continue;
        }
        return true;
    }
    return false;
}

HRESULT FakeDevice::impl_Reset(D3DPRESENT_PARAMETERS* params) {
    // Both refusals happen before anything changes, so a refused Reset leaves the device exactly
    // as it was.
    if (!params || defaultPoolObjectsAlive()) return D3DERR_INVALIDCALL;
    // Only texture bindings are cleared: streams, indices, states and shaders carry over a Reset.
    // The old own surfaces are let go before the new ones are made from the new parameters.
    for (auto& texture : textures_) bind(texture, static_cast<IDirect3DBaseTexture8*>(nullptr));
    releaseOwnSurfaces();
    createOwnSurfaces(*params);
    return D3D_OK;
}

HRESULT FakeDevice::impl_GetDirect3D(IDirect3D8** direct3D) {
    if (!direct3D) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own, which it must release.
    parent_->retain();
    *direct3D = parent_;
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture8** texture) {
    // The levels, usage and pool are not checked, so any of them makes a texture.
    if (!texture || width == 0 || height == 0 || refusedTextureFormats.count(format)) return D3DERR_INVALIDCALL;
    *texture = track(runtime().make<FakeTexture>(runtime().nextName("texture"), this, width, height, levels,
                                                 usage, format, pool));
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    // The fields follow D3DVERTEXBUFFER_DESC's order: format, type, usage, pool, size, FVF.
    D3DVERTEXBUFFER_DESC desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    *buffer = track(runtime().make<FakeVertexBuffer>(runtime().nextName("vb"), this, desc));
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer8** buffer) {
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    D3DINDEXBUFFER_DESC desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    *buffer = track(runtime().make<FakeIndexBuffer>(runtime().nextName("ib"), this, desc));
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample, BOOL, IDirect3DSurface8** surface) {
    // The lockable flag is ignored. A render target made here is in the default pool, so while it
    // lives, Reset is refused.
    if (!surface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    *surface = track(runtime().make<FakeSurface>(
        runtime().nextName("surface"), this,
        surfaceDesc(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multiSample)));
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                   D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) {
    if (!surface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    *surface = track(runtime().make<FakeSurface>(
        runtime().nextName("surface"), this,
        surfaceDesc(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multiSample)));
    return D3D_OK;
}

HRESULT FakeDevice::impl_CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                            IDirect3DSurface8** surface) {
    // Image surfaces go to system memory with usage 0, so they never block a Reset.
    if (!surface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    *surface = track(runtime().make<FakeSurface>(runtime().nextName("surface"), this,
                                                 surfaceDesc(width, height, format, 0, D3DPOOL_SYSTEMMEM,
                                                             D3DMULTISAMPLE_NONE)));
    return D3D_OK;
}

}  // namespace fake

/*
 * Builds a textured cube, 1000 across, with its own texture and buffers at construction, and draws
 * it in the sky-box pass centred on the camera, scaled by one plus the water colour. render()
 * wraps its state changes in a DeviceStateGuard so the engine's record of device state stays true,
 * and skips everything if any resource was refused.
 */
#include "sky_node.h"

#include <cmath>
#include <cstring>

#include "device_state_guard.h"
#include "marked_mesh.h"

namespace water {

using namespace irr;

namespace {

constexpr UINT skyTextureSize = 256;  // the width the library's colour probe looks for
constexpr float skyHalfSize = 500.0f;
// Eight corners, twelve triangles: a draw of more than twelve would end the
// fog-off phase before the library could redirect it.
const u16 boxIndices[36] = {0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7, 0, 2, 4, 4, 2, 6,
                            1, 5, 3, 3, 5, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 6, 3, 7};

D3DCOLOR mix(D3DCOLOR a, D3DCOLOR b, float t) {
    auto channel = [&](int shift) {
        // Linear blend of one byte channel, rounded: 40 and 200 at t = 0.25 give 80.
        const float value = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<D3DCOLOR>(value + 0.5f) << shift;
    };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

template <class Buffer> void fill(Buffer* buffer, const void* data, UINT size) {
    BYTE* target = nullptr;
    // On a failed lock nothing is copied.
    if (buffer->Lock(0, size, &target, 0) != D3D_OK) return;
    std::memcpy(target, data, size);
    buffer->Unlock();
}

}  // namespace

SkyNode::SkyNode(scene::ISceneManager* manager, IDirect3DDevice8* device, const float (&waterColour)[3])
    : ISceneNode(manager->getRootSceneNode(), manager), device_(device) {
    // Colour (0.1, 0.3, 0.5) gives scales (1.1, 1.3, 1.5).
    for (int i = 0; i < 3; ++i) scale_[i] = 1.0f + waterColour[i];
    box_.reset(core::vector3df(-skyHalfSize));
    box_.addInternalPoint(core::vector3df(skyHalfSize));
    // The sky follows the camera, so its box never decides whether it is drawn.
    setAutomaticCulling(scene::EAC_OFF);
    createTexture();
    createBox();
}

SkyNode::~SkyNode() {
    if (texture_) texture_->Release();
    if (vertices_) vertices_->Release();
    if (indices_) indices_->Release();
}

// Deep blue overhead, pale at the horizon, with bands of cloud.
void SkyNode::createTexture() {
    if (device_->CreateTexture(skyTextureSize, skyTextureSize, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture_) !=
        D3D_OK) {
        texture_ = nullptr;
        return;
    }
    D3DLOCKED_RECT locked;
    // If the lock fails the texture is kept, unfilled.
    if (texture_->LockRect(0, &locked, nullptr, 0) != D3D_OK) return;
    // One turn over the width: the x term makes two whole waves across 256 pixels, so the left and
    // right edges meet.
    const float turn = 6.2831853f / skyTextureSize;
    for (UINT y = 0; y < skyTextureSize; ++y) {
        // t runs from 0 on the top row to 1 on the bottom.
        const D3DCOLOR row = mix(0xFF2F5FA8, 0xFFCFE0EE, static_cast<float>(y) / (skyTextureSize - 1));
        // Rows are addressed through the locked pitch, which may exceed 256 pixels' worth of
        // bytes.
        auto* pixels = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < skyTextureSize; ++x) {
            const float wave = std::sin(2 * turn * x + 1.7f * std::sin(3 * turn * y)) * std::sin(4 * turn * y);
            // Only the crests above 0.3 become cloud, rescaled to 0..1; wave 0.65 gives cloud 0.5
            // and a 40 percent mix toward white.
            const float cloud = wave > 0.3f ? (wave - 0.3f) / 0.7f : 0.0f;
            pixels[x] = mix(row, 0xFFFFFFFF, 0.8f * cloud);
        }
    }
    texture_->UnlockRect(0);
}

void SkyNode::createBox() {
    MarkedVertex corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 picks x, bit 1 y, bit 2 z; corner 6 is (-500, 500, 500) with u 0, v 0, so v runs
        // down the sides.
        corners[i] = {(i & 1) ? skyHalfSize : -skyHalfSize, (i & 2) ? skyHalfSize : -skyHalfSize,
                      (i & 4) ? skyHalfSize : -skyHalfSize, 0xFFFFFFFF, (i & 1) ? 1.0f : 0.0f,
                      (i & 2) ? 0.0f : 1.0f};
    }
    // A refused buffer stays null, which ready() reports and render() honours.
    if (device_->CreateVertexBuffer(sizeof corners, D3DUSAGE_WRITEONLY, markedVertexFormat, D3DPOOL_MANAGED,
                                    &vertices_) != D3D_OK)
        vertices_ = nullptr;
    if (device_->CreateIndexBuffer(sizeof boxIndices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                   &indices_) != D3D_OK)
        indices_ = nullptr;
    if (vertices_) fill(vertices_, corners, sizeof corners);
    if (indices_) fill(indices_, boxIndices, sizeof boxIndices);
}

void SkyNode::OnRegisterSceneNode() {
    // The sky-box pass comes before the solid nodes, so the sky lies under everything.
    if (IsVisible) SceneManager->registerNodeForRendering(this, scene::ESNRP_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
}

void SkyNode::render() {
    if (!ready()) return;
    DeviceStateGuard guard(device_);
    // Around the camera, scaled by the water colour: no marker, since every
    // scale stays far below 100.
    const core::vector3df eye = SceneManager->getActiveCamera()->getAbsolutePosition();
    D3DMATRIX world{};
    world._11 = scale_[0];
    world._22 = scale_[1];
    world._33 = scale_[2];
    world._41 = eye.X;
    world._42 = eye.Y;
    world._43 = eye.Z;
    world._44 = 1.0f;

    device_->SetRenderState(D3DRS_FOGENABLE, FALSE);  // the fog-off phase begins
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);  // and with depth off the probe runs
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetTexture(0, texture_);
    // The texture alone gives the colour; stage 1 is disabled so no earlier material's second
    // stage adds to it.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetVertexShader(markedVertexFormat);
    device_->SetStreamSource(0, vertices_, sizeof(MarkedVertex));
    device_->SetIndices(indices_, 0);
    device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 0, 12);
}

}  // namespace water

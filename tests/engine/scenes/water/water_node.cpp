#include "water_node.h"

#include "device_state_guard.h"

namespace water {

using namespace irr;

namespace {

constexpr int surfaceTiles = 16;

void setUnmarkedWorld(IDirect3DDevice8* device) {
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
}

// The mesh a node shows at this moment: an animated node's current frame.
scene::IMesh* currentMesh(scene::ISceneNode* node) {
    switch (node->getType()) {
        case scene::ESNT_ANIMATED_MESH: {
            auto* animated = static_cast<scene::IAnimatedMeshSceneNode*>(node);
            return animated->getMesh()->getMesh(static_cast<s32>(animated->getFrameNr()));
        }
        case scene::ESNT_MESH:
        case scene::ESNT_CUBE:
        case scene::ESNT_SPHERE:
            return static_cast<scene::IMeshSceneNode*>(node)->getMesh();
        default:
            return nullptr;
    }
}

}  // namespace

WaterNode::WaterNode(scene::ISceneManager* manager, IDirect3DDevice8* device, float width, float depth,
                     video::SColor colour, bool triggersWater)
    : ISceneNode(manager->getRootSceneNode(), manager), device_(device), triggersWater_(triggersWater) {
    box_.reset(core::vector3df(-width / 2, waterLevel, -depth / 2));
    box_.addInternalPoint(core::vector3df(width / 2, waterLevel, depth / 2));
    setAutomaticCulling(scene::EAC_OFF);
    std::vector<MarkedVertex> vertices;
    std::vector<u16> indices;
    for (int row = 0; row <= surfaceTiles; ++row)
        for (int column = 0; column <= surfaceTiles; ++column)
            vertices.push_back({-width / 2 + width * column / surfaceTiles, waterLevel,
                                -depth / 2 + depth * row / surfaceTiles, colour.color, static_cast<float>(column),
                                static_cast<float>(row)});
    for (int row = 0; row < surfaceTiles; ++row)
        for (int column = 0; column < surfaceTiles; ++column) {
            const u16 corner = static_cast<u16>(row * (surfaceTiles + 1) + column);
            const u16 next = static_cast<u16>(corner + surfaceTiles + 1);
            const u16 quad[6] = {corner, next, static_cast<u16>(corner + 1),
                                 static_cast<u16>(corner + 1), next, static_cast<u16>(next + 1)};
            indices.insert(indices.end(), quad, quad + 6);
        }
    surface_.add(vertices.data(), static_cast<unsigned>(vertices.size()), indices.data(),
                 static_cast<unsigned>(indices.size()));
}

void WaterNode::reflect(scene::ISceneNode* node) {
    reflected_.push_back({node, reflectionMarker, std::make_unique<MarkedMesh>()});
}

void WaterNode::reflectLight(scene::ISceneNode* node) {
    reflected_.push_back({node, mirrorMarker, std::make_unique<MarkedMesh>()});
}

void WaterNode::OnRegisterSceneNode() {
    if (IsVisible) SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
    ISceneNode::OnRegisterSceneNode();
}

void WaterNode::drawSurface() {
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    surface_.draw(device_, waterMarker);
    setUnmarkedWorld(device_);
}

void WaterNode::drawReflection(Reflected& reflected) {
    scene::IMesh* mesh = currentMesh(reflected.node);
    if (!mesh || !reflected.node->isVisible()) return;
    reflected.mesh->clear();
    reflected.mesh->add(*mesh, reflected.node->getAbsoluteTransformation(), true);
    // The engine binds the node's textures (and records that it did: see render()).
    SceneManager->getVideoDriver()->setMaterial(reflected.node->getMaterial(0));
    reflected.mesh->draw(device_, reflected.marker);
}

void WaterNode::render() {
    {
        DeviceStateGuard guard(device_);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);  // a mirror image turns its triangles round
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        drawSurface();
        // Without the library the mirrored copies land in the frame, under the
        // surface just drawn; LESS keeps what lies on the surface itself hidden.
        device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        for (Reflected& reflected : reflected_) drawReflection(reflected);
        if (triggersWater_) {
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);  // the library draws the water here
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        }
        setUnmarkedWorld(device_);  // the engine's own world matrices come next
    }
    // The guard has put back the textures bound before this node; the engine
    // still believes the last reflected node's are bound. An empty material
    // makes it forget, so that it binds its next material's textures again.
    SceneManager->getVideoDriver()->setMaterial(video::SMaterial());
}

}  // namespace water

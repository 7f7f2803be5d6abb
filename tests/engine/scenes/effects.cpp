// What the engine draws with blending and the stencil buffer: a character and
// a box casting stencil shadow volumes (z-fail) onto a floor, a fire of particles,
// the water-surface mesh animator on a two-layer reflection material, and two
// dynamic lights that circle the scene, each marked by a glowing billboard.
#include "scenes.h"

#include <d3d8.h>

namespace engine_scenes {

namespace {

using namespace irr;

// The engine's Direct3D 8 driver turns colour writes off to draw shadow
// volumes into the stencil buffer and does not turn them on again before it
// fills the shadowed pixels with the shadow colour, so its stencil shadows
// never reach the frame. A game on the engine works around that as this node
// does: drawn in the shadow pass after the volumes, it turns colour writes on
// through the engine's device, and the fill that follows shows.
class ShadowFillColourWrites : public scene::ISceneNode {
public:
    explicit ShadowFillColourWrites(scene::ISceneManager& scene)
        : ISceneNode(scene.getRootSceneNode(), &scene), box_(core::vector3df(0, 0, 0)) {
        setAutomaticCulling(scene::EAC_OFF);
    }
    void OnRegisterSceneNode() override {
        if (IsVisible) SceneManager->registerNodeForRendering(this, scene::ESNRP_SHADOW);
        ISceneNode::OnRegisterSceneNode();
    }
    void render() override {
        IDirect3DDevice8* device = SceneManager->getVideoDriver()->getExposedVideoData().D3D8.D3DDev8;
        device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                           D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
    }
    const core::aabbox3d<f32>& getBoundingBox() const override { return box_; }

private:
    core::aabbox3d<f32> box_;
};

class Effects : public Scene {
public:
    DeviceNeeds needs() const override {
        DeviceNeeds needs;
        needs.windowSize = {400, 300};
        needs.stencil = true;
        return needs;
    }
    u32 frameCount() const override { return 30; }
    bool capturesFrame(u32 frame) const override { return frame == 5 || frame == 17 || frame == 29; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        video::ITexture* floorTexture = media.texture(Media::file("wall.bmp"));
        video::ITexture* stones = media.texture(Media::converted("stones.jpg"));
        video::ITexture* water = media.texture(Media::converted("water.jpg"));
        video::ITexture* fire = media.texture(Media::file("fire.bmp"));
        video::ITexture* glow = media.texture(Media::file("particlewhite.bmp"));
        video::ITexture* skin = media.texture(Media::file("sydney.bmp"));
        scene::IAnimatedMesh* sydney = media.mesh(Media::file("sydney.md2"));
        if (!media.complete()) return false;

        scene::IAnimatedMesh* floorMesh = scene.addHillPlaneMesh("effects-floor", {40, 40}, {8, 8}, nullptr, 0, {0, 0},
                                                                 {4, 4});
        scene::ISceneNode* floor = scene.addMeshSceneNode(floorMesh->getMesh(0), nullptr, -1, {0, 0, 40});
        floor->setMaterialTexture(0, floorTexture);

        // The water: a hilly plane that the animator moves, stones seen through a reflection layer.
        scene::IAnimatedMesh* waterMesh =
            scene.addHillPlaneMesh("effects-water", {10, 10}, {16, 16}, nullptr, 0, {0, 0}, {6, 6});
        scene::ISceneNode* waterNode = scene.addWaterSurfaceSceneNode(waterMesh->getMesh(0), 2.0f, 300.0f, 20.0f,
                                                                      nullptr, -1, {-60, 2, 120});
        waterNode->setMaterialTexture(0, stones);
        waterNode->setMaterialTexture(1, water);
        waterNode->setMaterialType(video::EMT_REFLECTION_2_LAYER);

        scene::IAnimatedMeshSceneNode* figure =
            scene.addAnimatedMeshSceneNode(sydney, nullptr, -1, {30, 24, 60}, {0, 200, 0});
        figure->setMaterialTexture(0, skin);
        figure->setMD2Animation(scene::EMAT_RUN);
        figure->addShadowVolumeSceneNode();
        scene::IMeshSceneNode* box = scene.addCubeSceneNode(16, nullptr, -1, {-10, 12, 20}, {0, 30, 0});
        box->setMaterialTexture(0, floorTexture);
        box->addShadowVolumeSceneNode();
        scene.setShadowColor(video::SColor(150, 0, 0, 0));

        scene::IParticleSystemSceneNode* particles = scene.addParticleSystemSceneNode(false, nullptr, -1, {-40, 2, 50});
        scene::IParticleEmitter* emitter = particles->createBoxEmitter(
            core::aabbox3df(-6, 0, -6, 6, 1, 6), {0.0f, 0.05f, 0.0f}, 60, 90, video::SColor(0, 255, 255, 255),
            video::SColor(0, 255, 255, 255), 600, 1400, 0, {8, 8}, {14, 14});
        particles->setEmitter(emitter);
        emitter->drop();
        scene::IParticleAffector* fade = particles->createFadeOutParticleAffector();
        particles->addAffector(fade);
        fade->drop();
        particles->setMaterialFlag(video::EMF_LIGHTING, false);
        particles->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
        particles->setMaterialTexture(0, fire);
        particles->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);

        scene.setAmbientLight(video::SColorf(0.2f, 0.2f, 0.2f));
        const struct {
            core::vector3df centre;
            f32 radius, speed;
            video::SColorf colour;
        } lights[] = {
            {{0, 70, 60}, 60, 0.002f, {1.0f, 0.6f, 0.4f}},
            {{10, 40, 40}, 45, -0.003f, {0.4f, 0.6f, 1.0f}},
        };
        for (const auto& light : lights) {
            scene::ILightSceneNode* node = scene.addLightSceneNode(nullptr, light.centre, light.colour, 250);
            scene::ISceneNodeAnimator* circle = scene.createFlyCircleAnimator(light.centre, light.radius, light.speed);
            node->addAnimator(circle);
            circle->drop();
            scene::IBillboardSceneNode* marker = scene.addBillboardSceneNode(node, {20, 20});
            marker->setMaterialFlag(video::EMF_LIGHTING, false);
            marker->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
            marker->setMaterialTexture(0, glow);
        }

        scene.addCameraSceneNode(nullptr, {-20, 80, -70}, {0, 10, 60});
        // Last in the scene graph, so last among the shadow nodes.
        auto* fix = new ShadowFillColourWrites(scene);
        fix->drop();
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }
};

}  // namespace

std::unique_ptr<Scene> makeEffects() { return std::make_unique<Effects>(); }

}  // namespace engine_scenes

// Render to texture: each frame first draws a turning character into a
// texture render target from a camera of its own, then switches back to the
// back buffer and draws a spinning cube that wears that texture beside the
// character itself.
#include "scenes.h"

#include "texture_target.h"

namespace engine_scenes {

namespace {

using namespace irr;

class RenderToTexture : public Scene {
public:
    u32 frameCount() const override { return 20; }
    bool capturesFrame(u32 frame) const override { return frame == 0 || frame == 9 || frame == 19; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        scene::IAnimatedMesh* fairy = media.mesh(Media::file("faerie.md2"));
        video::ITexture* skin = media.texture(Media::file("faerie2.bmp"));
        if (!media.complete()) return false;
        if (!target_.make(device, media, {128, 128}, "scene-target")) return false;

        scene::IAnimatedMeshSceneNode* figure = scene.addAnimatedMeshSceneNode(fairy, nullptr, -1, {0, 0, 0});
        figure->setMaterialTexture(0, skin);
        figure->setMaterialFlag(video::EMF_LIGHTING, false);
        figure->setMD2Animation(scene::EMAT_STAND);
        scene::ISceneNodeAnimator* turn = scene.createRotationAnimator({0, 0.6f, 0});
        figure->addAnimator(turn);
        turn->drop();

        cube_ = scene.addCubeSceneNode(40, nullptr, -1, {60, 10, 20});
        cube_->setMaterialTexture(0, target_.texture());
        cube_->setMaterialFlag(video::EMF_LIGHTING, false);
        scene::ISceneNodeAnimator* spin = scene.createRotationAnimator({0.3f, 0.5f, 0});
        cube_->addAnimator(spin);
        spin->drop();

        targetCamera_ = scene.addCameraSceneNode(nullptr, {-10, 30, -50}, {0, 10, 0});
        mainCamera_ = scene.addCameraSceneNode(nullptr, {20, 40, -110}, {30, 10, 0});
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override {
        // The character alone into the texture, then the frame with the cube wearing it.
        target_.drawThrough(device, cube_, targetCamera_, video::SColor(255, 90, 30, 30), mainCamera_, clearColour());
    }

private:
    TextureTarget target_;
    scene::ISceneNode* cube_ = nullptr;
    scene::ICameraSceneNode* targetCamera_ = nullptr;
    scene::ICameraSceneNode* mainCamera_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeRenderToTexture() { return std::make_unique<RenderToTexture>(); }

}  // namespace engine_scenes

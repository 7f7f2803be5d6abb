// Render to texture: each frame first draws a turning character into a
// texture render target from a camera of its own, then switches back to the
// back buffer and draws a spinning cube that wears that texture beside the
// character itself.
#include "scenes.h"

namespace engine_scenes {

namespace {

using namespace irr;

class RenderToTexture : public Scene {
public:
    u32 frameCount() const override { return 20; }
    bool capturesFrame(u32 frame) const override { return frame == 0 || frame == 9 || frame == 19; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        video::IVideoDriver& driver = *device.getVideoDriver();
        scene::IAnimatedMesh* fairy = media.mesh(Media::file("faerie.md2"));
        video::ITexture* skin = media.texture(Media::file("faerie2.bmp"));
        if (!media.complete()) return false;
        if (!driver.queryFeature(video::EVDF_RENDER_TO_TARGET)) {
            media.missing("render targets (the driver has none)");
            return false;
        }
        target_ = driver.addRenderTargetTexture({128, 128}, "scene-target");
        if (!target_) {
            media.missing("the render-target texture");
            return false;
        }

        figure_ = scene.addAnimatedMeshSceneNode(fairy, nullptr, -1, {0, 0, 0});
        figure_->setMaterialTexture(0, skin);
        figure_->setMaterialFlag(video::EMF_LIGHTING, false);
        figure_->setMD2Animation(scene::EMAT_STAND);
        scene::ISceneNodeAnimator* turn = scene.createRotationAnimator({0, 0.6f, 0});
        figure_->addAnimator(turn);
        turn->drop();

        cube_ = scene.addCubeSceneNode(40, nullptr, -1, {60, 10, 20});
        cube_->setMaterialTexture(0, target_);
        cube_->setMaterialFlag(video::EMF_LIGHTING, false);
        scene::ISceneNodeAnimator* spin = scene.createRotationAnimator({0.3f, 0.5f, 0});
        cube_->addAnimator(spin);
        spin->drop();

        targetCamera_ = scene.addCameraSceneNode(nullptr, {-10, 30, -50}, {0, 10, 0});
        mainCamera_ = scene.addCameraSceneNode(nullptr, {20, 40, -110}, {30, 10, 0});
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        video::IVideoDriver& driver = *device.getVideoDriver();
        // Into the texture: the character alone (the cube, which wears the texture, hidden).
        driver.setRenderTarget(target_, true, true, video::SColor(255, 90, 30, 30));
        cube_->setVisible(false);
        scene.setActiveCamera(targetCamera_);
        scene.drawAll();
        // Back to the frame: the cube wears what was just drawn.
        driver.setRenderTarget(nullptr, true, true, clearColour());
        cube_->setVisible(true);
        scene.setActiveCamera(mainCamera_);
        scene.drawAll();
    }

private:
    video::ITexture* target_ = nullptr;
    scene::IAnimatedMeshSceneNode* figure_ = nullptr;
    scene::ISceneNode* cube_ = nullptr;
    scene::ICameraSceneNode* targetCamera_ = nullptr;
    scene::ICameraSceneNode* mainCamera_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeRenderToTexture() { return std::make_unique<RenderToTexture>(); }

}  // namespace engine_scenes

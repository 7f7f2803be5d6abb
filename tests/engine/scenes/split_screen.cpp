// Split screen: one scene drawn four times a frame into the four quarters of
// the window, each through its own camera and viewport, as a game for four
// players draws it.
#include "scenes.h"

namespace engine_scenes {

namespace {

using namespace irr;

// build() makes the cameras once; each draw() then walks the quarters, setting viewport, camera
// and aspect ratio before drawing the whole scene into each.
class SplitScreen : public Scene {
public:
    DeviceNeeds needs() const override { return {{400, 300}}; }
    u32 frameCount() const override { return 16; }
    // Frames run 0 to 15, so this keeps the fourth and the last.
    bool capturesFrame(u32 frame) const override { return frame == 3 || frame == 15; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        scene::IAnimatedMesh* sydney = media.mesh(Media::file("sydney.md2"));
        video::ITexture* skin = media.texture(Media::file("sydney.bmp"));
        video::ITexture* floorTexture = media.texture(Media::converted("rockwall.jpg"));
        video::ITexture* ball = media.texture(Media::converted("earth.jpg"));
        // All four are requested before complete() is checked, and build returns before adding any
        // node if the check fails.
        if (!media.complete()) return false;

        // Tiles of 20 by 20, ten each way, make a 200 by 200 plane with hills 8 high, two by two
        // of them, and the texture repeated five times each way; the node puts it 26 below the
        // origin.
        scene::IAnimatedMesh* floorMesh =
            scene.addHillPlaneMesh("split-floor", {20, 20}, {10, 10}, nullptr, 8, {2, 2}, {5, 5});
        scene::ISceneNode* floor = scene.addMeshSceneNode(floorMesh->getMesh(0), nullptr, -1, {0, -26, 0});
        floor->setMaterialTexture(0, floorTexture);
        floor->setMaterialFlag(video::EMF_LIGHTING, false);

        scene::IAnimatedMeshSceneNode* figure = scene.addAnimatedMeshSceneNode(sydney);
        figure->setMaterialTexture(0, skin);
        figure->setMaterialFlag(video::EMF_LIGHTING, false);
        figure->setMD2Animation(scene::EMAT_SALUTE);

        scene::ISceneNode* sphere = scene.addSphereSceneNode(12, 24, nullptr, -1, {40, 10, 0});
        sphere->setMaterialTexture(0, ball);
        sphere->setMaterialFlag(video::EMF_LIGHTING, false);
        scene::ISceneNodeAnimator* orbit = scene.createFlyCircleAnimator({0, 10, 0}, 40, 0.002f);
        sphere->addAnimator(orbit);
        // addAnimator keeps its own reference, so dropping the one from createFlyCircleAnimator
        // leaves the node the only holder.
        orbit->drop();

        // Each camera looks at (0, 5, 0); the overhead one sits at z = -1, so its view is not
        // exactly along the vertical.
        const core::vector3df eyes[4] = {{0, 20, -70}, {70, 20, 0}, {0, 90, -1}, {-50, 5, -50}};
        for (int i = 0; i < 4; ++i) cameras_[i] = scene.addCameraSceneNode(nullptr, eyes[i], {0, 5, 0});
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        video::IVideoDriver& driver = *device.getVideoDriver();
        const core::dimension2du size = driver.getScreenSize();
        // At 400 by 300 each quarter is 200 by 150.
        const s32 w = size.Width / 2, h = size.Height / 2;
        const core::rect<s32> quarters[4] = {{0, 0, w, h}, {w, 0, 2 * w, h}, {0, h, w, 2 * h}, {w, h, 2 * w, 2 * h}};
        for (int i = 0; i < 4; ++i) {
            driver.setViewPort(quarters[i]);
            scene.setActiveCamera(cameras_[i]);
            // The engine keeps each camera's aspect ratio; a quarter has the window's.
            cameras_[i]->setAspectRatio(static_cast<f32>(w) / h);
            scene.drawAll();
        }
        // Leaves the whole window as the viewport, not the bottom-right quarter the loop ended on.
        driver.setViewPort({0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)});
    }

private:
    // Index i is the camera of quarters[i]; null until build() succeeds, and the scene manager
    // owns the nodes.
    scene::ICameraSceneNode* cameras_[4] = {};
};

}  // namespace

std::unique_ptr<Scene> makeSplitScreen() { return std::make_unique<SplitScreen>(); }

}  // namespace engine_scenes

// A window resize: the player drags the window larger halfway through, the
// engine resets the device to the new size (Reset, render states set anew),
// and drawing goes on at the new size. The scene keeps a render-target
// texture, which the engine must give back and make again around the Reset.
#include "scenes.h"

#include "texture_target.h"

#include <windows.h>

namespace engine_scenes {

namespace {

using namespace irr;

class WindowResize : public Scene {
public:
    DeviceNeeds needs() const override {
        DeviceNeeds needs;
        needs.windowSize = {320, 240};
        needs.resizable = true;
        return needs;
    }
    u32 frameCount() const override { return 12; }
    bool capturesFrame(u32 frame) const override { return frame == 5 || frame == 6 || frame == 11; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        scene::IAnimatedMesh* sydney = media.mesh(Media::file("sydney.md2"));
        video::ITexture* skin = media.texture(Media::file("sydney.bmp"));
        video::ITexture* wall = media.texture(Media::file("wall.bmp"));
        if (!media.complete()) return false;
        if (!target_.make(device, media, {64, 64}, "resize-target")) return false;

        scene::IAnimatedMeshSceneNode* figure = scene.addAnimatedMeshSceneNode(sydney, nullptr, -1, {-15, 0, 0});
        figure->setMaterialTexture(0, skin);
        figure->setMaterialFlag(video::EMF_LIGHTING, false);
        figure->setMD2Animation(scene::EMAT_JUMP);
        screen_ = scene.addCubeSceneNode(24, nullptr, -1, {28, 5, 0}, {0, 30, 0});
        screen_->setMaterialTexture(0, target_.texture());
        screen_->setMaterialFlag(video::EMF_LIGHTING, false);
        scene::ISceneNode* block = scene.addCubeSceneNode(14, nullptr, -1, {0, -30, -10});
        block->setMaterialTexture(0, wall);
        block->setMaterialFlag(video::EMF_LIGHTING, false);
        camera_ = scene.addCameraSceneNode(nullptr, {0, 10, -70}, {5, 0, 0});
        return true;
    }

    void beforeFrame(IrrlichtDevice& device, u32 frame) override {
        if (frame != frameCount() / 2) return;
        // Grown by the player: the window's outer size changes and the next
        // run() of the device sees WM_SIZE and resizes the driver.
        HWND window = reinterpret_cast<HWND>(device.getVideoDriver()->getExposedVideoData().D3D8.HWnd);
        RECT outer;
        GetWindowRect(window, &outer);
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 160, outer.bottom - outer.top + 120,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        device.run();
    }

    void draw(IrrlichtDevice& device, u32) override {
        const core::dimension2du size = device.getVideoDriver()->getScreenSize();
        camera_->setAspectRatio(static_cast<f32>(size.Width) / size.Height);
        target_.drawThrough(device, screen_, camera_, video::SColor(255, 20, 90, 40), camera_, clearColour());
    }

private:
    TextureTarget target_;
    scene::ISceneNode* screen_ = nullptr;
    scene::ICameraSceneNode* camera_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeWindowResize() { return std::make_unique<WindowResize>(); }

}  // namespace engine_scenes

// 2D drawing and the GUI over a 3D background: sprites cut from the engine's
// 2D demo picture with a colour key, a picture blended by its own alpha, a
// half-transparent gradient, lines, text in the built-in and a bitmap font,
// and a GUI window with the usual controls, its skin made half transparent.
#include "scenes.h"

namespace engine_scenes {

namespace {

using namespace irr;

// Builds a spinning crate and a GUI window once; each frame draws the 3D scene first, then 2D
// items and the GUI over it.
class Gui2d : public Scene {
public:
    // Only the first DeviceNeeds member is given, 400 by 300; the rest keep their defaults.
    DeviceNeeds needs() const override { return {{400, 300}}; }
    u32 frameCount() const override { return 12; }
    // Frames 2 and 11 are captured, so the sprite's pose and place and the logo's alpha differ
    // between the two pictures.
    bool capturesFrame(u32 frame) const override { return frame == 2 || frame == 11; }

    bool build(IrrlichtDevice& device, Media& media) override {
        video::IVideoDriver& driver = *device.getVideoDriver();
        scene::ISceneManager& scene = *device.getSceneManager();
        gui::IGUIEnvironment& gui = *device.getGUIEnvironment();
        // Kept in members because draw() uses them every frame; the crate is used only here.
        sprites_ = media.texture(Media::converted("2ddemo.png"));
        logo_ = media.texture(Media::file("irrlichtlogoalpha2.tga"));
        font_ = media.font(Media::file("fonthaettenschweiler.bmp"));
        video::ITexture* crate = media.texture(Media::converted("t351sml.jpg"));
        // Checked once after every lookup, so a missing file fails the build before any texture is
        // used.
        if (!media.complete()) return false;
        // The pixel at (0, 0) gives the colour made transparent throughout sprites_; the draws
        // below pass true to use that alpha.
        driver.makeColorKeyTexture(sprites_, core::position2d<s32>(0, 0));

        scene::ISceneNode* cube = scene.addCubeSceneNode(30, nullptr, -1, {0, 0, 40});
        cube->setMaterialTexture(0, crate);
        cube->setMaterialFlag(video::EMF_LIGHTING, false);
        // The node keeps the animator, so dropping the creator's reference leaves it attached.
        scene::ISceneNodeAnimator* spin = scene.createRotationAnimator({0.4f, 0.7f, 0});
        cube->addAnimator(spin);
        spin->drop();
        scene.addCameraSceneNode(nullptr, {0, 0, -10}, {0, 0, 40});

        gui::IGUISkin* skin = gui.getSkin();
        skin->setFont(font_);
        // Every default skin colour keeps its RGB but gets alpha 190 of 255, so the window and its
        // controls show the scene through them.
        for (s32 i = 0; i < gui::EGDC_COUNT; ++i) {
            video::SColor colour = skin->getColor(static_cast<gui::EGUI_DEFAULT_COLOR>(i));
            colour.setAlpha(190);
            skin->setColor(static_cast<gui::EGUI_DEFAULT_COLOR>(i), colour);
        }
        gui::IGUIWindow* window = gui.addWindow({200, 20, 390, 200}, false, L"Settings");
        gui.addStaticText(L"Players:", {10, 30, 80, 50}, false, false, window);
        gui::IGUIComboBox* players = gui.addComboBox({80, 30, 180, 50}, window);
        players->addItem(L"one");
        players->addItem(L"four");
        gui.addCheckBox(true, {10, 55, 180, 75}, window, -1, L"Split screen");
        gui::IGUIListBox* list = gui.addListBox({10, 80, 120, 140}, window, -1, true);
        for (const wchar_t* level : {L"20kdm2", L"terrain", L"room", L"water"}) list->addItem(level);
        // Index 1 selects "terrain".
        list->setSelected(1);
        gui.addScrollBar(false, {125, 80, 140, 140}, window)->setPos(30);
        gui.addEditBox(L"Player one", {10, 145, 120, 165}, true, window);
        gui.addButton({125, 145, 180, 170}, window, -1, L"Start");
        return true;
    }

    void draw(IrrlichtDevice& device, u32 frame) override {
        video::IVideoDriver& driver = *device.getVideoDriver();
        // Drawn first, so everything drawn after it lies over the 3D scene.
        device.getSceneManager()->drawAll();

        // A gradient band across the bottom, each corner with its own colour and alpha (160, 160,
        // 220, 40).
        driver.draw2DRectangle({0, 200, 400, 300}, video::SColor(160, 0, 0, 80), video::SColor(160, 0, 80, 0),
                               video::SColor(220, 80, 0, 0), video::SColor(40, 80, 80, 80));
        // The demo picture's imp, walking in two poses over the gradient, and
        // its background scaled into a corner with a colour at each corner.
        const core::rect<s32> poses[2] = {{349, 15, 385, 78}, {387, 15, 423, 78}};
        // The imp moves 8 pixels right a frame and alternates poses: frame 2 draws pose 0 at x 26,
        // frame 11 pose 1 at x 98.
        driver.draw2DImage(sprites_, {10 + 8 * static_cast<s32>(frame), 220}, poses[frame % 2], nullptr,
                           video::SColor(255, 255, 255, 255), true);
        const video::SColor corners[4] = {video::SColor(255, 255, 255, 255), video::SColor(255, 255, 160, 160),
                                          video::SColor(255, 160, 255, 160), video::SColor(255, 160, 160, 255)};
        // The 342 by 224 region is scaled down into a 100 by 65 rectangle, its corners tinted by
        // corners.
        driver.draw2DImage(sprites_, core::rect<s32>(130, 215, 230, 280), core::rect<s32>(0, 0, 342, 224), nullptr,
                           corners, true);
        // Alpha rises by 10 a frame from 120: 140 at frame 2, 230 at frame 11, the highest reached
        // in twelve frames, so it never passes 255.
        driver.draw2DImage(logo_, {10, 10}, {0, 0, 128, 128}, nullptr,
                           video::SColor(static_cast<u32>(120 + 10 * frame), 255, 255, 255), true);
        driver.draw2DLine({0, 199}, {399, 199}, video::SColor(255, 255, 255, 0));
        driver.draw2DRectangleOutline({180, 240, 390, 290}, video::SColor(255, 0, 255, 255));

        device.getGUIEnvironment()->getBuiltInFont()->draw(L"built-in font: frame text", {190, 250, 390, 265},
                                                           video::SColor(255, 255, 255, 255));
        font_->draw(L"Haettenschweiler", {190, 265, 390, 290}, video::SColor(200, 255, 220, 120));
        // GUI last, so the window covers every 2D item beneath it.
        device.getGUIEnvironment()->drawAll();
    }

private:
    video::ITexture* sprites_ = nullptr;
    video::ITexture* logo_ = nullptr;
    gui::IGUIFont* font_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeGui2d() { return std::make_unique<Gui2d>(); }

}  // namespace engine_scenes

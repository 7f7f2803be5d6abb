// Terrain from the engine's height map with a detail map on the second
// texture stage, linear fog, and the sky: a sky box for the first half of the
// flight over the hills, a sky dome for the second.
#include "scenes.h"

namespace engine_scenes {

namespace {

using namespace irr;

// build() sets up the ground, fog, both skies and a camera whose straight flight spans the whole
// run; beforeFrame() swaps the sky and re-aims the camera each frame, and draw() only draws.
class Terrain : public Scene {
public:
    DeviceNeeds needs() const override { return {{400, 300}}; }
    u32 frameCount() const override { return 24; }
    // Frames 11 and 12 sit either side of the sky change at frameCount() / 2.
    bool capturesFrame(u32 frame) const override { return frame == 0 || frame == 11 || frame == 12 || frame == 23; }
    video::SColor clearColour() const override { return video::SColor(255, 150, 160, 180); }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        video::IVideoDriver& driver = *device.getVideoDriver();
        video::ITexture* ground = media.texture(Media::converted("terrain-texture.jpg"));
        video::ITexture* detail = media.texture(Media::converted("detailmap3.jpg"));
        video::ITexture* sky[6];
        // The order addSkyBoxSceneNode takes its faces in: top, bottom, left, right, front, back.
        const char* sides[6] = {"up", "dn", "lf", "rt", "ft", "bk"};
        for (int side = 0; side < 6; ++side)
            sky[side] = media.texture(Media::converted(std::string("irrlicht2_") + sides[side] + ".jpg"));
        video::ITexture* dome = media.texture(Media::converted("skydome.jpg"));
        if (!media.complete()) return false;

        // Heightmap scaled by 40 across and 4.4 up, white vertex colour, five levels of detail,
        // 17-vertex patches, smoothing 4; a null result is recorded as missing media.
        scene::ITerrainSceneNode* terrain = scene.addTerrainSceneNode(
            Media::file("terrain-heightmap.bmp").c_str(), nullptr, -1, {0, 0, 0}, {0, 0, 0}, {40, 4.4f, 40},
            video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 4);
        if (!terrain) {
            media.missing("terrain from " + Media::file("terrain-heightmap.bmp"));
            return false;
        }
        terrain->setMaterialFlag(video::EMF_LIGHTING, false);
        terrain->setMaterialFlag(video::EMF_FOG_ENABLE, true);
        terrain->setMaterialTexture(0, ground);
        terrain->setMaterialTexture(1, detail);
        terrain->setMaterialType(video::EMT_DETAIL_MAP);
        // The base texture once over the terrain, the detail map on stage 1 twenty times.
        terrain->scaleTexture(1.0f, 20.0f);
        // Linear fog from 1500 to 6000 (the density does not apply to linear fog), in the clear
        // colour's shade so far hills fade into the background; it reaches only materials with fog
        // enabled, as the terrain's is.
        driver.setFog(video::SColor(0, 150, 160, 180), video::EFT_FOG_LINEAR, 1500, 6000, 0.01f, true, false);

        skyBox_ = scene.addSkyBoxSceneNode(sky[0], sky[1], sky[2], sky[3], sky[4], sky[5]);
        skyDome_ = scene.addSkyDomeSceneNode(dome, 16, 8, 0.95f, 2.0f);
        skyDome_->setVisible(false);

        // Made active; its position comes from the animator, not from the zero given here.
        scene::ICameraSceneNode* camera = scene.addCameraSceneNode(nullptr, {}, {}, -1, true);
        camera->setFarValue(12000);
        // The flight lasts frameCount() times frameStepMs() milliseconds, so it spans that many
        // frame steps.
        scene::ISceneNodeAnimator* flight =
            scene.createFlyStraightAnimator({2700, 1900, 600}, {7800, 1500, 8200}, frameCount() * frameStepMs());
        camera->addAnimator(flight);
        flight->drop();
        camera_ = camera;
        return true;
    }

    void beforeFrame(IrrlichtDevice&, u32 frame) override {
        bool secondHalf = frame >= frameCount() / 2;
        skyBox_->setVisible(!secondHalf);
        skyDome_->setVisible(secondHalf);
        // The look offset drifts with the frame: (300, -160, 500) at frame 0, (300, -45, 40) at
        // frame 23, raising and turning the gaze.
        camera_->setTarget(camera_->getPosition() + core::vector3df(300, -160 + 5.0f * frame, 500 - 20.0f * frame));
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }

private:
    scene::ISceneNode* skyBox_ = nullptr;
    scene::ISceneNode* skyDome_ = nullptr;
    scene::ICameraSceneNode* camera_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeTerrain() { return std::make_unique<Terrain>(); }

}  // namespace engine_scenes

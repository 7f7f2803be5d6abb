// A modder's water on the engine: the engine draws a bank, a crate that turns,
// a pillar, a boat that circles and a lamp, all its own nodes; the nodes in
// water/ add the library's water to them: a sky in the fog-off phase that
// carries the water colour, the water surface, and mirrored copies of the
// engine's nodes under the reflection and mirror markers. A transparent sign
// is drawn by the engine after the water.
//
// "water": the water node triggers the water itself, right after the
// reflections. "water_engine_trigger": it does not; the engine's sign, its
// next blended material, does, and is drawn as the engine set it up all the
// same (docs/engine.md shows both).
#include "scenes.h"

#include <d3d8.h>

#include <string>

#include "library_clock.h"
#include "water/sky_node.h"
#include "water/water_node.h"

namespace engine_scenes {

namespace {

using namespace irr;

constexpr u32 loopFrames = 29;         // the library's normal-map frames
constexpr u32 loopFrameMs = 33;        // each shown for 33 ms of the library's clock
const float waterColour[3] = {0.16f, 0.30f, 0.34f};
const video::SColor flatWater(255, 46, 92, 110);  // the surface without the library

// A 64 x 64 checkerboard of two colours; with `round`, transparent outside a disc.
video::ITexture* checkerTexture(video::IVideoDriver& driver, const char* name, video::SColor a, video::SColor b,
                                bool round = false) {
    video::IImage* image = driver.createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(64, 64));
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) {
            video::SColor colour = (x / 8 + y / 8) % 2 ? a : b;
            const int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 32;
            if (round) colour.setAlpha(dx * dx + dy * dy < 28 * 28 ? 255 : 0);
            image->setPixel(x, y, colour);
        }
    video::ITexture* texture = driver.addTexture(name, image);
    image->drop();
    return texture;
}

void unlit(scene::ISceneNode* node, video::ITexture* texture) {
    node->setMaterialTexture(0, texture);
    node->setMaterialFlag(video::EMF_LIGHTING, false);
}

class Water : public Scene {
public:
    explicit Water(bool triggersWater) : triggersWater_(triggersWater) {}

    DeviceNeeds needs() const override {
        DeviceNeeds needs;
        needs.windowSize = {384, 288};
        return needs;
    }
    u32 frameCount() const override { return triggersWater_ ? loopFrames : 3; }
    u32 frameStepMs() const override { return loopFrameMs; }
    bool capturesFrame(u32 frame) const override { return triggersWater_ || frame == 2; }

    bool build(IrrlichtDevice& device, Media& media) override {
        video::IVideoDriver& driver = *device.getVideoDriver();
        scene::ISceneManager& scene = *device.getSceneManager();
        IDirect3DDevice8* direct3d = driver.getExposedVideoData().D3D8.D3DDev8;
        takeClockIfLibrary(media);

        auto* sky = new water::SkyNode(&scene, direct3d, waterColour);
        sky->drop();
        if (!sky->ready()) media.missing("the sky's texture and buffers");

        const scene::IGeometryCreator& shapes = *scene.getGeometryCreator();
        scene::IMesh* bankMesh = shapes.createHillPlaneMesh({20, 20}, {30, 8}, nullptr, 7.0f, {3, 2}, {6, 2});
        scene::IMeshSceneNode* bank = scene.addMeshSceneNode(bankMesh, nullptr, -1, {0, -2.5f, 190});
        bankMesh->drop();
        unlit(bank, checkerTexture(driver, "bank", {255, 200, 180, 120}, {255, 110, 150, 70}));

        scene::IMeshSceneNode* crate = scene.addCubeSceneNode(12, nullptr, -1, {-17, -3.5f, 38});
        unlit(crate, checkerTexture(driver, "crate", {255, 210, 50, 40}, {255, 150, 30, 25}));
        animate(scene, crate, scene.createRotationAnimator({0, 0.06f, 0}));

        scene::IMesh* pillarMesh = shapes.createCylinderMesh(4, 34, 16, video::SColor(255, 255, 255, 255));
        scene::IMeshSceneNode* pillar = scene.addMeshSceneNode(pillarMesh, nullptr, -1, {7, water::waterLevel, 62});
        pillarMesh->drop();
        unlit(pillar, checkerTexture(driver, "pillar", {255, 50, 180, 80}, {255, 30, 120, 50}));

        scene::IMeshSceneNode* boat = scene.addCubeSceneNode(1, nullptr, -1, {}, {}, {10, 3, 5});
        unlit(boat, checkerTexture(driver, "boat", {255, 240, 200, 60}, {255, 200, 120, 40}));
        animate(scene, boat, scene.createFlyCircleAnimator({20, -8, 40}, 8, 0.0015f));

        scene::IMeshSceneNode* lamp = scene.addSphereSceneNode(2, 12, nullptr, -1, {-3, -5, 24});
        unlit(lamp, checkerTexture(driver, "lamp", {255, 255, 220, 120}, {255, 255, 180, 60}));

        scene::IBillboardSceneNode* sign = scene.addBillboardSceneNode(nullptr, {8, 8}, {-10, 9, 30});
        unlit(sign, checkerTexture(driver, "sign", {255, 240, 240, 250}, {255, 60, 60, 200}, true));
        sign->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);

        auto* water = new water::WaterNode(&scene, direct3d, 840, 440, flatWater, triggersWater_);
        water->setPosition({0, 0, 180});
        water->drop();
        for (scene::ISceneNode* node : {static_cast<scene::ISceneNode*>(bank), static_cast<scene::ISceneNode*>(crate),
                                        static_cast<scene::ISceneNode*>(pillar), static_cast<scene::ISceneNode*>(boat)})
            water->reflect(node);
        water->reflectLight(lamp);

        scene.addCameraSceneNode(nullptr, {0, 4, -14}, {0, -5, 60});
        return media.complete();
    }

    // The library's normal-map frame follows its own clock: frame i shows map i.
    void beforeFrame(IrrlichtDevice&, u32 frame) override {
        if (libraryClock_) demo::setLibraryClock(frame * loopFrameMs + loopFrameMs / 2);
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }

private:
    static void animate(scene::ISceneManager&, scene::ISceneNode* node, scene::ISceneNodeAnimator* animator) {
        node->addAnimator(animator);
        animator->drop();
    }

    // Through the library, the d3d8.dll the engine loaded is the library, which
    // reads winmm's timeGetTime; the system's d3d8.dll does not, and the plain
    // run has no library clock to take.
    void takeClockIfLibrary(Media& media) {
        std::string error;
        libraryClock_ = demo::takeLibraryClock("d3d8.dll", error);
        if (!libraryClock_) media.log().write("information", ("no library clock to step: " + error).c_str());
    }

    bool triggersWater_;
    bool libraryClock_ = false;
};

}  // namespace

std::unique_ptr<Scene> makeWater() { return std::make_unique<Water>(true); }
std::unique_ptr<Scene> makeWaterEngineTrigger() { return std::make_unique<Water>(false); }

}  // namespace engine_scenes

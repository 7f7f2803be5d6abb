// The Quake 3 level of the engine's media: the map read from its zip archive
// (map-20kdm2.pk3) by the engine's zip reader, its BSP drawn through an octree
// with lightmaps on the second texture stage, and a camera that moves through
// it along a spline at fixed times.
#include "scenes.h"

#include <cmath>
#include <string>

namespace engine_scenes {

namespace {

using namespace irr;

class Quake3Level : public Scene {
public:
    DeviceNeeds needs() const override { return {{400, 300}}; }
    u32 frameCount() const override { return 30; }
    bool capturesFrame(u32 frame) const override { return frame % 10 == 0 || frame == 29; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        if (!media.archive(Media::file("map-20kdm2.pk3"), io::EFAT_ZIP, false)) return false;
        if (!media.archive(Media::convertedArchive("map-20kdm2.pk3"), io::EFAT_FOLDER, false)) return false;
        scene::IAnimatedMesh* level = media.mesh("maps/20kdm2.bsp");
        if (!level) return false;
        scene::IMesh* mesh = level->getMesh(0);
        u32 polygons = 0;
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) polygons += mesh->getMeshBuffer(i)->getIndexCount() / 3;
        media.log().harness("the level has " + std::to_string(mesh->getMeshBufferCount()) + " mesh buffers, " +
                            std::to_string(polygons) + " polygons");
        if (polygons == 0) {
            media.missing("the level's polygons");
            return false;
        }
        scene::ISceneNode* node = scene.addOctreeSceneNode(mesh, nullptr, -1, 1024);
        node->setPosition({-1300, -144, -1249});

        scene::ICameraSceneNode* camera = scene.addCameraSceneNode();
        core::array<core::vector3df> path;
        for (const core::vector3df& point : {core::vector3df(0, 0, 0), core::vector3df(60, 10, 100),
                                             core::vector3df(150, 20, 120), core::vector3df(200, 10, 40),
                                             core::vector3df(120, 0, -40)})
            path.push_back(point);
        scene::ISceneNodeAnimator* follow = scene.createFollowSplineAnimator(0, path, 2.5f);
        camera->addAnimator(follow);
        follow->drop();
        camera_ = camera;
        return true;
    }

    void beforeFrame(IrrlichtDevice&, u32 frame) override {
        // Turning slowly as it goes, looking a little down.
        const f32 heading = 0.6f + 0.08f * frame;
        camera_->setTarget(camera_->getPosition() + core::vector3df(std::cos(heading), -0.1f, std::sin(heading)));
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }

private:
    scene::ICameraSceneNode* camera_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeQuake3Level() { return std::make_unique<Quake3Level>(); }

}  // namespace engine_scenes

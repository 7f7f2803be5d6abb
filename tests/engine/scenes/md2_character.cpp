// Animated MD2 characters, textured and lit: Sydney running and the fairy
// attacking, under a light that circles them and ambient light, seen from a
// fixed camera. The same scene runs again on a device that asks the runtime
// to keep the x87 precision (the engine's HighPrecisionFPU option).
#include "scenes.h"

namespace engine_scenes {

namespace {

using namespace irr;

class Md2Character : public Scene {
public:
    explicit Md2Character(bool highPrecisionFpu) : highPrecisionFpu_(highPrecisionFpu) {}

    DeviceNeeds needs() const override {
        DeviceNeeds needs;
        needs.highPrecisionFpu = highPrecisionFpu_;
        return needs;
    }
    u32 frameCount() const override { return 24; }
    bool capturesFrame(u32 frame) const override { return frame == 0 || frame == 7 || frame == 15 || frame == 23; }

    bool build(IrrlichtDevice& device, Media& media) override {
        scene::ISceneManager& scene = *device.getSceneManager();
        const struct {
            const char* mesh;
            const char* skin;
            core::vector3df position;
            f32 turn;
            scene::EMD2_ANIMATION_TYPE animation;
        } figures[] = {
            {"sydney.md2", "sydney.bmp", {-30, 0, 0}, 30, scene::EMAT_RUN},
            {"faerie.md2", "faerie2.bmp", {30, 0, 10}, -40, scene::EMAT_ATTACK},
        };
        for (const auto& figure : figures) {
            scene::IAnimatedMesh* mesh = media.mesh(Media::file(figure.mesh));
            video::ITexture* skin = media.texture(Media::file(figure.skin));
            if (!mesh || !skin) return false;
            scene::IAnimatedMeshSceneNode* node =
                scene.addAnimatedMeshSceneNode(mesh, nullptr, -1, figure.position, {0, figure.turn, 0});
            node->setMD2Animation(figure.animation);
            node->setMaterialTexture(0, skin);
            node->setMaterialFlag(video::EMF_LIGHTING, true);
            node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        }

        scene.setAmbientLight(video::SColorf(0.3f, 0.3f, 0.35f));
        scene::ILightSceneNode* light = scene.addLightSceneNode(nullptr, {0, 40, -60}, video::SColorf(1, 0.9f, 0.7f), 200);
        scene::ISceneNodeAnimator* circle = scene.createFlyCircleAnimator({0, 40, 0}, 70, 0.003f);
        light->addAnimator(circle);
        circle->drop();

        scene.addCameraSceneNode(nullptr, {0, 25, -75}, {0, 10, 0});
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }

private:
    bool highPrecisionFpu_;
};

}  // namespace

std::unique_ptr<Scene> makeMd2Character() { return std::make_unique<Md2Character>(false); }
std::unique_ptr<Scene> makeMd2CharacterHighPrecisionFpu() { return std::make_unique<Md2Character>(true); }

}  // namespace engine_scenes

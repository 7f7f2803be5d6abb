// Shaders: two materials of the scene's own vs.1.1 and ps.1.1 assembly (one
// solid, one on the engine's additive transparent material), and the engine's
// own normal-map and parallax-map materials (solid, and normal-mapped with
// vertex alpha), all lit by two lights that circle the row of objects.
#include "scenes.h"

#include "scene_shaders.h"

namespace engine_scenes {

namespace {

using namespace irr;

// The scene is also the constant callback of its own shader materials. It passes itself as `this`
// to addShaderMaterial, so the engine calls OnSetConstants on this object whenever those materials
// are drawn.
class ShaderMaterials : public Scene, public video::IShaderConstantSetCallBack {
public:
    DeviceNeeds needs() const override { return {{400, 300}}; }
    u32 frameCount() const override { return 20; }
    // With the default 40 ms step, frames 4 and 19 fall at 160 ms and 760 ms of virtual time.
    bool capturesFrame(u32 frame) const override { return frame == 4 || frame == 19; }

    bool build(IrrlichtDevice& device, Media& media) override {
        // OnSetConstants has no device argument, so it reaches the driver and the timer through
        // this pointer.
        device_ = &device;
        scene::ISceneManager& scene = *device.getSceneManager();
        video::IVideoDriver& driver = *device.getVideoDriver();
        video::ITexture* rock = media.texture(Media::converted("rockwall.jpg"));
        video::ITexture* bumps = media.texture(Media::file("rockwall_height.bmp"));
        video::ITexture* crate = media.texture(Media::converted("t351sml.jpg"));
        video::ITexture* globe = media.texture(Media::converted("earth.jpg"));
        video::ITexture* globeBumps = media.texture(Media::converted("earthbump.jpg"));
        // Each failed load above returns null and clears complete(), so this one check covers all
        // five textures.
        if (!media.complete()) return false;
        // Turns the two height maps into normal maps in place, with strengths 9 and 20. They then
        // serve as the second texture of the mapped objects.
        driver.makeNormalMapTexture(bumps, 9.0f);
        driver.makeNormalMapTexture(globeBumps, 20.0f);

        video::IGPUProgrammingServices* gpu = driver.getGPUProgrammingServices();
        // The same shader pair is registered twice. Only the base material differs, and it decides
        // the blending: opaque for one, additive for the other. A negative id means the engine
        // rejected the shaders.
        s32 solid = gpu->addShaderMaterial(litVertexShader, tintPixelShader, this, video::EMT_SOLID);
        s32 additive = gpu->addShaderMaterial(litVertexShader, tintPixelShader, this, video::EMT_TRANSPARENT_ADD_COLOR);
        if (solid < 0 || additive < 0) {
            media.missing("the scene's shader materials (the log says why)");
            return false;
        }

        scene::IMeshManipulator& manipulator = *scene.getMeshManipulator();
        const scene::IGeometryCreator& geometry = *scene.getGeometryCreator();
        struct Placed {
            scene::IMesh* mesh;
            bool tangents;
            core::vector3df position;
            video::ITexture* colour;
            video::ITexture* normals;
            s32 material;
        } placed[] = {
            {geometry.createCubeMesh({22, 22, 22}), false, {-75, 15, 0}, crate, nullptr, solid},
            {geometry.createSphereMesh(13, 24, 24), false, {-40, -15, -10}, crate, nullptr, additive},
            {geometry.createSphereMesh(14, 32, 32), true, {-5, 15, 0}, rock, bumps, video::EMT_NORMAL_MAP_SOLID},
            {geometry.createCubeMesh({24, 24, 24}), true, {35, -15, 0}, rock, bumps, video::EMT_PARALLAX_MAP_SOLID},
            {geometry.createSphereMesh(16, 32, 32), true, {72, 15, 10}, globe, globeBumps,
             video::EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA},
        };
        for (const Placed& object : placed) {
            scene::IMesh* mesh = object.mesh;
            // The normal-map and parallax materials need tangent vertices. The tangent copy
            // replaces the mesh, and the original's creation reference is dropped.
            if (object.tangents) {
                mesh = manipulator.createMeshWithTangents(object.mesh);
                object.mesh->drop();
            }
            // Sets the vertex alpha to 180 of 255, which is what the vertex-alpha material blends
            // with.
            if (object.material == video::EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA) manipulator.setVertexColorAlpha(mesh, 180);
            scene::IMeshSceneNode* node = scene.addMeshSceneNode(mesh, nullptr, -1, object.position);
            // Releases this scene's creation reference to the mesh once the node has been added.
            mesh->drop();
            node->setMaterialTexture(0, object.colour);
            if (object.normals) node->setMaterialTexture(1, object.normals);
            // solid and additive are material ids from addShaderMaterial, so every entry stores
            // its material as s32 and casts it here.
            node->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(object.material));
            // Scales the parallax offset of the parallax-map material.
            if (object.material == video::EMT_PARALLAX_MAP_SOLID) node->getMaterial(0).MaterialTypeParam = 0.035f;
            scene::ISceneNodeAnimator* spin = scene.createRotationAnimator({0, 0.4f, 0.1f});
            node->addAnimator(spin);
            spin->drop();
        }

        scene.setAmbientLight(video::SColorf(0.15f, 0.15f, 0.2f));
        const struct {
            core::vector3df centre;
            f32 speed;
            video::SColorf colour;
        } lights[] = {{{0, 40, -20}, 0.0015f, {1.0f, 0.9f, 0.7f}}, {{0, -30, -30}, -0.002f, {0.4f, 0.5f, 1.0f}}};
        for (const auto& light : lights) {
            scene::ILightSceneNode* node = scene.addLightSceneNode(nullptr, light.centre, light.colour, 160);
            // Each light circles its own start point at radius 60. The negative speed of the
            // second light sends it the other way round.
            scene::ISceneNodeAnimator* circle = scene.createFlyCircleAnimator(light.centre, 60, light.speed);
            node->addAnimator(circle);
            circle->drop();
        }
        scene.addCameraSceneNode(nullptr, {0, 20, -120}, {0, 0, 0});
        return true;
    }

    void draw(IrrlichtDevice& device, u32) override { device.getSceneManager()->drawAll(); }

    // The constants of the scene's own shaders (scene_shaders.h names the registers).
    void OnSetConstants(video::IMaterialRendererServices* services, s32) override {
        video::IVideoDriver& driver = *device_->getVideoDriver();
        core::matrix4 world = driver.getTransform(video::ETS_WORLD);
        // Builds projection × view × world. The transposed matrices fill c0–c3 and c4–c7, in the
        // layout the vertex shader's m4x4 and m3x3 expect.
        core::matrix4 worldViewProjection = driver.getTransform(video::ETS_PROJECTION);
        worldViewProjection *= driver.getTransform(video::ETS_VIEW);
        worldViewProjection *= world;
        services->setVertexShaderConstant(worldViewProjection.getTransposed().pointer(), 0, 4);
        services->setVertexShaderConstant(world.getTransposed().pointer(), 4, 4);
        const f32 towardsLight[4] = {0.5f, 0.7f, -0.5f, 0};
        const f32 lightColour[4] = {1.0f, 0.95f, 0.8f, 1};
        // The w of 0 doubles as the zero floor that the shader's max reads from c10.w.
        const f32 ambient[4] = {0.2f, 0.2f, 0.25f, 0};
        // The swell grows with virtual time. At frame 4 (160 ms) it is 0.6 + 0.064 = 0.664, and at
        // frame 19 (760 ms) it is 0.904.
        const f32 swell[4] = {0, 0.6f + 0.0004f * device_->getTimer()->getTime(), 0, 0};
        services->setVertexShaderConstant(towardsLight, 8, 1);
        services->setVertexShaderConstant(lightColour, 9, 1);
        services->setVertexShaderConstant(ambient, 10, 1);
        services->setVertexShaderConstant(swell, 11, 1);
        // The alpha of 1 has no effect, because the pixel shader takes its alpha from the texture.
        const f32 tint[4] = {1.0f, 0.8f, 0.55f, 1};
        services->setPixelShaderConstant(tint, 0, 1);
    }

private:
    IrrlichtDevice* device_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeShaderMaterials() { return std::make_unique<ShaderMaterials>(); }

}  // namespace engine_scenes

// The water surface and what it reflects. Each frame, inside one guard of the
// device's state (the node's own changes go back for the engine), it draws
//   1. the surface under the water marker: the library holds it back (and,
//      being a draw of more than twelve triangles, it ends the fog-off phase
//      that the sky began);
//   2. a world matrix without a marker: a water marker holds through the
//      reflection markers that follow, and would hold the reflections back too;
//   3. mirrored copies of the chosen scene nodes under the reflection marker
//      (into the library's reflection only), and lights under the mirror
//      marker (added to the reflection);
//   4. if it triggers the water itself: alpha blending on and off with depth
//      on, which makes the library draw the held-back surface there and then,
//      with the reflection just drawn.
// Without the library the runtime draws all of it into the frame: a flat
// water, and the mirrored copies under it, hidden by it.
#pragma once

#include <d3d8.h>

#include <memory>
#include <vector>

#include <irrlicht.h>

#include "marked_mesh.h"

namespace water {

class WaterNode : public irr::scene::ISceneNode {
public:
    // The surface: `width` by `depth` world units around (x, z) = (0, 0) of the
    // node at waterLevel, of `colour` (what the runtime draws without the
    // library). With `triggersWater` false the water waits for the engine's
    // next blended material.
    WaterNode(irr::scene::ISceneManager* manager, IDirect3DDevice8* device, float width, float depth,
              irr::video::SColor colour, bool triggersWater);

    // Mirrored in the water with the node's first material's textures, in the
    // order given.
    void reflect(irr::scene::ISceneNode* node);
    // Mirrored as a light: added to the reflection, not painted over it.
    void reflectLight(irr::scene::ISceneNode* node);

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return box_; }

private:
    struct Reflected {
        irr::scene::ISceneNode* node;
        float marker;
        std::unique_ptr<MarkedMesh> mesh;
    };
    void drawSurface();
    void drawReflection(Reflected& reflected);

    IDirect3DDevice8* device_;
    bool triggersWater_;
    irr::core::aabbox3d<irr::f32> box_;
    MarkedMesh surface_;
    std::vector<Reflected> reflected_;
};

}  // namespace water

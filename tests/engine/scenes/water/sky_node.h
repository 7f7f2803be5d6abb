// The sky, drawn as the library wants it: fog switched off (the library's
// fog-off phase begins), depth off, a texture 256 pixels wide bound, and at
// most twelve triangles. The library then draws it into its reflection as well
// as into the frame, and reads the water colour from the scale of its world
// matrix: (1 + red, 1 + green, 1 + blue).
#pragma once

#include <d3d8.h>

#include <irrlicht.h>

namespace water {

class SkyNode : public irr::scene::ISceneNode {
public:
    // `waterColour`: red, green and blue from 0 to 1.
    SkyNode(irr::scene::ISceneManager* manager, IDirect3DDevice8* device, const float (&waterColour)[3]);
    ~SkyNode() override;

    // False if the device refused the sky's texture or buffers.
    bool ready() const { return texture_ && vertices_ && indices_; }

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return box_; }

private:
    void createTexture();
    void createBox();

    IDirect3DDevice8* device_;
    float scale_[3];
    irr::core::aabbox3d<irr::f32> box_;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DVertexBuffer8* vertices_ = nullptr;
    IDirect3DIndexBuffer8* indices_ = nullptr;
};

}  // namespace water

// A texture render target that a scene draws into each frame and shows on a
// node of its own: the scene drawn into the texture (the node that wears it
// hidden), then, back on the frame's render target, drawn again with it.
#pragma once

#include <irrlicht.h>

#include "media.h"

namespace engine_scenes {

class TextureTarget {
public:
    // False, the failure recorded in `media`, when the driver makes none.
    bool make(irr::IrrlichtDevice& device, Media& media, irr::core::dimension2du size, const char* name);
    irr::video::ITexture* texture() const { return texture_; }

    // Into the texture through `targetCamera`, cleared to `targetClear`, with
    // `wearer` hidden; then into the frame through `frameCamera`, cleared to `frameClear`.
    void drawThrough(irr::IrrlichtDevice& device, irr::scene::ISceneNode* wearer,
                     irr::scene::ICameraSceneNode* targetCamera, irr::video::SColor targetClear,
                     irr::scene::ICameraSceneNode* frameCamera, irr::video::SColor frameClear) const;

private:
    irr::video::ITexture* texture_ = nullptr;
};

}  // namespace engine_scenes

/*
 * Makes one render-target texture, then per frame draws the scene twice: first into the texture
 * through one camera with the wearing node hidden, then into the frame through another with it
 * shown, so the node never appears in its own texture.
 */
#include "texture_target.h"

namespace engine_scenes {

using namespace irr;

bool TextureTarget::make(IrrlichtDevice& device, Media& media, core::dimension2du size, const char* name) {
    video::IVideoDriver& driver = *device.getVideoDriver();
    // Without render-target support no texture is made and the failure is recorded.
    if (!driver.queryFeature(video::EVDF_RENDER_TO_TARGET)) {
        media.missing("render targets (the driver has none)");
        return false;
    }
    texture_ = driver.addRenderTargetTexture(size, name);
    if (!texture_) media.missing(std::string("the render-target texture ") + name);
    return texture_ != nullptr;
}

void TextureTarget::drawThrough(IrrlichtDevice& device, scene::ISceneNode* wearer,
                                scene::ICameraSceneNode* targetCamera, video::SColor targetClear,
                                scene::ICameraSceneNode* frameCamera, video::SColor frameClear) const {
    scene::ISceneManager& scene = *device.getSceneManager();
    video::IVideoDriver& driver = *device.getVideoDriver();
    driver.setRenderTarget(texture_, true, true, targetClear);
    wearer->setVisible(false);
    scene.setActiveCamera(targetCamera);
    scene.drawAll();
    // Null returns drawing to the frame; the wearer is shown again only after the texture pass.
    driver.setRenderTarget(nullptr, true, true, frameClear);
    wearer->setVisible(true);
    scene.setActiveCamera(frameCamera);
    scene.drawAll();
}

}  // namespace engine_scenes

// A scene of the engine tier: what it needs from the device, how many frames
// it draws at which virtual times, which of them are read back, and the
// drawing itself. The harness (harness.cpp) runs it; scene_list.cpp names it.
#pragma once

#include <irrlicht.h>

#include "media.h"

namespace engine_scenes {

struct DeviceNeeds {
    irr::core::dimension2du windowSize{320, 240};
    bool stencil = false;     // stencil shadow volumes
    bool resizable = false;   // a window the scene resizes
    // The engine's HighPrecisionFPU: the device is created with
    // D3DCREATE_FPU_PRESERVE, so the runtime leaves the x87 precision alone.
    bool highPrecisionFpu = false;
};

class Scene {
public:
    virtual ~Scene() = default;

    virtual DeviceNeeds needs() const { return {}; }
    virtual irr::u32 frameCount() const = 0;
    // Virtual milliseconds between two frames; frame i is drawn at i times this.
    virtual irr::u32 frameStepMs() const { return 40; }
    // True for the frames whose back buffer is read back.
    virtual bool capturesFrame(irr::u32 frame) const = 0;

    // Loads and places everything through `media`, which remembers what is
    // missing; false (after logging why) for a failure of the scene's own.
    virtual bool build(irr::IrrlichtDevice& device, Media& media) = 0;
    // Before the frame's run() of the device: moves, resizes, switches.
    virtual void beforeFrame(irr::IrrlichtDevice& device, irr::u32 frame) { (void)device; (void)frame; }
    // Between beginScene and the read-back of the frame.
    virtual void draw(irr::IrrlichtDevice& device, irr::u32 frame) = 0;
    virtual irr::video::SColor clearColour() const { return irr::video::SColor(255, 40, 48, 64); }
};

}  // namespace engine_scenes

// Runs one scene on the engine's Direct3D 8 driver: a windowed device of the
// scene's size, the engine's timer stopped and set before each frame, the
// chosen frames read back before the frame ends. Everything goes into the
// output folder: SCENE.log (the engine's log) and SCENE-frame-NNN.ppm.
#pragma once

#include <string>

#include "scene_list.h"

namespace engine_scenes {

struct RunOptions {
    std::string outFolder = ".";
    // Non-zero: the timing mode. That many frames, none read back, with the
    // wall and CPU time of each in SCENE-timing.tsv and a summary on standard output.
    unsigned timingFrames = 0;
};

// The process's exit status: 0 when every frame was drawn and every chosen
// frame written, 1 otherwise (the log says why).
int runScene(const SceneEntry& entry, const RunOptions& options);

}  // namespace engine_scenes

// Every scene of the engine tier, by name. A scene's frames are compared with
// the plain runtime's pixel for pixel unless it names another comparison,
// which the runner then looks up (tests/engine/lib/comparisons.sh).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene.h"

namespace engine_scenes {

struct SceneEntry {
    const char* name;
    const char* comparison;  // "identical", or the name of the runner's comparison
    std::unique_ptr<Scene> (*make)();
};

const std::vector<SceneEntry>& sceneList();
const SceneEntry* findScene(const std::string& name);

}  // namespace engine_scenes

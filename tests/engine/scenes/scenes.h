// The makers of the scenes, one file each.
#pragma once

#include <memory>

#include "scene.h"

namespace engine_scenes {

// Each maker returns a new scene owned by the caller; sceneList stores these function pointers.
std::unique_ptr<Scene> makeMd2Character();
// Makes the same scene as makeMd2Character, with highPrecisionFpu set in its DeviceNeeds.
std::unique_ptr<Scene> makeMd2CharacterHighPrecisionFpu();
std::unique_ptr<Scene> makeQuake3Level();
std::unique_ptr<Scene> makeTerrain();
std::unique_ptr<Scene> makeEffects();
std::unique_ptr<Scene> makeRenderToTexture();
std::unique_ptr<Scene> makeSplitScreen();
std::unique_ptr<Scene> makeGui2d();
std::unique_ptr<Scene> makeShaderMaterials();
std::unique_ptr<Scene> makeWindowResize();
std::unique_ptr<Scene> makeWater();
std::unique_ptr<Scene> makeWaterEngineTrigger();

}  // namespace engine_scenes

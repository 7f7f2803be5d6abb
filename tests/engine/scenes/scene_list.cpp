/*
 * sceneList holds the scenes in the order --list prints them, and findScene looks names up in it.
 */
#include "scene_list.h"

#include "scenes.h"

namespace engine_scenes {

const std::vector<SceneEntry>& sceneList() {
    // The list is built once, on the first call, and lives until the program ends, so the pointers
    // findScene returns stay valid.
    static const std::vector<SceneEntry> list = {
        {"md2_character", "identical", makeMd2Character},
        {"high_precision_fpu", "identical", makeMd2CharacterHighPrecisionFpu},
        {"quake3_level", "identical", makeQuake3Level},
        {"terrain", "identical", makeTerrain},
        {"effects", "identical", makeEffects},
        {"render_to_texture", "identical", makeRenderToTexture},
        {"split_screen", "identical", makeSplitScreen},
        {"gui_2d", "identical", makeGui2d},
        {"shader_materials", "identical", makeShaderMaterials},
        {"window_resize", "identical", makeWindowResize},
        {"water", "water", makeWater},
        {"water_engine_trigger", "water_engine_trigger", makeWaterEngineTrigger},
    };
    return list;
}

// Compares names exactly and case-sensitively. It returns null for an unknown name, and main
// reports that as an error.
const SceneEntry* findScene(const std::string& name) {
    for (const SceneEntry& entry : sceneList())
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace engine_scenes

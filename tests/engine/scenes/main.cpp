// engine_scenes: the engine tier's scenes on Irrlicht's Direct3D 8 driver.
//   engine_scenes --list                       the scenes, "NAME COMPARISON" a line
//   engine_scenes SCENE [--out DIR]            draws the scene, reads back its chosen frames
//   engine_scenes SCENE --timing N [--out DIR] N frames, none read back, timed
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "scene_list.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: engine_scenes --list | SCENE [--out DIR] [--timing FRAMES]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine_scenes;
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const SceneEntry& entry : sceneList()) std::printf("%s %s\n", entry.name, entry.comparison);
        return 0;
    }
    if (argc < 2) return usage();
    const SceneEntry* entry = findScene(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "engine_scenes: no scene '%s' (--list names them)\n", argv[1]);
        return 2;
    }
    RunOptions options;
    for (int arg = 2; arg < argc; ++arg) {
        std::string option = argv[arg];
        if (arg + 1 >= argc) return usage();
        if (option == "--out") {
            options.outFolder = argv[++arg];
        } else if (option == "--timing") {
            char* end = nullptr;
            long frames = std::strtol(argv[++arg], &end, 10);
            if (*end != '\0' || frames < 1 || frames > 1000000) return usage();
            options.timingFrames = static_cast<unsigned>(frames);
        } else {
            return usage();
        }
    }
    return runScene(*entry, options);
}

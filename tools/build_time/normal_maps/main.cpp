// normal_maps OUTPUT_DIR: writes water_normal_0.dds to water_normal_28.dds, the
// looping, tileable normal-map frames of the water.
#include <cstdio>
#include <string>

#include "dds_writer.h"
#include "file_access.h"
#include "mip_chain.h"
#include "normal_field.h"
#include "wave_spectrum.h"

namespace {
constexpr int frameCount = 29;
constexpr int frameSize = 128;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    // The wave set is built once and shared by every frame.
    const auto waves = normal_maps::waterWaves();
    for (int frame = 0; frame < frameCount; ++frame) {
        // Time runs as frame over frameCount, so a frame 29 would equal frame 0 and the loop
        // closes without a repeated frame; each 128-pixel top level gives eight mip levels.
        auto levels = normal_maps::mipChain(normal_maps::normalMapFrame(waves, frameSize, frame, frameCount));
        const std::string path = directory + "/water_normal_" + std::to_string(frame) + ".dds";
        const std::string error = files::replaceFile(path, normal_maps::ddsFile(levels));
        // The first file that cannot be written ends the run with status 1; frames already written
        // stay on disk.
        if (!error.empty()) {
            std::fprintf(stderr, "normal_maps: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

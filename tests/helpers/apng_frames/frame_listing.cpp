/*
 * Builds the listing a line at a time: a header from the animation's fields, then per frame its
 * area, delay fraction and frameHash of its image, each formatted into one buffer and appended.
 */
#include "frame_listing.h"

#include <cstdio>

#include "frame_hash.h"

namespace apng_frames {

std::string listFrames(const png::Apng& animation) {
    // snprintf cuts any line past 159 characters instead of overrunning.
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu, plays %u, %dx%d, still: %s\n", animation.frames.size(),
                  animation.plays, animation.width, animation.height,
                  animation.stillIsFirstFrame ? "frame 0" : "a picture of its own");
    std::string text = line;
    for (std::size_t k = 0; k < animation.frames.size(); ++k) {
        const png::ApngFrame& f = animation.frames[k];
        std::snprintf(line, sizeof line, "frame %zu: area %d %d %d %d, delay %u/%u s, hash %08x\n", k, f.area.x,
                      f.area.y, f.area.width, f.area.height, f.delayNumerator, f.delayDenominator,
                      static_cast<unsigned>(frameHash(f.image)));
        text += line;
    }
    return text;
}

}  // namespace apng_frames

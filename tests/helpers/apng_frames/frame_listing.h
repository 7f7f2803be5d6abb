// The lines apng_frames prints about an animation.
#pragma once

#include <string>

#include "apng_reader.h"

namespace apng_frames {

// "frames N, plays P, WxH, still: frame 0|a picture of its own", then one line
// per frame: "frame K: area X Y W H, delay N/D s, hash XXXXXXXX".
std::string listFrames(const png::Apng& animation);

}  // namespace apng_frames

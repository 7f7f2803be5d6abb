// Reads the device's back buffer, as drawn so far in the frame, into an RGB
// picture and writes it as a binary PPM (P6) file. The engine's own
// screenshot reads the front buffer, which is black under a virtual X
// server; the back buffer before the frame is presented is the frame itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <irrlicht.h>

namespace engine_scenes {

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel
};

// False, with `error` saying why, if the back buffer cannot be read.
bool readBackBuffer(irr::video::IVideoDriver& driver, Picture& picture, std::string& error);

bool writePpm(const std::string& path, const Picture& picture);

}  // namespace engine_scenes

// apng_frames FILE.apng [--extract K OUT.png]: lists the frames of an animated
// PNG as a viewer composes them (frame_listing.h), or writes frame K as a PNG.
// apng_frames --hash FILE.png: the hash of a still picture (frame_hash.h), to
// match a screenshot against the frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apng_reader.h"
#include "frame_hash.h"
#include "frame_listing.h"
#include "png_reader.h"
#include "png_writer.h"

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--hash")) {
        png::RgbImage image;
        std::string error;
        if (!png::readPng(argv[2], image, error)) {
            std::fprintf(stderr, "apng_frames: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::printf("%08x\n", static_cast<unsigned>(apng_frames::frameHash(image)));
        return 0;
    }
    if (argc != 2 && !(argc == 5 && !std::strcmp(argv[2], "--extract"))) {
        std::fprintf(stderr, "usage: %s FILE.apng [--extract K OUT.png]\n       %s --hash FILE.png\n", argv[0], argv[0]);
        return 2;
    }
    png::Apng animation;
    std::string error;
    if (!png::readApng(argv[1], animation, error)) {
        std::fprintf(stderr, "apng_frames: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (argc == 2) {
        std::fputs(apng_frames::listFrames(animation).c_str(), stdout);
        return 0;
    }
    char* end = nullptr;
    const long k = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || k < 0 || static_cast<std::size_t>(k) >= animation.frames.size()) {
        std::fprintf(stderr, "apng_frames: no frame %s among %zu\n", argv[3], animation.frames.size());
        return 2;
    }
    if (!png::writePng(argv[4], animation.frames[static_cast<std::size_t>(k)].image, error)) {
        std::fprintf(stderr, "apng_frames: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

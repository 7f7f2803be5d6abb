// ppm_frames: the engine tier's frames (binary PPM).
//   ppm_frames compare A.ppm B.ppm [DIFF.png]  "identical" (status 0), or where they
//                                              differ (status 1) and DIFF.png showing it
//   ppm_frames compare-outside A.ppm B.ppm R,G,B
//                                              the same for the pixels that are not of
//                                              colour R,G,B in A nor next to one (status 0
//                                              when identical there), and how many of those
//                                              next to one and of A's pixels of that colour
//                                              differ
//   ppm_frames png IN.ppm OUT.png               a frame as PNG, for people to look at
//   ppm_frames apng OUT.apng MS IN.ppm...       the frames as an animated PNG, MS
//                                              milliseconds each, looping
//   ppm_frames ppm IN.png OUT.ppm               an RGB PNG as PPM, for the engine's PPM loader
// Status 2: a bad command line or a file that cannot be read or written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apng_writer.h"
#include "frame_difference.h"
#include "png_reader.h"
#include "png_writer.h"
#include "file_access.h"
#include "ppm_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: ppm_frames compare A.ppm B.ppm [DIFF.png]\n"
                 "       ppm_frames compare-outside A.ppm B.ppm R,G,B\n"
                 "       ppm_frames apng OUT.apng MS IN.ppm...\n"
                 "       ppm_frames png IN.ppm OUT.png\n"
                 "       ppm_frames ppm IN.png OUT.ppm\n");
    return 2;
}

bool readFrame(const char* path, png::RgbImage& image) {
    std::string error;
    if (ppm_frames::readPpm(path, image, error)) return true;
    std::fprintf(stderr, "ppm_frames: %s: %s\n", path, error.c_str());
    return false;
}

void printDifference(const ppm_frames::FrameDifference& difference) {
    std::printf("differ: %zu %s in (%d,%d)-(%d,%d), largest channel difference %d", difference.pixels,
                difference.pixels == 1 ? "pixel" : "pixels", difference.left, difference.top, difference.right,
                difference.bottom, difference.largestChannel);
}

// Says why a file could not be written, if it could not.
bool written(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "ppm_frames: %s\n", error.c_str());
    return error.empty();
}

bool writtenPng(const char* path, const png::RgbImage& image) {
    std::string error;
    png::writePng(path, image, error);
    return written(error);
}

int compare(int argc, char** argv) {
    png::RgbImage a, b;
    if (!readFrame(argv[2], a) || !readFrame(argv[3], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("differ: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    ppm_frames::FrameDifference difference = ppm_frames::compareFrames(a, b);
    if (difference.pixels == 0) {
        std::printf("identical\n");
        return 0;
    }
    printDifference(difference);
    std::printf("\n");
    if (argc == 5 && !writtenPng(argv[4], ppm_frames::differencePicture(a, b))) return 2;
    return 1;
}

bool parseColour(const char* text, ppm_frames::Rgb& colour) {
    unsigned r, g, b;
    char end;
    if (std::sscanf(text, "%u,%u,%u%c", &r, &g, &b, &end) != 3 || r > 255 || g > 255 || b > 255) return false;
    colour = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    return true;
}

int compareOutside(char** argv) {
    png::RgbImage a, b;
    ppm_frames::Rgb colour;
    if (!parseColour(argv[4], colour)) return usage();
    if (!readFrame(argv[2], a) || !readFrame(argv[3], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("differ: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    ppm_frames::SplitDifference split = ppm_frames::compareOutsideColour(a, b, colour);
    std::printf("outside %s: ", argv[4]);
    if (split.outside.pixels == 0) std::printf("identical");
    else printDifference(split.outside);
    std::printf("; %zu next to %s differ; %s: %zu of %zu pixels differ\n", split.edgePixelsDiffering, argv[4], argv[4],
                split.colourPixelsDiffering, split.colourPixels);
    return split.outside.pixels == 0 ? 0 : 1;
}

int animation(int argc, char** argv) {
    char* end = nullptr;
    const unsigned long delay = std::strtoul(argv[3], &end, 10);
    if (*end != '\0' || delay == 0 || delay > 60000) return usage();
    std::vector<png::RgbImage> frames(static_cast<std::size_t>(argc - 4));
    for (int arg = 4; arg < argc; ++arg)
        if (!readFrame(argv[arg], frames[static_cast<std::size_t>(arg - 4)])) return 2;
    std::string error;
    if (!png::writeApng(argv[2], frames, static_cast<unsigned>(delay), error)) {
        std::fprintf(stderr, "ppm_frames: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string command = argv[1];
    if (command == "compare" && (argc == 4 || argc == 5)) return compare(argc, argv);
    if (command == "compare-outside" && argc == 5) return compareOutside(argv);
    if (command == "apng" && argc >= 5) return animation(argc, argv);
    if (argc != 4) return usage();
    png::RgbImage image;
    std::string error;
    if (command == "png") {
        if (!readFrame(argv[2], image)) return 2;
        return writtenPng(argv[3], image) ? 0 : 2;
    }
    if (command == "ppm") {
        if (!png::readPng(argv[2], image, error)) {
            std::fprintf(stderr, "ppm_frames: %s: %s\n", argv[2], error.c_str());
            return 2;
        }
        return written(files::replaceFile(argv[3], ppm_frames::encodePpm(image))) ? 0 : 2;
    }
    return usage();
}

/*
 * Parses the command line into Options one flag at a time, then checks how the flags combine. Each
 * flag that takes a value reads the next argument and skips past it. The first missing, bad or
 * unknown argument sets `error` and returns false, leaving `options` partly filled. The checks for
 * --animation and --reset run after the loop, so the order of flags does not matter for them.
 */
#include "options.h"

#include <cstdlib>
#include <cstring>

#include "animation.h"
#include "file_access.h"

namespace demo {

const char* const usage =
    "usage: demo [--control] [--frames N] [--interval-ms M] [--water-color R,G,B]\n"
    "            [--no-trigger] [--reset] [--out PATH.png] [--width W] [--height H]\n"
    "            [--animation PATH.apng] [--box-and-exit]\n";

namespace {

// The whole string must be a decimal number. Empty text, trailing characters, or values outside
// low..high (including strtol's overflow result) fail and leave `value` unchanged. For example,
// "12x" and "0" both fail for the range 1..100000.
bool parseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Three numbers from 0 to 10, separated by commas.
bool parseColor(const char* text, float (&color)[3]) {
    const char* at = text;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        double value = std::strtod(at, &end);
        // The negated range test also rejects a NaN that strtod may parse.
        if (end == at || !(value >= 0.0 && value <= 10.0)) return false;
        color[i] = static_cast<float>(value);
        // The first two numbers must end in a comma and the third at the end of the string.
        // "1,2,3" passes; "1,2" fails after its second number; "1,2,3," fails after its third.
        if (*end != (i < 2 ? ',' : '\0')) return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Read before matching so that every flag with a value can share needsValue. Flags without
        // a value ignore it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needsValue = [&](const char* name) {
            if (value) return true;
            error = std::string(name) + " needs a value";
            return false;
        };
        if (!std::strcmp(arg, "--control")) {
            options.control = true;
        } else if (!std::strcmp(arg, "--no-trigger")) {
            options.trigger = false;
        } else if (!std::strcmp(arg, "--reset")) {
            options.reset = true;
        } else if (!std::strcmp(arg, "--box-and-exit")) {
            options.boxAndExit = true;
        } else if (!std::strcmp(arg, "--frames")) {
            if (!needsValue(arg)) return false;
            // Comma expression: sets `error`, then returns false.
            if (!parseInt(value, 1, 100000, options.frames)) return error = "bad --frames value", false;
            framesGiven = true;
            ++i;
        } else if (!std::strcmp(arg, "--interval-ms")) {
            if (!needsValue(arg)) return false;
            if (!parseInt(value, 0, 60000, options.intervalMs)) return error = "bad --interval-ms value", false;
            ++i;
        } else if (!std::strcmp(arg, "--width") || !std::strcmp(arg, "--height")) {
            if (!needsValue(arg)) return false;
            // `arg` is "--width" or "--height" here, so its third character chooses the target.
            int& target = arg[2] == 'w' ? options.width : options.height;
            if (!parseInt(value, 16, 4096, target)) return error = std::string("bad ") + arg + " value", false;
            ++i;
        } else if (!std::strcmp(arg, "--water-color")) {
            if (!needsValue(arg)) return false;
            if (!parseColor(value, options.waterColor)) return error = "bad --water-color value (R,G,B)", false;
            ++i;
        } else if (!std::strcmp(arg, "--out")) {
            if (!needsValue(arg)) return false;
            options.outPath = files::pathFromAnsiCodePage(value);
            ++i;
        } else if (!std::strcmp(arg, "--animation")) {
            if (!needsValue(arg)) return false;
            options.animationPath = files::pathFromAnsiCodePage(value);
            ++i;
        } else {
            error = std::string("unknown option ") + arg;
            return false;
        }
    }
    if (!options.animationPath.empty()) {
        // The library's clock is what moves the water, and the loop sets the frame count.
        if (options.control) return error = "--animation needs the library (not --control)", false;
        if (framesGiven) return error = "--animation draws one loop of its own; leave out --frames", false;
        options.frames = animationDrawnFrames;
    }
    // main resets before frame frames/2. With 2 frames that is frame 1, after one frame has been
    // drawn; with 1 frame it would come before anything is drawn.
    if (options.reset && options.frames < 2) {
        error = "--reset needs at least 2 frames";
        return false;
    }
    return true;
}

}  // namespace demo

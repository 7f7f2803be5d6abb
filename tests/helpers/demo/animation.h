// One loop of the water as an animated picture. The library picks normal-map
// frame (clock / 33) mod 29 at each BeginScene; the demo steps the library's
// clock (library_clock.h) so that recorded frame k is drawn with the clock in
// the middle of normal-map frame k's 33 ms, away from either edge. A warm-up
// frame, normal-map frame 28 (the one before frame 0 in the loop), is drawn
// first and not recorded, so that recorded frame 0 follows a frame as it does
// in the loop. The clock only ever moves forward, by 33 ms per frame.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

#include "rgb_image.h"

namespace demo {

constexpr int loopFrames = 29;
constexpr int loopFrameMilliseconds = 33;
constexpr int warmUpFrames = 1;
constexpr int animationDrawnFrames = warmUpFrames + loopFrames;

// The library's clock for drawn frame `drawn` (0 is the warm-up frame).
DWORD loopClock(int drawn);

class LoopRecorder {
public:
    // Takes over the library's clock. False and `error` set if it cannot.
    bool start(std::string& error);

    // Sets the library's clock for drawn frame `drawn`, before its BeginScene.
    void beforeFrame(int drawn);

    // Reads the back buffer of a recorded frame (every frame after the warm-up).
    bool afterFrame(IDirect3DDevice8* device, int drawn, std::string& error);

    // The recorded loop as an APNG file, 33 ms a frame, looping without end.
    bool write(const std::string& path, std::string& error) const;

private:
    std::vector<png::RgbImage> frames_;
};

}  // namespace demo

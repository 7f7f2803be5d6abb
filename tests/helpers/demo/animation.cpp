/*
 * Records one loop: start takes the library's clock, beforeFrame sets it before each draw,
 * afterFrame keeps back buffers after the warm-up, and write accepts exactly 29 frames.
 */
#include "animation.h"

#include "apng_writer.h"
#include "frame_capture.h"
#include "library_clock.h"

namespace demo {

DWORD loopClock(int drawn) {
    // drawn 1 gives 29 * 33 + 16 = 973 ms; 973 / 33 = 29, and 29 mod 29 = 0, the middle of map 0.
    const int normalMapFrame = loopFrames - warmUpFrames + drawn;  // 28 for the warm-up, then 29 = 0 mod 29, ...
    return static_cast<DWORD>(normalMapFrame * loopFrameMilliseconds + loopFrameMilliseconds / 2);
}

bool LoopRecorder::start(std::string& error) {
    frames_.clear();
    return takeLibraryClock("d3d8water.dll", error);
}

void LoopRecorder::beforeFrame(int drawn) { setLibraryClock(loopClock(drawn)); }

bool LoopRecorder::afterFrame(IDirect3DDevice8* device, int drawn, std::string& error) {
    if (drawn < warmUpFrames) return true;
    png::RgbImage image;
    if (!captureBackBuffer(device, image, error)) return false;
    frames_.push_back(std::move(image));
    return true;
}

bool LoopRecorder::write(const std::string& path, std::string& error) const {
    if (frames_.size() != static_cast<std::size_t>(loopFrames)) {
        error = "the loop was not recorded whole";
        return false;
    }
    return png::writeApng(path, frames_, loopFrameMilliseconds, error);
}

}  // namespace demo

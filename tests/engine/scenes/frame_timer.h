// Wall and CPU time of each frame in the timing mode. CPU time is the whole
// process's (user and kernel, every thread: the runtime's own threads count).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine_scenes {

class FrameTimer {
public:
    void start();
    void stop();  // ends the frame that start() began
    // One line a frame ("frame\twall_us\tcpu_us"), false if it cannot be written.
    bool writeTable(const std::string& path) const;
    // "N frames: wall mean M ms, median D ms; CPU mean C ms, median E ms".
    std::string summary() const;

private:
    struct Times {
        double wallUs;
        double cpuUs;
    };
    std::int64_t startCounter_ = 0;
    std::uint64_t startCpu100ns_ = 0;
    std::vector<Times> frames_;
};

}  // namespace engine_scenes

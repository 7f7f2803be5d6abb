/*
 * Measures each frame between start() and stop(): wall time from the performance counter and
 * whole-process CPU time from GetProcessTimes. Each stop() appends one pair of microsecond values
 * measured from what the preceding start() saved, so calls must alternate. The collected frames
 * are written as a tab-separated table, or summarised as means and medians in milliseconds.
 */
#include "frame_timer.h"

#include <algorithm>
#include <cstdio>

#include <windows.h>

namespace engine_scenes {

namespace {

std::int64_t counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::uint64_t processCpu100ns() {
    FILETIME created, exited, kernel, user;
    // Returns 0 when the process times cannot be read.
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& time) {
        // FILETIME counts 100 ns units split into two 32-bit halves; kernel plus user is the
        // process's CPU time.
        return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return value(kernel) + value(user);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    // An even count averages the two middle values: {1, 3, 4, 8} gives (3 + 4) / 2 = 3.5. The
    // vector is a copy, so sorting leaves the caller's order.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / values.size();
}

}  // namespace

void FrameTimer::start() {
    startCpu100ns_ = processCpu100ns();
    startCounter_ = counter();
}

void FrameTimer::stop() {
    std::int64_t end = counter();
    std::uint64_t cpu = processCpu100ns();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Ticks times 1e6 over ticks a second give microseconds: 50,000 ticks at 10 MHz is 5000 us.
    // CPU time in 100 ns units over 10 is also microseconds.
    frames_.push_back({(end - startCounter_) * 1e6 / frequency.QuadPart, (cpu - startCpu100ns_) / 10.0});
}

bool FrameTimer::writeTable(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "frame\twall_us\tcpu_us\n");
    for (size_t i = 0; i < frames_.size(); ++i)
        std::fprintf(file, "%zu\t%.1f\t%.1f\n", i, frames_[i].wallUs, frames_[i].cpuUs);
    return std::fclose(file) == 0;
}

std::string FrameTimer::summary() const {
    std::vector<double> wall, cpu;
    for (const Times& times : frames_) {
        // Milliseconds for the summary; the table keeps microseconds.
        wall.push_back(times.wallUs / 1000);
        cpu.push_back(times.cpuUs / 1000);
    }
    char text[160];
    // With no frames, all four figures print as 0.000, since mean and median return 0 for an empty
    // list.
    std::snprintf(text, sizeof text, "%zu frames: wall mean %.3f ms, median %.3f ms; CPU mean %.3f ms, median %.3f ms",
                  frames_.size(), mean(wall), median(wall), mean(cpu), median(cpu));
    return text;
}

}  // namespace engine_scenes

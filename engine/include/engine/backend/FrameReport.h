// The frame report (`--report-frames FILE`, headless and desktop): one line per frame with what
// the frame cost, and at the end a summary of the whole run, so any screen's frame figures can be
// read without a harness of its own. A line holds, separated by blanks:
//   frame  the frame's number, from 1
//   cpu_ms CPU time the frame took on the thread that runs it (the game, the engine and what the
//          GL driver does on that thread; not its rasteriser threads, not the time spent waiting)
//   wall_ms the frame's time on the monotonic clock
//   draws quads vertex_uploads texture_uploads  the renderer's counts for the frame
//   allocs heap allocations made on that thread during the frame (AllocationCount.h)
//   screen the class name of the running scene after the frame ("-" when none)
// Lines starting with '#' are the column names at the top and the summary at the bottom: for
// cpu_ms, wall_ms and allocs the minimum, median, 99th percentile and worst frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class Renderer;

class FrameReport {
public:
    FrameReport() = default;
    ~FrameReport();
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    // Starts a report into `path` (replaced). False with the reason when it can't be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // Around each frame; nothing when the report is not open. `renderer` may be none.
    void frameBegins();
    void frameEnds(const Renderer* renderer);
    // Writes the summary, logs it in one line and closes the file (also on destruction).
    void finish();

    struct Spread {
        double min = 0, median = 0, p99 = 0, worst = 0;
    };
    // The spread of a list of figures (nearest rank; all 0 for none).
    static Spread spreadOf(std::vector<double> values);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t frames_ = 0;
    double cpuAtStart_ = 0, wallAtStart_ = 0;
    uint64_t allocationsAtStart_ = 0;
    std::vector<double> cpu_, wall_, allocations_;
};

}  // namespace engine

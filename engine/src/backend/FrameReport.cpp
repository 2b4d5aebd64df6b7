// The frame report (see FrameReport.h): clocks and counts around each frame, one line each, and
// the summary at the end.
#include "engine/backend/FrameReport.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/AllocationCount.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Milliseconds with their fraction. The clocks have different starting points, so only the
// difference of two readings of the same clock means anything.
double msOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Room for a long run's figures from the start, so keeping them costs the frames nothing.
constexpr size_t kFramesReserved = 1 << 16;

}  // namespace

FrameReport::~FrameReport() { finish(); }

// An open report is finished first, while path_, frames_ and the lists still hold its figures for
// the summary. After a failed open file_ is null, which turns the frame calls and finish into
// no-ops.
bool FrameReport::open(const std::string& path, std::string& error) {
    finish();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the frame report " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    frames_ = 0;
    for (auto* list : {&cpu_, &wall_, &allocations_}) {
        list->clear();
        list->reserve(kFramesReserved);
    }
    std::fputs("# frame cpu_ms wall_ms draws quads vertex_uploads texture_uploads allocs screen\n", file_);
    return true;
}

// The CPU clock is read last here and first in frameEnds, so the CPU span lies inside the wall
// span. It counts the calling thread alone, so both calls must come from the same thread.
void FrameReport::frameBegins() {
    if (!file_) return;
    allocationsAtStart_ = allocations::count();
    wallAtStart_ = msOn(CLOCK_MONOTONIC);
    cpuAtStart_ = msOn(CLOCK_THREAD_CPUTIME_ID);
}

void FrameReport::frameEnds(const Renderer* renderer) {
    if (!file_) return;
    const double cpu = msOn(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart_;
    const double wall = msOn(CLOCK_MONOTONIC) - wallAtStart_;
    // Taken before the line is printed and the lists grow, so the report's own work stays out of
    // the frame's count.
    const uint64_t allocs = allocations::count() - allocationsAtStart_;
    const FrameStats stats = renderer ? renderer->getLastFrameStats() : FrameStats{};
    const Scene* scene = Director::getInstance()->getRunningScene();
    ++frames_;
    std::fprintf(file_, "%llu %.3f %.3f %u %u %u %u %llu %s\n", static_cast<unsigned long long>(frames_), cpu, wall,
                 stats.drawCalls, stats.quads, stats.vertexUploads, stats.textureUploads,
                 static_cast<unsigned long long>(allocs), scene ? scene->getClassName() : "-");
    cpu_.push_back(cpu);
    wall_.push_back(wall);
    allocations_.push_back(double(allocs));
}

// Takes the list by value because it sorts it; the caller's figures keep their frame order.
FrameReport::Spread FrameReport::spreadOf(std::vector<double> values) {
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    // Nearest rank: the result is a value that was measured, not one between two. With 10 values
    // the median is ceil(5) = 5, index 4, and p99 is ceil(9.9) = 10, index 9. Below 100 values p99
    // is therefore the same as the worst.
    auto rank = [&values](double share) {
        const size_t at = size_t(std::ceil(share * double(values.size())));
        return values[std::min(values.size() - 1, at > 0 ? at - 1 : 0)];
    };
    spread.min = values.front();
    spread.median = rank(0.5);
    spread.p99 = rank(0.99);
    spread.worst = values.back();
    return spread;
}

// Reached from open, the destructor and callers alike; the null file_ makes a second call
// harmless.
void FrameReport::finish() {
    if (!file_) return;
    std::fprintf(file_, "# summary: %llu frames\n", static_cast<unsigned long long>(frames_));
    std::string line;
    const struct {
        const char* name;
        const std::vector<double>* values;
        const char* format;
    } columns[] = {{"cpu_ms", &cpu_, "%.3f"}, {"wall_ms", &wall_, "%.3f"}, {"allocs", &allocations_, "%.0f"}};
    for (const auto& column : columns) {
        const Spread s = spreadOf(*column.values);
        char text[160];
        char figure[4][32];
        const double values[4] = {s.min, s.median, s.p99, s.worst};
        // Each figure becomes text on its own because the format differs by column: times get
        // three decimals, while allocation counts, kept as doubles, print whole.
        for (int i = 0; i < 4; ++i) std::snprintf(figure[i], sizeof figure[i], column.format, values[i]);
        std::snprintf(text, sizeof text, "%s min %s median %s p99 %s worst %s", column.name, figure[0], figure[1],
                      figure[2], figure[3]);
        std::fprintf(file_, "# %s\n", text);
        line += line.empty() ? "" : ", ";
        line += text;
    }
    // fclose writes out what is still buffered, so a full disk may show up only here; the log line
    // then says so.
    const bool written = std::fclose(file_) == 0;
    file_ = nullptr;
    log("frames: %llu frame(s) in %s%s; %s", static_cast<unsigned long long>(frames_), path_.c_str(),
        written ? "" : " (not all written)", line.c_str());
}

}  // namespace engine

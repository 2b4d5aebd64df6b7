// Start-up of a headless run, each measured in a fresh process (forked, so nothing is cached
// from an earlier run): from nothing to the first drawn frame, with the null renderer (target:
// at most 60 ms) and with GLES2 on EGL (target: at most 120 ms).
//   BM_Startup       the real launch (the application's launch sequence, then one frame of
//                    whatever screen comes first): renderer, launch and first-frame times.
//   BM_StartupSplit  the same work step by step as the first screens do it, for the split: the
//                    data and text tables, the twelve shared sheets, and the language screen's
//                    build and first frame.
// Both report the process's peak memory (resident set, MB) and what start-up added to it, the
// pixel memory of the shared sheets decoded by then, and the first frame's draw calls, vertex
// uploads and quads. Times are wall-clock milliseconds of the child process; cpu_ms is the CPU
// time it spent over the whole start-up (all its threads).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameDatas.h"
#include "app/AppDelegate.h"
#include "app/DisplaySetup.h"
#include "app/Global.h"
#include "app/HostSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/host/DesktopHost.h"
#include "text/LanguageScene.h"
#include "text/StaticData.h"

namespace {

constexpr int kPhoneMaxTextureSize = 4096;

struct Figures {
    bool ok = false;
    double rendererMs = 0, launchMs = 0, tablesMs = 0, sheetsMs = 0, firstFrameMs = 0, totalMs = 0, cpuMs = 0;
    double peakMb = 0, addedMb = 0, sheetPixelsMb = 0;
    double drawCalls = 0, vertexUploads = 0, quads = 0;
};

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the whole process (every thread: the GL rasteriser's too), for a busy machine
// where wall-clock time also counts the waits for a core.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::string(key).size() + 1, nullptr) / 1024;
    return 0;
}

double sheetPixelsMb() {
    double bytes = 0;
    for (const char* sheet : Global::kGameSheets)
        if (auto* t = engine::TextureCache::getInstance()->getTextureForKey(std::string(sheet) + ".png"))
            if (t->hasPixels()) bytes += double(t->getPixelsWide()) * t->getPixelsHigh() * 4;
    return bytes / (1024 * 1024);
}

// What a headless run sets up before launch: resources, a fresh data directory, the desktop
// host, silent audio, a tall phone frame.
void prepare(const std::string& dataDir) {
    engine::Clock::setVirtual(1'700'000'000);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZV_BINARY_DIR) + "/Resources");
    files->setWritablePath(dataDir);
    engine::UserDefault::reopenAt(dataDir);
    HostSetup::useDesktopHost(platform::host::DesktopHostOptions{});
    engine::AudioEngine::useNull();
    engine::Director::getInstance()->setFrameSize(engine::Size(720, 1280));
}

void frameFigures(Figures& f, const engine::Renderer& renderer) {
    const engine::FrameStats& stats = renderer.getLastFrameStats();
    f.drawCalls = stats.drawCalls;
    f.vertexUploads = stats.vertexUploads;
    f.quads = stats.quads;
}

Figures startUp(const std::string& kind, bool split) {
    Figures f;
    const double start = nowMs(), startCpu = cpuMs();
    auto* director = engine::Director::getInstance();
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(kind);
    if (!renderer) return f;
    if (kind == "null") director->setMaxTextureSize(kPhoneMaxTextureSize);
    director->setRenderer(renderer.get());
    double t = nowMs();
    f.rendererMs = t - start;
    if (!split) {
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) return f;
        const double launched = nowMs();
        f.launchMs = launched - t;
        director->mainLoop(1.0 / 60);
        f.firstFrameMs = nowMs() - launched;
    } else {
        GameData::loadData();
        StaticData::sharedStaticData();
        DisplaySetup::apply(director->getMaxTextureSize());
        const double tables = nowMs();
        f.tablesMs = tables - t;
        engine::Node* holder = engine::Node::create();
        holder->retain();
        Global::loadGameSprite(holder);
        const double sheets = nowMs();
        f.sheetsMs = sheets - tables;
        director->runWithScene(LanguageScene::scene());
        director->mainLoop(1.0 / 60);
        f.firstFrameMs = nowMs() - sheets;
    }
    f.totalMs = nowMs() - start;
    f.cpuMs = cpuMs() - startCpu;
    frameFigures(f, *renderer);
    f.sheetPixelsMb = sheetPixelsMb();
    f.ok = true;
    return f;
}

// Runs one start-up in a forked child and hands its figures back through a pipe.
Figures inFreshProcess(const std::string& kind, bool split) {
    Figures f;
    int channel[2];
    if (pipe(channel) != 0) return f;
    char pattern[] = "/tmp/zv-bench-start-XXXXXX";
    const char* dataDir = mkdtemp(pattern);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The game's log lines would bury the table.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        // The peak so far is the bench process's; start-up's own peak is counted from here.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusMb("VmRSS:");
        if (dataDir) prepare(dataDir);
        Figures mine = dataDir ? startUp(kind, split) : Figures{};
        mine.peakMb = statusMb("VmHWM:");
        mine.addedMb = mine.peakMb - before;
        ssize_t written = write(channel[1], &mine, sizeof mine);
        _exit(written == ssize_t(sizeof mine) ? 0 : 1);
    }
    close(channel[1]);
    if (child > 0) {
        if (read(channel[0], &f, sizeof f) != ssize_t(sizeof f)) f.ok = false;
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    if (dataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    return f;
}

void runStartups(benchmark::State& state, const std::string& kind, bool split) {
    Figures sum;
    int runs = 0;
    for (auto _ : state) {
        Figures f = inFreshProcess(kind, split);
        if (!f.ok) {
            state.SkipWithError(("no start-up with the " + kind + " renderer").c_str());
            return;
        }
        state.SetIterationTime(f.totalMs / 1000);
        sum.rendererMs += f.rendererMs, sum.launchMs += f.launchMs, sum.tablesMs += f.tablesMs;
        sum.sheetsMs += f.sheetsMs, sum.firstFrameMs += f.firstFrameMs, sum.totalMs += f.totalMs;
        sum.cpuMs += f.cpuMs;
        sum.peakMb += f.peakMb, sum.addedMb += f.addedMb, sum.sheetPixelsMb = f.sheetPixelsMb;
        sum.drawCalls = f.drawCalls, sum.vertexUploads = f.vertexUploads, sum.quads = f.quads;
        ++runs;
    }
    if (runs == 0) return;
    auto mean = [runs](double total) { return total / runs; };
    state.counters["total_ms"] = mean(sum.totalMs);
    state.counters["cpu_ms"] = mean(sum.cpuMs);
    state.counters["renderer_ms"] = mean(sum.rendererMs);
    if (split) {
        state.counters["tables_ms"] = mean(sum.tablesMs);
        state.counters["sheets_ms"] = mean(sum.sheetsMs);
    } else {
        state.counters["launch_ms"] = mean(sum.launchMs);
    }
    state.counters["frame1_ms"] = mean(sum.firstFrameMs);
    state.counters["peak_MB"] = mean(sum.peakMb);
    state.counters["added_MB"] = mean(sum.addedMb);
    state.counters["sheet_px_MB"] = sum.sheetPixelsMb;
    state.counters["draws"] = sum.drawCalls;
    state.counters["uploads"] = sum.vertexUploads;
    state.counters["quads"] = sum.quads;
}

void BM_Startup(benchmark::State& state, const char* kind) { runStartups(state, kind, false); }
void BM_StartupSplit(benchmark::State& state, const char* kind) { runStartups(state, kind, true); }

BENCHMARK_CAPTURE(BM_Startup, null, "null")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, gles2, "gles2")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupSplit, null, "null")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupSplit, gles2, "gles2")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Start-up of a headless run to its first drawn frame (targets: at most 60 ms with the null
// renderer, 120 ms with GLES2 on EGL).
//   BM_Startup       the real program, spawned as a player's first run would start it (a new,
//                    empty data directory each time), asked to report its start-up
//                    (--report-startup). The whole figure runs from the spawn to the moment the
//                    first frame's pixels exist, split into process start (loading the program
//                    and its libraries, up to main), set-up (flags, files, settings store), the
//                    renderer (for GLES2: Mesa's EGL display and context), launch (the data tables,
//                    the first screen built) and the first frame (its pictures decoded and
//                    uploaded, its programs compiled, drawn). Beside it: the exit after that frame,
//                    the CPU time of the whole run (every thread), its peak memory (resident set),
//                    and the first frame's draw calls, vertex uploads and quads. Times are the
//                    median of the runs, with the fastest and slowest whole figure.
//   BM_StartupSplit  the work the first screens do after that, each step timed in a freshly
//                    forked process: the data and text tables, the twelve shared sheets, and the
//                    language screen's build and first frame, with the pixel memory of the shared
//                    sheets decoded by then and that frame's counts.
// `load` is the machine's one-minute load average when the benchmark started: on a busy machine
// wall-clock time also counts the waits for a core.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameDatas.h"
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

extern char** environ;

namespace {

constexpr int kPhoneMaxTextureSize = 4096;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double loadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A fresh directory of its own for each run, removed when the object goes.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/zv-bench-startup-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// --- The real program ---------------------------------------------------------------------

struct ProgramRun {
    bool ok = false;
    double processMs = 0, setupMs = 0, rendererMs = 0, launchMs = 0, firstFrameMs = 0, totalMs = 0;
    double exitMs = 0, cpuMs = 0, peakMb = 0;
    unsigned drawCalls = 0, vertexUploads = 0, quads = 0;
};

// Reads the program's "startup:" line (its clock readings share this process's clock).
bool readReport(const std::string& log, double spawnedMs, ProgramRun& run) {
    const size_t at = log.find("startup: ");
    if (at == std::string::npos) return false;
    double main = 0, renderer = 0, ready = 0, launched = 0, drawn = 0;
    if (std::sscanf(log.c_str() + at,
                    "startup: main %lf renderer %lf ready %lf launched %lf drawn %lf ms; first frame: %u draw calls, "
                    "%u vertex uploads, %u quads",
                    &main, &renderer, &ready, &launched, &drawn, &run.drawCalls, &run.vertexUploads, &run.quads) != 8)
        return false;
    run.processMs = main - spawnedMs;
    run.setupMs = renderer - main;
    run.rendererMs = ready - renderer;
    run.launchMs = launched - ready;
    run.firstFrameMs = drawn - launched;
    run.totalMs = drawn - spawnedMs;
    return true;
}

// One headless run of one frame on an empty data directory, its log read from a pipe.
ProgramRun runProgram(const std::string& renderer) {
    ProgramRun run;
    ScratchDir data;
    int channel[2];
    if (data.path().empty() || pipe(channel) != 0) return run;
    const std::string program = std::string(ZV_BINARY_DIR) + "/main/zolvara";
    std::vector<std::string> args = {program,      "--headless",         "--renderer",      renderer,     "--frame",
                                     "720x1280",   "--seconds",          "0.0167",          "--data-dir", data.path(),
                                     "--services", "http://127.0.0.1:9", "--report-startup"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const double spawnedMs = nowMs();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        return run;
    }
    std::string log;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) log.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double exitedMs = nowMs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !readReport(log, spawnedMs, run)) return run;
    run.exitMs = exitedMs - (spawnedMs + run.totalMs);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMb = double(usage.ru_maxrss) / 1024;
    run.ok = true;
    return run;
}

void BM_Startup(benchmark::State& state, const char* renderer) {
    const double load = loadAverage();
    std::vector<ProgramRun> runs;
    for (auto _ : state) {
        ProgramRun run = runProgram(renderer);
        if (!run.ok) {
            state.SkipWithError((std::string("the program did not start with the ") + renderer +
                                 " renderer (no EGL context on this machine?)")
                                    .c_str());
            return;
        }
        state.SetIterationTime(run.totalMs / 1000);
        runs.push_back(run);
    }
    if (runs.empty()) return;
    auto of = [&runs](double ProgramRun::*figure) {
        std::vector<double> values;
        for (const ProgramRun& run : runs) values.push_back(run.*figure);
        return values;
    };
    const std::vector<double> totals = of(&ProgramRun::totalMs);
    state.counters["total_ms"] = median(totals);
    state.counters["fastest_ms"] = *std::min_element(totals.begin(), totals.end());
    state.counters["slowest_ms"] = *std::max_element(totals.begin(), totals.end());
    state.counters["process_ms"] = median(of(&ProgramRun::processMs));
    state.counters["setup_ms"] = median(of(&ProgramRun::setupMs));
    state.counters["renderer_ms"] = median(of(&ProgramRun::rendererMs));
    state.counters["launch_ms"] = median(of(&ProgramRun::launchMs));
    state.counters["frame1_ms"] = median(of(&ProgramRun::firstFrameMs));
    state.counters["exit_ms"] = median(of(&ProgramRun::exitMs));
    state.counters["cpu_ms"] = median(of(&ProgramRun::cpuMs));
    state.counters["peak_MB"] = median(of(&ProgramRun::peakMb));
    state.counters["draws"] = runs.back().drawCalls;
    state.counters["uploads"] = runs.back().vertexUploads;
    state.counters["quads"] = runs.back().quads;
    state.counters["load"] = load;
}

BENCHMARK_CAPTURE(BM_Startup, null, "null")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, gles2, "gles2")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// --- The first screens' steps, in process ----------------------------------------------------

struct Split {
    bool ok = false;
    double tablesMs = 0, sheetsMs = 0, firstFrameMs = 0, sheetPixelsMb = 0;
    unsigned drawCalls = 0, vertexUploads = 0, quads = 0;
};

double sheetPixelsMb() {
    double bytes = 0;
    for (const char* sheet : Global::kGameSheets)
        if (auto* t = engine::TextureCache::getInstance()->getTextureForKey(std::string(sheet) + ".png"))
            if (t->hasPixels()) bytes += double(t->getPixelsWide()) * t->getPixelsHigh() * 4;
    return bytes / (1024 * 1024);
}

// What a headless run sets up before launch: resources, a fresh data directory, the desktop
// host, silent audio, a tall phone frame; then the renderer.
Split splitSteps(const std::string& kind, const std::string& dataDir) {
    Split s;
    engine::Clock::setVirtual(1'700'000'000);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZV_BINARY_DIR) + "/Resources");
    files->setWritablePath(dataDir);
    engine::UserDefault::reopenAt(dataDir);
    HostSetup::useDesktopHost(platform::host::DesktopHostOptions{});
    engine::AudioEngine::useNull();
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(720, 1280));
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(kind);
    if (!renderer) return s;
    if (kind == "null") director->setMaxTextureSize(kPhoneMaxTextureSize);
    director->setRenderer(renderer.get());

    const double start = nowMs();
    GameData::loadData();
    StaticData::sharedStaticData();
    DisplaySetup::apply(director->getMaxTextureSize());
    const double tables = nowMs();
    engine::Node* holder = engine::Node::create();
    holder->retain();
    Global::loadGameSprite(holder);
    const double sheets = nowMs();
    director->runWithScene(LanguageScene::scene());
    director->mainLoop(1.0 / 60);
    renderer->finish();
    const double drawn = nowMs();
    s.tablesMs = tables - start;
    s.sheetsMs = sheets - tables;
    s.firstFrameMs = drawn - sheets;
    const engine::FrameStats& frame = renderer->getLastFrameStats();
    s.drawCalls = frame.drawCalls;
    s.vertexUploads = frame.vertexUploads;
    s.quads = frame.quads;
    s.sheetPixelsMb = sheetPixelsMb();
    s.ok = true;
    return s;
}

// Runs the steps in a forked child (nothing cached from an earlier run) and hands its figures
// back through a pipe.
Split inFreshProcess(const std::string& kind) {
    Split s;
    ScratchDir data;
    int channel[2];
    if (data.path().empty() || pipe(channel) != 0) return s;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The game's log lines would bury the table.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        const Split mine = splitSteps(kind, data.path());
        const ssize_t written = write(channel[1], &mine, sizeof mine);
        _exit(written == ssize_t(sizeof mine) ? 0 : 1);
    }
    close(channel[1]);
    if (child > 0) {
        if (read(channel[0], &s, sizeof s) != ssize_t(sizeof s)) s.ok = false;
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    return s;
}

void BM_StartupSplit(benchmark::State& state, const char* kind) {
    const double load = loadAverage();
    std::vector<Split> splits;
    for (auto _ : state) {
        Split s = inFreshProcess(kind);
        if (!s.ok) {
            state.SkipWithError((std::string("no start-up with the ") + kind + " renderer").c_str());
            return;
        }
        state.SetIterationTime((s.tablesMs + s.sheetsMs + s.firstFrameMs) / 1000);
        splits.push_back(s);
    }
    if (splits.empty()) return;
    auto of = [&splits](double Split::*figure) {
        std::vector<double> values;
        for (const Split& s : splits) values.push_back(s.*figure);
        return values;
    };
    state.counters["tables_ms"] = median(of(&Split::tablesMs));
    state.counters["sheets_ms"] = median(of(&Split::sheetsMs));
    state.counters["frame1_ms"] = median(of(&Split::firstFrameMs));
    state.counters["sheet_px_MB"] = splits.back().sheetPixelsMb;
    state.counters["draws"] = splits.back().drawCalls;
    state.counters["uploads"] = splits.back().vertexUploads;
    state.counters["quads"] = splits.back().quads;
    state.counters["load"] = load;
}

BENCHMARK_CAPTURE(BM_StartupSplit, null, "null")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupSplit, gles2, "gles2")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

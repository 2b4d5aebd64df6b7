// From process start to the splash's first drawn frame (target: at most 400 ms, headless GLES2).
// The whole way is measured on the real program: `zolvara --headless --renderer gles2` run for
// one frame, from the spawn to its exit (so the figure is an upper bound: it includes making
// the EGL context and tearing the process down). The split is measured in process: the data
// tables read at launch, the splash's pictures (its two logos; the splash loads no atlas), and
// its first frame drawn by GLES2 with cold textures; and, beside them, the GLES2 context itself
// and the shared sheets the splash's jobs load on its second frame. Uses the build's generated
// resources and data directories of its own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameDatas.h"
#include "PhoneScreen.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/BuildSettings.h"
#include "text/StaticData.h"

extern char** environ;

namespace {

std::filesystem::path scratch(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("zv_bench_launch_" + name + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
}

// Seconds the program takes from its spawn to its exit; negative when it could not run.
double runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

// The whole way, on a first run's empty data directory each time.
void BM_ProcessStartToFirstSplashFrame(benchmark::State& state) {
    const std::filesystem::path data = scratch("process");
    const std::string program = std::string(ZV_BINARY_DIR) + "/main/zolvara";
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const double seconds =
            runProgram({program, "--headless", "--renderer", "gles2", "--frame", "720x1280", "--seconds", "0.0167",
                        "--data-dir", data.string(), "--services", "http://127.0.0.1:9"});
        if (seconds < 0) {
            state.SkipWithError("the program did not run (no EGL context on this machine?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The in-process parts, on a phone frame with the large resource set; nothing answers the
// splash's requests.
class Launch : public bench::PhoneScreen {
public:
    Launch() : PhoneScreen("launch") {
        engine::BuildSettings::override("ReferralServer", "http://127.0.0.1:9");
        engine::BuildSettings::override("EventServer", "http://127.0.0.1:9");
    }
};

Launch& launch() {
    static Launch instance;
    return instance;
}

void coldCaches() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

// Launch step 7: every data table, read and parsed.
void BM_LaunchTables(benchmark::State& state) {
    launch();
    for (auto _ : state) {
        state.PauseTiming();
        GameData::clearData();
        StaticData::purgeSharedStaticData();
        state.ResumeTiming();
        GameData::loadData();
    }
}
BENCHMARK(BM_LaunchTables)->Unit(benchmark::kMillisecond);

// The splash scene with cold caches: its two logo pictures read and decoded, the day's stock drawn.
void BM_LaunchSplashPictures(benchmark::State& state) {
    launch();
    if (GameData::itemDataMap.empty()) GameData::loadData();
    for (auto _ : state) {
        state.PauseTiming();
        coldCaches();
        state.ResumeTiming();
        engine::Scene* splash = Screens::build(ScreenId::Splash);
        benchmark::DoNotOptimize(splash);
        state.PauseTiming();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchSplashPictures)->Unit(benchmark::kMillisecond);

// The splash's first frame drawn by GLES2 (textures uploaded on first use).
void BM_LaunchFirstSplashFrameGles2(benchmark::State& state) {
    launch();
    if (GameData::itemDataMap.empty()) GameData::loadData();
    auto renderer = engine::createHeadlessRenderer("gles2");
    if (!renderer) {
        state.SkipWithError("no EGL context on this machine");
        return;
    }
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        coldCaches();
        Screens::show(ScreenId::Splash);
        state.ResumeTiming();
        director->mainLoop(1.0 / 60);
    }
    director->reset();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_LaunchFirstSplashFrameGles2)->Unit(benchmark::kMillisecond);

// What the process figure spends before any game code: the headless GLES2 context (Mesa).
void BM_HeadlessGles2Context(benchmark::State& state) {
    for (auto _ : state) {
        auto renderer = engine::createHeadlessRenderer("gles2");
        if (!renderer) {
            state.SkipWithError("no EGL context on this machine");
            return;
        }
        benchmark::DoNotOptimize(renderer.get());
    }
}
BENCHMARK(BM_HeadlessGles2Context)->Unit(benchmark::kMillisecond);

// The shared sheets the splash's jobs load on its second frame (the profile's and the stock's
// item pictures need them).
void BM_SplashJobsSharedSheets(benchmark::State& state) {
    launch();
    for (auto _ : state) {
        state.PauseTiming();
        coldCaches();
        engine::Node* holder = engine::Node::create();
        state.ResumeTiming();
        Global::loadGameSprite(holder);
        state.PauseTiming();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplashJobsSharedSheets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

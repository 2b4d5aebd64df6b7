// The `zolvara` program: the game in a desktop window, or with --headless on virtual time for
// tests, scripted play-throughs and pictures. The engine's drivers read the command line; the
// game's own flags are registered with them first (ProgramFlags).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DataDirectory.h"
#include "app/HostSetup.h"
#include "app/Screens.h"
#include "battle/GameSceneTTT.h"
#include "app/ProgramFlags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/EglHeadless.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/backend/WebPage.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#ifndef ZV_DEFAULT_RESOURCES
#define ZV_DEFAULT_RESOURCES "Resources"
#endif

namespace {

constexpr const char* kUsage =
    "usage: zolvara --headless [--script FILE] [--seconds S] [--frame WxH] [--data-dir DIR]\n"
    "               [--resources DIR] [--clock EPOCH] [--log FILE] [--renderer null|gles2]\n"
    "               [--screenshot-at S FILE] [--report-startup] [--report-frames FILE] [GAME FLAGS]\n"
    "       zolvara [--frames N] [--data-dir DIR] [--resources DIR] [--report-frames FILE] [GAME FLAGS]\n"
    "               (desktop window)\n"
    "game flags: [--seed N] [--settings-from FILE] [--services URL [--services-events URL] [--services-ca FILE]]\n"
    "            [--stage N [--hard]]\n";

// Milliseconds on the machine's monotonic clock, the one every process shares: a start-up report
// in these units lines up with the moment another process spawned this one.
double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// When main began; the start-up report counts from here.
double mainStartedMs = 0;

// The null renderer of a headless run reports the texture limit of a typical phone, so the run
// picks the same resource set as the pictures of a GL run.
constexpr int kHeadlessMaxTextureSize = 4096;

// Files, the game's flags and the host stand-in, before a script is parsed (the host adds its
// step) and before launch. False, with the reason on standard error, when a flag can't be used.
bool prepareRun(const std::string& resourcesDir, const std::string& dataDir, bool desktop) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourcesDir.empty() ? ZV_DEFAULT_RESOURCES : resourcesDir);
    files->setWritablePath(dataDir.empty() ? DataDirectory::defaultPath() : dataDir);
    engine::UserDefault::reopenAt(files->getWritablePath());
    std::string error;
    if (!ProgramFlags::applyBeforeLaunch(error)) {
        std::fprintf(stderr, "zolvara: %s\n", error.c_str());
        return false;
    }
    platform::host::DesktopHostOptions host;
    host.openUrls = desktop;
    host.servicesUrl = ProgramFlags::servicesUrl();
    HostSetup::useDesktopHost(host);
    return true;
}

int runHeadless(const std::vector<std::string>& args) {
    engine::HeadlessOptions options;
    std::string error;
    if (!engine::parseHeadlessArguments(args, options, error)) {
        std::fprintf(stderr, "zolvara: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!options.logFile.empty() && !engine::setLogFile(options.logFile)) {
        std::fprintf(stderr, "zolvara: cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    engine::Clock::setVirtual(options.clockEpoch ? *options.clockEpoch : engine::Clock::nowPrecise());
    if (!prepareRun(options.resourcesDir, options.dataDir, false)) return 2;

    std::vector<engine::ScriptStepLine> steps;
    if (!options.scriptPath.empty()) {
        if (!engine::parseScriptFile(options.scriptPath, steps, error)) {
            engine::log("headless: %s", error.c_str());
            return 2;
        }
    } else if (!options.seconds) {
        options.seconds = 5;
    }

    engine::AudioEngine::useNull();
    auto* director = engine::Director::getInstance();
    director->setFrameSize(options.frameSize);

    // Pictures need GL; without any asked for, the null renderer keeps runs fast.
    bool wantsPictures = !options.screenshotsAt.empty() ||
                         std::any_of(steps.begin(), steps.end(), [](auto& s) { return s.name == "screenshot"; });
    std::string kind = options.renderer.empty() ? (wantsPictures ? "gles2" : "null") : options.renderer;
    const double rendererStartedMs = monotonicMs();
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(kind);
    const double rendererReadyMs = monotonicMs();
    if (!renderer) {
        std::fprintf(stderr, "zolvara: no %s renderer on this machine\n", kind.c_str());
        return 1;
    }
    if (kind == "null") director->setMaxTextureSize(kHeadlessMaxTextureSize);
    director->setRenderer(renderer.get());

    engine::HeadlessHooks hooks;
    if (renderer->drawsPixels())
        hooks.screenshot = [&renderer](const std::string& path, std::string& failure) {
            return engine::saveScreenshot(*renderer, path, failure);
        };
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) return 1;
    if (!ProgramFlags::applyAfterLaunch(error)) {
        std::fprintf(stderr, "zolvara: %s\n", error.c_str());
        return 2;
    }
    const double launchedMs = monotonicMs();
    if (options.reportStartup)
        hooks.firstFrameDrawn = [&renderer, rendererStartedMs, rendererReadyMs, launchedMs] {
            // The frame counts as drawn once its pixels exist, not when it was handed to the driver.
            renderer->finish();
            const engine::FrameStats& frame = renderer->getLastFrameStats();
            engine::log(
                "startup: main %.3f renderer %.3f ready %.3f launched %.3f drawn %.3f ms; first frame: %u "
                "draw calls, %u vertex uploads, %u quads",
                mainStartedMs, rendererStartedMs, rendererReadyMs, launchedMs, monotonicMs(), frame.drawCalls,
                frame.vertexUploads, frame.quads);
        };
    engine::HeadlessDriver driver(options, hooks);
    int code = driver.run(steps);
    director->setRenderer(nullptr);
    return code;
}

#ifdef __EMSCRIPTEN__
// In a page: the data directory is the page's store (kept in the browser's IndexedDB, mounted
// there by the page before main), the resources are the page's packed data.
int runPage(const std::vector<std::string>& args) {
    // The page's address gives the game's flags (`?services=URL`); the window's own have no use.
    engine::DesktopOptions ignored;
    std::string error;
    if (!engine::parseDesktopArguments(args, ignored, error)) {
        std::fprintf(stderr, "zolvara: %s\n", error.c_str());
        return 2;
    }
    if (!prepareRun("/Resources", "/data", true)) return 2;
    engine::AudioEngine::useMixer();
    static AppDelegate app;  // the page outlives main
    return engine::runWebPage([] {
        if (!app.applicationDidFinishLaunching()) return false;
        std::string flagError;
        if (ProgramFlags::applyAfterLaunch(flagError)) return true;
        std::fprintf(stderr, "zolvara: %s\n", flagError.c_str());
        return false;
    });
}
#else
int runDesktop(const std::vector<std::string>& args) {
    engine::DesktopOptions options;
    options.title = "Zol Vara";
    std::string error;
    if (!engine::parseDesktopArguments(args, options, error)) {
        std::fprintf(stderr, "zolvara: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!prepareRun(options.resourcesDir, options.dataDir, true)) return 2;
    if (!engine::AudioEngine::useMixer()) engine::log("audio: no sound device, playing silently");
    AppDelegate app;
    return engine::runDesktop(options, [&app] {
        if (!app.applicationDidFinishLaunching()) return false;
        std::string flagError;
        if (ProgramFlags::applyAfterLaunch(flagError)) return true;
        std::fprintf(stderr, "zolvara: %s\n", flagError.c_str());
        return false;
    });
}
#endif

}  // namespace

int main(int argc, char** argv) {
    mainStartedMs = monotonicMs();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    ProgramFlags::registerAll();
    Screens::registerScriptStep();
    GameSceneTTT::registerScriptStep();
    for (const std::string& arg : args)
        if (arg == "--headless") return runHeadless(args);
#ifdef __EMSCRIPTEN__
    return runPage(args);
#else
    return runDesktop(args);
#endif
}

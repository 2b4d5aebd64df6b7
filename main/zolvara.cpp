// The `zolvara` program: the game in a desktop window, or with --headless on virtual time for
// tests, scripted play-throughs and pictures.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameRandom.h"
#include "app/HostSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/EglHeadless.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "online/Services.h"

#ifndef ZV_DEFAULT_RESOURCES
#define ZV_DEFAULT_RESOURCES "Resources"
#endif

namespace {

constexpr const char* kUsage =
    "usage: zolvara [--seed N] [--headless [--script FILE] [--seconds S] [--frame WxH] [--data-dir DIR]\n"
    "               [--resources DIR] [--clock EPOCH] [--log FILE] [--renderer null|gles2]\n"
    "               [--screenshot-at S FILE] [--services URL [--services-events URL] [--services-ca FILE]]]\n"
    "       zolvara [--seed N] [--frames N] [--data-dir DIR] [--resources DIR] [--services URL ...]   (desktop "
    "window)\n";

// The null renderer of a headless run reports the texture limit of a typical phone, so the run
// picks the same resource set as the pictures of a GL run.
constexpr int kHeadlessMaxTextureSize = 4096;

struct RunPlaces {
    std::string resourcesDir, dataDir;
    std::string servicesUrl, servicesEventsUrl, servicesCa;
};

// Files, services and the host stand-in, before a script is parsed (the host adds its step)
// and before launch. False when the services address is not usable.
bool prepareRun(const RunPlaces& places, bool desktop) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(places.resourcesDir.empty() ? ZV_DEFAULT_RESOURCES : places.resourcesDir);
    if (!places.dataDir.empty()) {
        files->setWritablePath(places.dataDir);
        engine::UserDefault::reopenAt(files->getWritablePath());
    }
    // Every service endpoint at one local emulator, before anything asks for them.
    if (!places.servicesUrl.empty() &&
        !Ovantis::pointServicesAt(places.servicesUrl, places.servicesEventsUrl, places.servicesCa)) {
        std::fprintf(stderr, "zolvara: --services needs an http address with a port\n");
        return false;
    }
    platform::host::DesktopHostOptions host;
    host.openUrls = desktop;
    host.servicesUrl = places.servicesUrl;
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
    if (!prepareRun(
            {options.resourcesDir, options.dataDir, options.servicesUrl, options.servicesEventsUrl, options.servicesCa},
            false))
        return 2;

    std::vector<engine::ScriptStepLine> steps;
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zolvara: cannot read script %s\n", options.scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!engine::parseScript(text.str(), steps, error)) {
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
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(kind);
    if (!renderer) {
        std::fprintf(stderr, "zolvara: no %s renderer on this machine\n", kind.c_str());
        return 1;
    }
    if (kind == "null") director->setMaxTextureSize(kHeadlessMaxTextureSize);
    director->setRenderer(renderer.get());

    engine::HeadlessHooks hooks;
    if (renderer->drawsPixels())
        hooks.screenshot = [&renderer](const std::string& path, std::string& error) {
            return engine::saveScreenshot(*renderer, path, error);
        };
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) return 1;
    engine::HeadlessDriver driver(options, hooks);
    int code = driver.run(steps);
    director->setRenderer(nullptr);
    return code;
}

int runDesktop(const std::vector<std::string>& args) {
    engine::DesktopOptions options;
    RunPlaces places;
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--frames" && hasValue) {
            options.frames = std::strtol(args[++i].c_str(), nullptr, 10);
        } else if (args[i] == "--data-dir" && hasValue) {
            places.dataDir = args[++i];
        } else if (args[i] == "--resources" && hasValue) {
            places.resourcesDir = args[++i];
        } else if (args[i] == "--services" && hasValue) {
            places.servicesUrl = args[++i];
        } else if (args[i] == "--services-events" && hasValue) {
            places.servicesEventsUrl = args[++i];
        } else if (args[i] == "--services-ca" && hasValue) {
            places.servicesCa = args[++i];
        } else {
            std::fprintf(stderr, "zolvara: unknown option %s\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (!prepareRun(places, true)) return 2;
    if (!engine::AudioEngine::useMixer()) engine::log("audio: no sound device, playing silently");
    AppDelegate app;
    return engine::runDesktop(options, [&app] { return app.applicationDidFinishLaunching(); });
}

// Takes `--seed N` out of the arguments (both ways to run accept it) and fixes the launch seed
// of the game's random sequence. False, with `error` set, when N is not a whole number.
bool takeSeed(std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--seed") continue;
        if (i + 1 >= args.size()) {
            error = "--seed needs a whole number";
            return false;
        }
        const std::string& text = args[i + 1];
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno == ERANGE || value < LONG_MIN || value > LONG_MAX) {
            error = "--seed needs a whole number, not '" + text + "'";
            return false;
        }
        GameRandom::setLaunchSeed(static_cast<long>(value));
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string seedError;
    if (!takeSeed(args, seedError)) {
        std::fprintf(stderr, "zolvara: %s\n%s", seedError.c_str(), kUsage);
        return 2;
    }
    for (const std::string& arg : args)
        if (arg == "--headless") return runHeadless(args);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return runDesktop(args);
}

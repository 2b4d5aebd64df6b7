// The `zolvara` program: the game in a desktop window, or with --headless on virtual time for
// tests, scripted play-throughs and pictures.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#ifndef ZV_DEFAULT_RESOURCES
#define ZV_DEFAULT_RESOURCES "Resources"
#endif

namespace {

constexpr const char* kUsage =
    "usage: zolvara [--headless [--script FILE] [--seconds S] [--frame WxH] [--data-dir DIR]\n"
    "               [--resources DIR] [--clock EPOCH] [--log FILE] [--renderer null|gles2]\n"
    "               [--screenshot-at S FILE] [--services URL]]\n";

// The null renderer of a headless run reports the texture limit of a typical phone, so the run
// picks the same resource set as the pictures of a GL run.
constexpr int kHeadlessMaxTextureSize = 4096;

void prepareFiles(const std::string& resourcesDir, const std::string& dataDir) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourcesDir.empty() ? ZV_DEFAULT_RESOURCES : resourcesDir);
    if (!dataDir.empty()) {
        files->setWritablePath(dataDir);
        engine::UserDefault::reopenAt(files->getWritablePath());
    }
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

    prepareFiles(options.resourcesDir, options.dataDir);
    engine::AudioEngine::useNull();
    auto* director = engine::Director::getInstance();
    director->setFrameSize(options.frameSize);
    director->setMaxTextureSize(kHeadlessMaxTextureSize);

    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) return 1;
    engine::HeadlessDriver driver(options, engine::HeadlessHooks{});
    return driver.run(steps);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--headless") return runHeadless(args);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "zolvara: the desktop window is not built yet; use --headless\n");
    return 1;
}

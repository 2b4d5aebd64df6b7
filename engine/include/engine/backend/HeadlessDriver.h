// The headless driver: runs the real game on virtual time. Each frame advances the engine by
// 1/60 s and the wall clock with it; a script feeds touches, keys and lifecycle changes and
// writes dumps and screenshots. Script syntax (one step a line, `#` starts a comment):
//   wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S | back |
//   background | foreground | dump-scene FILE | dump-settings FILE | screenshot FILE | quit |
//   wait-network S (up to S real seconds for the web requests in flight to be answered)
// plus the steps registered by higher layers (ScriptSteps.h). Coordinates are design units.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct HeadlessOptions {
    std::string scriptPath;
    std::optional<double> seconds;     // cap on the run's virtual time
    Size frameSize{1280, 720};         // pixels
    std::string dataDir;               // writable directory (settings store, records)
    std::string resourcesDir;          // resource root
    std::optional<double> clockEpoch;  // virtual wall clock at start (default: the system time)
    std::string logFile;
    std::string renderer;  // "null" or "gles2"; empty: null unless a picture is asked for
    std::vector<std::pair<double, std::string>> screenshotsAt;  // (seconds, file)
    std::string servicesUrl;                                    // --services URL: every web service at one emulator
    std::string servicesEventsUrl;                              // --services-events URL: its https event server
    std::string servicesCa;  // --services-ca FILE: the authority its certificates come from
};

// Parses the arguments after `--headless`. False with an error text on an unknown flag or a bad value.
bool parseHeadlessArguments(const std::vector<std::string>& args, HeadlessOptions& options, std::string& error);

struct ScriptStepLine {
    int lineNumber = 0;
    std::string name;
    std::vector<std::string> args;
};

// Splits a script into steps and checks each step's name and arguments. On the first bad line:
// false and an error "line N: ...".
bool parseScript(const std::string& text, std::vector<ScriptStepLine>& steps, std::string& error);

// What the driver needs from the layers it can't see: pictures come from the renderer backend.
struct HeadlessHooks {
    // Saves the current frame as a PNG; none when no picture renderer exists.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

class HeadlessDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    HeadlessDriver(HeadlessOptions options, HeadlessHooks hooks);
    // Runs the script (already parsed) after `launch` started the game; returns the exit code.
    int run(const std::vector<ScriptStepLine>& steps);
    // Advances one frame of virtual time.
    void frame();
    double elapsed() const { return elapsed_; }

private:
    bool execute(const ScriptStepLine& step, std::string& error);
    void runFor(double seconds);
    void waitForNetwork(double realSeconds);
    bool timeIsUp() const;
    bool takeDueScreenshots(std::string& error);

    HeadlessOptions options_;
    HeadlessHooks hooks_;
    double elapsed_ = 0;
    long frames_ = 0;
    size_t nextScreenshot_ = 0;
    bool quit_ = false;
    std::string failure_;  // set when a scheduled screenshot failed; stops the run
};

}  // namespace engine

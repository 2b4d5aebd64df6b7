// The headless driver: runs the real game on virtual time. Each frame advances the engine by
// 1/60 s and the wall clock with it; a script feeds touches, keys and lifecycle changes and
// writes dumps and screenshots. Script syntax (one step a line, `#` starts a comment):
//   wait S | tap X Y | down X Y [ID] | move X Y [ID] | up X Y [ID] | drag X1 Y1 X2 Y2 S | back |
//   type TEXT (UTF-8 into the focused text field; quote it when it holds blanks) | enter |
//   background | foreground | dump-scene FILE | dump-settings FILE | screenshot FILE | quit |
//   wait-network S (up to S real seconds for the web requests in flight to be answered)
// plus the steps registered by higher layers (ScriptSteps.h). Coordinates are design units.
// Flags the driver does not know belong to higher layers too (DriverFlags.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/FrameReport.h"
#include "engine/base/Geometry.h"

namespace engine {

struct HeadlessOptions {
    std::string scriptPath;
    std::optional<double> seconds;     // cap on the run's virtual time
    Size frameSize{720, 1280};         // pixels: a phone held upright, as the screens are laid out
    std::string dataDir;               // writable directory (settings store, records)
    std::string resourcesDir;          // resource root
    std::optional<double> clockEpoch;  // virtual wall clock at start (default: the system time)
    std::string logFile;
    std::string renderer;  // "null" or "gles2"; empty: null unless a picture is asked for
    std::vector<std::pair<double, std::string>> screenshotsAt;  // (seconds, file)
    bool reportStartup = false;  // one line on standard error once the first frame is drawn
    std::string reportFrames;    // a line per frame and a summary into this file (FrameReport.h)
};

// Parses the program's arguments (`--headless` among them). A flag the driver does not know goes
// to the layer that registered it (DriverFlags.h). False with an error text on an unknown flag,
// a missing or empty value, or a number that is malformed or out of its stated bound: seconds
// from 0 to 1000000, whole frame sides from 1 to 4096, a clock from 0 to 2147483647.
bool parseHeadlessArguments(const std::vector<std::string>& args, HeadlessOptions& options, std::string& error);

struct ScriptStepLine {
    int lineNumber = 0;
    std::string name;
    std::vector<std::string> args;
};

// Splits a script into steps and checks each step's name and arguments. On the first bad line:
// false and an error "line N: ...".
// Durations are at most 1000000 seconds; coordinates at most 100000 design units from the origin.
bool parseScript(const std::string& text, std::vector<ScriptStepLine>& steps, std::string& error);
// Reads a script file and parses it; false with an error naming the file (missing, a directory,
// unreadable) or the line.
bool parseScriptFile(const std::string& path, std::vector<ScriptStepLine>& steps, std::string& error);

// What the driver needs from the layers it can't see: pictures come from the renderer backend.
struct HeadlessHooks {
    // Saves the current frame as a PNG; none when no picture renderer exists.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Called once, right after the run's first frame.
    std::function<void()> firstFrameDrawn;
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
    FrameReport report_;
};

}  // namespace engine

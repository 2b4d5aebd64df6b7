// The headless driver: argument parsing, the script parser and the frame loop on virtual time.
#include "engine/backend/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "backend/ArgumentParsing.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/SceneDump.h"
#include "engine/input/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"

namespace engine {
namespace {

using arguments::kMaxCoordinate;
using arguments::kMaxSeconds;
using arguments::parseDecimal;

// The largest frame side: the texture limit the headless renderers report, so every run's
// frame can also be pictured; larger frames only cost time and memory.
constexpr long long kMaxFrameSide = 4096;
// The virtual clock counts 32-bit seconds, as the game stores its times: at most early 2038.
constexpr double kMaxClock = 2147483647;

// Cuts the text at the first 'x', so "1280x720" gives 1280 and 720. `out` is written only after
// both sides pass, so a refused value leaves the caller's frame size as it was.
bool parseFrame(const std::string& text, Size& out) {
    auto x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !arguments::parseWholeNumber(text.substr(0, x), 1, kMaxFrameSide, w) ||
        !arguments::parseWholeNumber(text.substr(x + 1), 1, kMaxFrameSide, h))
        return false;
    out = Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Splits on blanks; a double-quoted word may hold blanks (no escapes inside).
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // A quote opens a quoted word only where a word starts: `ab"c d"` splits into `ab"c` and `d"`.
    // An empty pair of quotes gives an empty word, which still counts as an argument.
    size_t i = 0;
    while (i < line.size()) {
        // '\r' counts as a blank because getline leaves it at the end of each line of a script
        // with Windows line ends.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote";
                return false;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            // Scanning goes on right after the closing quote, so `"a"b` gives two words even
            // without a blank between them.
            i = close + 1;
            continue;
        }
        size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// The argument pattern of one built-in step. parseScript checks every built-in step against it, so
// execute can index the arguments without testing their count.
struct StepShape {
    int numbers;           // leading numeric arguments
    bool needsWord;        // one word after the numbers: a file, or the text typed
    bool takesId = false;  // a touch phase: a finger's id may follow the point
};

// Fingers are told apart by a whole number, as phones number them (ten at most).
constexpr int kMaxTouchId = 9;

// A new built-in step needs an entry here and a branch in HeadlessDriver::execute. With the entry
// alone it parses, then fails as unknown when it runs, unless a custom step has the same name.
const std::map<std::string, StepShape>& builtInSteps() {
    static const std::map<std::string, StepShape> steps = {
        {"wait", {1, false}},      {"tap", {2, false}},          {"down", {2, false, true}},
        {"move", {2, false, true}}, {"up", {2, false, true}},           {"drag", {5, false}},
        {"back", {0, false}},      {"background", {0, false}},   {"foreground", {0, false}},
        {"dump-scene", {0, true}}, {"dump-settings", {0, true}}, {"screenshot", {0, true}},
        {"quit", {0, false}},      {"wait-network", {1, false}}, {"type", {0, true}},
        {"enter", {0, false}},
    };
    return steps;
}

// Runs before splitWords, so quotes are tracked here in a simpler way: each '"' flips the state
// wherever it stands. `type "a # b" # note` keeps everything up to the second '#'. After an
// unclosed quote nothing is cut, and the whole rest of the line stays.
std::string stripComment(const std::string& line) {
    // A '#' inside quotes is text, not a comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Closing before the test matters: buffered text may reach the disk only now, and a failure of
    // that last write shows in the stream state. A failed open is caught by the same test, since
    // the writes above then do nothing.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// No error check here: parseScript has already run the numeric arguments of built-in steps through
// parseDecimal. Steps built by other means must keep to the same shape, as neither the index nor
// the text is tested.
double number(const ScriptStepLine& step, size_t i) { return std::strtod(step.args[i].c_str(), nullptr); }
// Reads two arguments, i and i + 1. A drag has its start at 0 and its end at 2.
Vec2 point(const ScriptStepLine& step, size_t i) {
    return Vec2(static_cast<float>(number(step, i)), static_cast<float>(number(step, i + 1)));
}

// tap and drag use this finger as well, so `down 10 10` and a later `tap` speak of the same
// finger, while `down 10 10 1` holds a separate one.
constexpr int kScriptTouchId = 0;  // the finger of steps that name none
// Only for down, move and up, whose third argument can be nothing but an id: `down 100 200 3`
// gives 3, `down 100 200` gives 0. For a drag the third argument is a coordinate. The cast loses
// nothing, as the parser accepts whole numbers from 0 to 9 only.
int touchId(const ScriptStepLine& step) {
    return step.args.size() > 2 ? static_cast<int>(number(step, 2)) : kScriptTouchId;
}
}  // namespace

// Walks the arguments once, and a flag that takes a value moves the index past it. On failure
// `error` is set and the result is false, but flags read before the bad one have already changed
// `options`. The returns of the form `error = ..., false` use the comma operator: they assign the
// message, then return false.
bool parseHeadlessArguments(const std::vector<std::string>& args, HeadlessOptions& options, std::string& error) {
    // The index goes by reference, so that taking a value can step the loop over it.
    auto value = [&](size_t& i, std::string& out) { return arguments::takeValue(args, i, out, error); };
    const std::string secondsBound = std::to_string(static_cast<long long>(kMaxSeconds));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string text;
        double n = 0;
        if (flag == "--headless") {
            continue;
        } else if (flag == "--script") {
            if (!value(i, options.scriptPath)) return false;
        } else if (flag == "--seconds") {
            if (!value(i, text)) return false;
            if (!parseDecimal(text, n) || n < 0 || n > kMaxSeconds)
                return error = "--seconds needs a number of seconds from 0 to " + secondsBound, false;
            // Zero is a real limit, not "no limit": with `--seconds 0` timeIsUp holds from the
            // start and no script step runs. Leaving the flag out is what makes a run unlimited.
            options.seconds = n;
        } else if (flag == "--frame") {
            if (!value(i, text)) return false;
            if (!parseFrame(text, options.frameSize))
                return error = "--frame needs WIDTHxHEIGHT in whole pixels, each from 1 to " +
                               std::to_string(kMaxFrameSide),
                       false;
        } else if (flag == "--data-dir") {
            if (!value(i, options.dataDir)) return false;
        } else if (flag == "--resources") {
            if (!value(i, options.resourcesDir)) return false;
        } else if (flag == "--clock") {
            if (!value(i, text)) return false;
            if (!parseDecimal(text, n) || n < 0 || n > kMaxClock)
                return error = "--clock needs epoch seconds from 0 to 2147483647", false;
            options.clockEpoch = n;
        } else if (flag == "--log") {
            if (!value(i, options.logFile)) return false;
        } else if (flag == "--renderer") {
            if (!value(i, options.renderer)) return false;
            if (options.renderer != "null" && options.renderer != "gles2")
                return error = "--renderer is null or gles2", false;
        } else if (flag == "--screenshot-at") {
            // Takes two values, so both must exist: with five arguments the flag may stand at
            // index 2 (2 + 2 = 4) but not at 3. The flag may be repeated, and each use adds one
            // more picture.
            if (i + 2 >= args.size() || args[i + 2].empty()) return error = "--screenshot-at needs SECONDS FILE", false;
            if (!parseDecimal(args[i + 1], n) || n < 0 || n > kMaxSeconds)
                return error = "--screenshot-at needs seconds from 0 to " + secondsBound, false;
            options.screenshotsAt.emplace_back(n, args[i + 2]);
            i += 2;
        } else if (flag == "--report-startup") {
            options.reportStartup = true;
        } else if (flag == "--report-frames") {
            if (!value(i, options.reportFrames)) return false;
        } else if (!arguments::takeRegisteredFlag(args, i, error)) {
            return false;
        }
    }
    // takeDueScreenshots walks this list with a cursor that only moves forward, so the times must
    // ascend whatever the order on the command line. The stable sort keeps pictures with equal
    // times in the order given.
    std::stable_sort(options.screenshotsAt.begin(), options.screenshotsAt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

// Checks the whole script before any step runs, so a typing error near the end is found without
// playing the game up to it. It stops at the first bad line. Steps of earlier lines are then
// already in `steps`, so the caller must go by the result, not by the list.
bool parseScript(const std::string& text, std::vector<ScriptStepLine>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number matches what an editor shows. The step
        // carries it along for messages at run time.
        ++lineNumber;
        std::vector<std::string> words;
        std::string problem;
        if (!splitWords(stripComment(line), words, problem)) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // Also guards the access to words[0] and the begin() + 1 below.
        if (words.empty()) continue;
        ScriptStepLine step{lineNumber, words[0], std::vector<std::string>(words.begin() + 1, words.end())};
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        auto shape = builtInSteps().find(step.name);
        // Built-in names are looked up first, so a custom step can't take one over. Custom steps
        // must be registered before parsing. Their arguments pass unchecked, and the step's own
        // function judges them when it runs.
        if (shape == builtInSteps().end()) {
            if (!findScriptStep(step.name)) return fail("unknown step '" + step.name + "'");
            steps.push_back(std::move(step));
            continue;
        }
        // For example drag expects 5 + 0 = 5 arguments and type expects 0 + 1 = 1. Text with
        // blanks must therefore be quoted to count as one word.
        size_t expected = static_cast<size_t>(shape->second.numbers) + (shape->second.needsWord ? 1 : 0);
        // Exactly one argument more than the point is read as a finger's id; any other surplus
        // falls to the count error below. The floor test refuses fractions: 1.5 differs from
        // floor(1.5) = 1.
        if (shape->second.takesId && step.args.size() == expected + 1) {
            const std::string& id = step.args.back();
            double n = -1;
            if (!parseDecimal(id, n) || n < 0 || n > kMaxTouchId || n != std::floor(n))
                return fail("a touch id is a whole number from 0 to " + std::to_string(kMaxTouchId) + ", not '" + id +
                            "'");
        } else if (step.args.size() != expected) {
            return fail("'" + step.name + "' takes " + std::to_string(expected) + " argument(s)" +
                        (shape->second.takesId ? " and an optional touch id" : ""));
        }
        // Every step with numbers ends with a duration or is all coordinates.
        const bool endsWithDuration = step.name == "wait" || step.name == "drag" || step.name == "wait-network";
        // Looks only at the leading numbers, so the word of a file step and a finger's id are not
        // tested as coordinates.
        for (int i = 0; i < shape->second.numbers; ++i) {
            const std::string& word = step.args[static_cast<size_t>(i)];
            double n = 0;
            if (!parseDecimal(word, n)) return fail("'" + word + "' is not a number");
            // In a drag, indexes 0 to 3 are coordinates and index 4 is the duration; in a wait,
            // index 0 is already the duration. Coordinates may be negative, durations may not.
            if (endsWithDuration && i == shape->second.numbers - 1) {
                if (n < 0) return fail("a duration can't be negative");
                if (n > kMaxSeconds)
                    return fail("a duration is at most " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                                " seconds");
            } else if (std::fabs(n) > kMaxCoordinate) {
                return fail("a coordinate is at most " + std::to_string(static_cast<long long>(kMaxCoordinate)) +
                            " design units from the origin");
            }
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool parseScriptFile(const std::string& path, std::vector<ScriptStepLine>& steps, std::string& error) {
    std::string text;
    // Each kind of read failure gets its own message and falls out of the switch to the shared
    // `return false`. Only a successful read goes on to the parser.
    switch (FileLayer::posix()->read(path, text)) {
        case FileLayer::ReadResult::ok: return parseScript(text, steps, error);
        case FileLayer::ReadResult::missing: error = "script " + path + " does not exist"; break;
        case FileLayer::ReadResult::tooLarge:
            // Shifting right by 20 divides by 1048576, turning bytes into MiB.
            error = "script " + path + " is larger than " + std::to_string(FileLayer::kMaxFileBytes >> 20) + " MiB";
            break;
        default: error = "script " + path + " is not a readable file"; break;
    }
    return false;
}

HeadlessDriver::HeadlessDriver(HeadlessOptions options, HeadlessHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

// Without --seconds the time is never up. The small tolerance absorbs rounding in elapsed_: a
// product a hair below the limit would otherwise cost one frame too many.
bool HeadlessDriver::timeIsUp() const { return options_.seconds && elapsed_ >= *options_.seconds - 1e-9; }

// One step of the game and the one place where virtual time moves. The clock advances before the
// main loop, so the game already sees the new time while it updates.
void HeadlessDriver::frame() {
    Clock::advance(kFrameSeconds);
    report_.frameBegins();
    Director::getInstance()->mainLoop(kFrameSeconds);
    report_.frameEnds(Director::getInstance()->getRenderer());
    ++frames_;
    // Computed from the frame count, not summed up, so rounding errors don't pile up over a long
    // run.
    elapsed_ = static_cast<double>(frames_) * kFrameSeconds;
    // The hook may be empty. It runs once, after the first frame, whichever step caused that
    // frame.
    if (frames_ == 1 && hooks_.firstFrameDrawn) hooks_.firstFrameDrawn();
}

// Takes every picture whose time has come, as several may fall due in one frame. With pictures at
// 0.5, 0.5 and 2 and 0.5 seconds elapsed, it takes two and stops at the third.
bool HeadlessDriver::takeDueScreenshots(std::string& error) {
    while (nextScreenshot_ < options_.screenshotsAt.size() &&
           options_.screenshotsAt[nextScreenshot_].first <= elapsed_ + 1e-9) {
        // The cursor moves on before the picture is taken, so a failed one is not tried again.
        const std::string& path = options_.screenshotsAt[nextScreenshot_++].second;
        if (!hooks_.screenshot) return error = "screenshots need the gles2 renderer", false;
        if (!hooks_.screenshot(path, error)) return false;
    }
    return true;
}

void HeadlessDriver::runFor(double seconds) {
    // Rounds to whole frames: at 60 frames a second, 0.5 seconds would be 30 frames. Less than
    // half a frame, or a negative rest, gives no frame at all.
    long frames = std::lround(seconds / kFrameSeconds);
    // The conditions are tested before each frame, so a long wait ends early when the time limit
    // is reached, the game ends or a picture fails. The failure stays in failure_ for run to
    // report.
    for (long i = 0; i < frames && failure_.empty() && !timeIsUp() && !Director::getInstance()->hasEnded(); ++i) {
        frame();
        if (!takeDueScreenshots(failure_)) return;
    }
}

void HeadlessDriver::waitForNetwork(double realSeconds) {
    // Virtual time runs far ahead of the servers' real answers; here the run gives them real
    // time, a frame every couple of milliseconds, until every request sent so far is answered.
    using Wall = std::chrono::steady_clock;
    // The deadline is real time on a steady clock, which changes to the system time don't move.
    auto deadline = Wall::now() + std::chrono::duration<double>(realSeconds);
    HttpClient* http = HttpClient::getInstance();
    // With nothing pending no frame is drawn. The frames drawn here count as virtual time, so
    // --seconds can end this wait too. Reaching the deadline is not an error: the step succeeds
    // and the script goes on.
    while (http->pendingCount() > 0 && Wall::now() < deadline && failure_.empty() && !timeIsUp() &&
           !Director::getInstance()->hasEnded()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frame();
        takeDueScreenshots(failure_);
    }
}

// Carries out one step. Problems of the step itself come back through `error`; a picture that
// fails during a wait lands in failure_ instead, so run checks both after every step.
bool HeadlessDriver::execute(const ScriptStepLine& step, std::string& error) {
    Director* director = Director::getInstance();
    TouchDispatcher& touches = director->getTouchDispatcher();
    const std::string& name = step.name;
    if (name == "wait") {
        runFor(number(step, 0));
    } else if (name == "tap") {
        // The frame between press and release lets the game see the finger down for one frame, and
        // the last frame lets it react to the release.
        touches.touchBegan(kScriptTouchId, point(step, 0));
        frame();
        touches.touchEnded(kScriptTouchId, point(step, 0));
        frame();
    } else if (name == "down") {
        // down, move and up draw no frame themselves. The game runs on only with a later step that
        // does, such as wait, so several fingers can be placed within the same frame.
        touches.touchBegan(touchId(step), point(step, 0));
    } else if (name == "move") {
        touches.touchMoved(touchId(step), point(step, 0));
    } else if (name == "up") {
        touches.touchEnded(touchId(step), point(step, 0));
    } else if (name == "drag") {
        Vec2 from = point(step, 0), to = point(step, 2);
        // At least one frame, even for a duration of 0, because the count is the divisor below.
        long frames = std::max(1L, std::lround(number(step, 4) / kFrameSeconds));
        touches.touchBegan(kScriptTouchId, from);
        // The first frame shows the finger still at its start. With 4 frames, t then goes through
        // 0.25, 0.5, 0.75 and 1, so the last move reaches the end point before the release there.
        for (long i = 1; i <= frames; ++i) {
            frame();
            float t = static_cast<float>(i) / static_cast<float>(frames);
            touches.touchMoved(kScriptTouchId, from + (to - from) * t);
        }
        touches.touchEnded(kScriptTouchId, to);
        frame();
    } else if (name == "back") {
        director->getKeypadDispatcher().dispatchBack();
    } else if (name == "type" || name == "enter") {
        // The keyboard types into the focused text field only, as on the phone; a tap on the
        // field gives it the focus.
        TextInputDispatcher& keyboard = director->getTextInputDispatcher();
        if (!keyboard.getFocus()) {
            // Only logged: typing without a focused field doesn't fail the script.
            log("headless: line %d: no text field has the focus; '%s' types nothing", step.lineNumber, name.c_str());
        } else if (name == "type") {
            keyboard.insertText(step.args[0].c_str());
        } else {
            keyboard.returnPressed();
        }
    } else if (name == "background") {
        if (Application* app = Application::getInstance()) app->enterBackground();
    } else if (name == "foreground") {
        if (Application* app = Application::getInstance()) app->enterForeground();
    } else if (name == "dump-scene") {
        return writeFile(step.args[0], dumpSceneJson(), error);
    } else if (name == "dump-settings") {
        return writeFile(step.args[0], UserDefault::getInstance()->toJson(), error);
    } else if (name == "screenshot") {
        if (!hooks_.screenshot) return error = "screenshots need the gles2 renderer", false;
        // Taken at once from the current state, apart from the list of timed pictures.
        return hooks_.screenshot(step.args[0], error);
    } else if (name == "wait-network") {
        waitForNetwork(number(step, 0));
    } else if (name == "quit") {
        // Only sets the flag. run sees it before the next step, then also skips the rest of
        // --seconds and any timed pictures still open.
        quit_ = true;
    } else if (const ScriptStep* custom = findScriptStep(name)) {
        return (*custom)(step.args, error);
    } else {
        error = "unknown step '" + name + "'";
        return false;
    }
    return true;
}

// Plays the steps in order and returns the exit code: 0 for success, 2 for a report that can't be
// opened, a failing step or a failing picture. Running out of time or the game ending itself
// counts as success.
int HeadlessDriver::run(const std::vector<ScriptStepLine>& steps) {
    if (!options_.reportFrames.empty()) {
        std::string error;
        if (!report_.open(options_.reportFrames, error)) {
            log("headless: %s", error.c_str());
            return 2;
        }
    }
    for (const ScriptStepLine& step : steps) {
        if (quit_ || timeIsUp() || Director::getInstance()->hasEnded()) break;
        std::string error;
        if (!execute(step, error)) {
            log("headless: line %d: %s", step.lineNumber, error.c_str());
            return 2;
        }
        if (!failure_.empty()) {
            log("headless: line %d: %s", step.lineNumber, failure_.c_str());
            return 2;
        }
    }
    // Without a script the run lasts --seconds; with one, --seconds keeps the game running after it.
    if (!quit_ && options_.seconds) runFor(*options_.seconds - elapsed_);
    // Catches pictures that are due although no wait followed, such as one at 0 seconds in a run
    // that draws no frame.
    if (failure_.empty() && !quit_) takeDueScreenshots(failure_);
    if (!failure_.empty()) {
        log("headless: %s", failure_.c_str());
        return 2;
    }
    return 0;
}

namespace {
// The map is built on first use, so a step can be registered even from the constructor of a static
// object in another source file.
std::map<std::string, ScriptStep>& customSteps() {
    static std::map<std::string, ScriptStep> steps;
    return steps;
}
}  // namespace

// Registering a name again replaces the earlier function. A built-in name can be stored but is
// never reached, as parser and execute both try the built-in steps first.
void registerScriptStep(const std::string& name, ScriptStep step) { customSteps()[name] = std::move(step); }

// The pointer leads into the map. Map entries don't move when others are added, so it stays valid;
// registering the same name again changes the function behind it.
const ScriptStep* findScriptStep(const std::string& name) {
    auto it = customSteps().find(name);
    return it == customSteps().end() ? nullptr : &it->second;
}

}  // namespace engine

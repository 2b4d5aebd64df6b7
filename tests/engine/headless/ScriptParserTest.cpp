// The headless driver's script and argument parsing, the desktop program's arguments, the
// flags higher layers register with both, and the keyboard steps typing into an edit box.
#include <gtest/gtest.h>

#include "engine/backend/DesktopWindow.h"
#include "engine/backend/DriverFlags.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/ui/EditBox.h"

using engine::parseScript;
using engine::ScriptStepLine;

TEST(ScriptParserTest, ReadsStepsSkippingCommentsAndBlankLines) {
    std::vector<ScriptStepLine> steps;
    std::string error;
    ASSERT_TRUE(
        parseScript("# warm up\nwait 0.5\n\ntap 100 200   # the start button\n"
                    "drag 1 2 3 4 0.25\ndump-scene \"out dir/scene.json\"\nquit\n",
                    steps, error))
        << error;
    // ASSERT rather than EXPECT, because the checks below index into the vector and a short one
    // would be read past its end.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].name, "wait");
    EXPECT_EQ(steps[1].lineNumber, 4);
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"100", "200"}));
    // The quotes are stripped and the blank between them kept, so the path arrives as one
    // argument; unquoted it would split in two and break the step's count of one.
    EXPECT_EQ(steps[3].args, (std::vector<std::string>{"out dir/scene.json"}));
}

// A refused script gives false and a message built as "line N: reason", compared here word for
// word, so rewording an error in the parser means updating this table too.
TEST(ScriptParserTest, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{"wait 1\njump 3\n", "line 2: unknown step 'jump'"},
             Case{"tap 10\n", "line 1: 'tap' takes 2 argument(s)"},
             Case{"tap 1 2 1\n", "line 1: 'tap' takes 2 argument(s)"},
             Case{"down 1 2 10\n", "line 1: a touch id is a whole number from 0 to 9, not '10'"},
             Case{"up 1 2 1.5\n", "line 1: a touch id is a whole number from 0 to 9, not '1.5'"},
             Case{"move 1 2 3 4\n", "line 1: 'move' takes 2 argument(s) and an optional touch id"},
             Case{"wait 1\n\nmove 1 x\n", "line 3: 'x' is not a number"},
             Case{"wait -2\n", "line 1: a duration can't be negative"},
             Case{"dump-scene\n", "line 1: 'dump-scene' takes 1 argument(s)"},
             Case{"screenshot \"open\n", "line 1: unterminated quote"},
             Case{"quit now\n", "line 1: 'quit' takes 0 argument(s)"},
             Case{"wait-network -1\n", "line 1: a duration can't be negative"},
             Case{"type\n", "line 1: 'type' takes 1 argument(s)"},
             Case{"type two words\n", "line 1: 'type' takes 1 argument(s)"},
             Case{"enter now\n", "line 1: 'enter' takes 0 argument(s)"},
         }) {
        // Fresh outputs for each case, so neither steps nor an error left by an earlier script can
        // satisfy the checks.
        std::vector<ScriptStepLine> steps;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// A registered name passes the same parser as the built-in steps. Registration gives no argument
// count, so both words after `probe` are handed over as plain strings. Parsing only stores them;
// the handler is not needed for anything checked here.
TEST(ScriptParserTest, RegisteredStepsAreAccepted) {
    engine::registerScriptStep("probe", [](const std::vector<std::string>&, std::string&) { return true; });
    std::vector<ScriptStepLine> steps;
    std::string error;
    ASSERT_TRUE(parseScript("probe giveCoins 50\n", steps, error)) << error;
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"giveCoins", "50"}));
}

TEST(HeadlessArgumentsTest, ParsesFlagsAndRejectsBadValues) {
    engine::HeadlessOptions options;
    std::string error;
    // `--screenshot-at` takes two values, a time and a path, and may be repeated. The later time
    // is given first on purpose: the front entry is a.png at 1, not b.png at 2, only if the list
    // is ordered by time and not by position on the command line.
    ASSERT_TRUE(
        engine::parseHeadlessArguments({"--headless", "--frame", "720x1280", "--seconds", "3", "--clock", "1700000000",
                                        "--screenshot-at", "2", "b.png", "--screenshot-at", "1", "a.png"},
                                       options, error))
        << error;
    EXPECT_EQ(options.frameSize, engine::Size(720, 1280));
    EXPECT_EQ(*options.seconds, 3);
    EXPECT_EQ(options.screenshotsAt.front().second, "a.png");  // in time order
    // The first element spells out its type because a braced list of bare braced lists gives the
    // range-for nothing to deduce an element type from.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--frame", "720"},
                                         {"--seconds"},
                                         {"--renderer", "vulkan"},
                                         {"--bogus"},
                                         {"--clock", "soon"}}) {
        engine::HeadlessOptions o;
        EXPECT_FALSE(engine::parseHeadlessArguments(bad, o, error)) << bad[0];
    }
}

// One registration serves both the headless and the desktop parser, and the handler runs during
// parsing, which is why `seen` can be checked right after each call.
TEST(HeadlessArgumentsTest, RegisteredFlagsReachTheirHandlersInCommandLineOrder) {
    std::vector<std::string> seen;
    // The leading 1 is how many values the flag takes. The parser checks it before calling the
    // handler, so `values[0]` exists there; a bare `--probe` ends in "needs a value" instead.
    engine::registerDriverFlag("--probe", {1, [&](const std::vector<std::string>& values, std::string& error) {
                                               // The comma expression stores the message first and
                                               // then returns false, which is how a handler refuses
                                               // a value. The parser passes that text on unchanged,
                                               // as the "no thanks" check below shows.
                                               if (values[0] == "refused") return error = "no thanks", false;
                                               seen.push_back(values[0]);
                                               return true;
                                           }});
    engine::HeadlessOptions options;
    std::string error;
    ASSERT_TRUE(engine::parseHeadlessArguments({"--probe", "a", "--seconds", "1", "--probe", "b"}, options, error))
        << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*options.seconds, 1);

    engine::DesktopOptions desktop;
    ASSERT_TRUE(engine::parseDesktopArguments({"--frames", "3", "--probe", "c"}, desktop, error)) << error;
    EXPECT_EQ(seen.back(), "c");
    EXPECT_EQ(desktop.frames, 3);

    EXPECT_FALSE(engine::parseHeadlessArguments({"--probe", "refused"}, options, error));
    EXPECT_EQ(error, "no thanks");
    EXPECT_FALSE(engine::parseDesktopArguments({"--probe"}, desktop, error));
    EXPECT_EQ(error, "--probe needs a value");
    EXPECT_FALSE(engine::parseDesktopArguments({"--unheard-of"}, desktop, error));
    EXPECT_EQ(error, "unknown option --unheard-of");
}

// Every number the programs read is plain decimal within a stated bound; anything else stops
// the run before it starts.
TEST(HeadlessArgumentsTest, NumbersAreDecimalAndWithinTheirBounds) {
    using Args = std::vector<std::string>;
    // `args` must hold at least two entries, because the failure message in both loops prints
    // `args[1]`.
    struct Case {
        Args args;
        bool accepted;
    };
    // Seconds may be fractional or use an exponent (1.5e2 is 150), but hex, a leading blank, a
    // trailing unit, inf and nan are refused. Each side of a frame ends at 4096, so 4097x100 fails
    // on its width alone. The clock ends at 2147483647, the largest signed 32-bit value, and one
    // more is refused. An empty path is an error, not a way of leaving the option unset.
    const Case headless[] = {
        {{"--seconds", "1000000"}, true},
        {{"--seconds", "1.5e2"}, true},
        {{"--seconds", "1e300"}, false},
        {{"--seconds", "1e17"}, false},
        {{"--seconds", "0x10"}, false},
        {{"--seconds", " 5"}, false},
        {{"--seconds", "5s"}, false},
        {{"--seconds", "inf"}, false},
        {{"--seconds", "nan"}, false},
        {{"--seconds", "-1"}, false},
        {{"--frame", "4096x4096"}, true},
        {{"--frame", "16384x16384"}, false},
        {{"--frame", "4097x100"}, false},
        {{"--frame", "0x10"}, false},
        {{"--frame", "720.5x1280"}, false},
        {{"--frame", "+720x1280"}, false},
        {{"--frame", "720x"}, false},
        {{"--clock", "2147483647"}, true},
        {{"--clock", "1e300"}, false},
        {{"--clock", "2147483648"}, false},
        {{"--clock", "0x5"}, false},
        {{"--clock", "-5"}, false},
        {{"--screenshot-at", "1e300", "a.png"}, false},
        {{"--screenshot-at", "1", ""}, false},
        {{"--data-dir", ""}, false},
        {{"--script", ""}, false},
        {{"--resources", ""}, false},
        {{"--log", ""}, false},
    };
    for (const Case& c : headless) {
        engine::HeadlessOptions options;
        std::string error;
        EXPECT_EQ(engine::parseHeadlessArguments(c.args, options, error), c.accepted)
            << c.args[0] << " '" << c.args[1] << "': " << error;
        // A refusal has to name the flag at fault, so that a long command line can be corrected
        // from the message alone. The exact wording is left open.
        if (!c.accepted) {
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
        }
    }
    // `--frames` is a count, so it is stricter than `--seconds`: 0 is refused and so is the
    // exponent form 1e3. The twenty-digit value is larger than 64 bits can hold and must be
    // refused rather than wrap or be clamped.
    const Case desktop[] = {
        {{"--frames", "3"}, true},
        {{"--frames", "abc"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", "0"}, false},
        {{"--frames", "1e3"}, false},
        {{"--frames", "0x10"}, false},
        {{"--frames", "99999999999999999999"}, false},
        {{"--data-dir", ""}, false},
    };
    for (const Case& c : desktop) {
        engine::DesktopOptions options;
        std::string error;
        EXPECT_EQ(engine::parseDesktopArguments(c.args, options, error), c.accepted)
            << c.args[0] << " '" << c.args[1] << "': " << error;
    }
    struct Line {
        const char* script;
        const char* error;  // nullptr: accepted
    };
    // Bounds are inclusive: a wait of exactly 1000000 and a tap at -100000 100000 pass. The
    // duration limit also covers the last value of `drag`, and the coordinate limit applies on
    // both sides of the origin.
    for (const Line& c : {
             Line{"wait 1000000\n", nullptr},
             Line{"tap -100000 100000\n", nullptr},
             Line{"wait 1e300\n", "line 1: a duration is at most 1000000 seconds"},
             Line{"wait 1e17\n", "line 1: a duration is at most 1000000 seconds"},
             Line{"drag 0 0 1 1 1e9\n", "line 1: a duration is at most 1000000 seconds"},
             Line{"wait-network 1e300\n", "line 1: a duration is at most 1000000 seconds"},
             Line{"wait 0x10\n", "line 1: '0x10' is not a number"},
             Line{"tap inf 5\n", "line 1: 'inf' is not a number"},
             Line{"tap 1e300 5\n", "line 1: a coordinate is at most 100000 design units from the origin"},
         }) {
        std::vector<ScriptStepLine> steps;
        std::string error;
        EXPECT_EQ(parseScript(c.script, steps, error), c.error == nullptr) << c.script << error;
        // The guard is needed because comparing a std::string with a null `const char*` is
        // undefined.
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.script;
        }
    }
}

// `type` and `enter` act as the phone's keyboard: the text goes into the field the last tap
// focused, whole UTF-8 characters and blanks included, and Enter ends the editing there.
TEST(HeadlessKeyboardTest, TypingReachesTheFocusedEditBoxOnly) {
    engine::Director* director = engine::Director::getInstance();
    // A 720x1280 frame at a fixed design height of 2048 has a scale of 1280 / 2048 = 0.625, so the
    // design is 720 / 0.625 = 1152 wide and x = 576 is its middle. Script coordinates are in
    // design units, so the tap can reuse the box's own position.
    director->setFrameSize({720, 1280});
    director->setDesignResolutionFixedHeight(2048);
    engine::Scene* scene = engine::Scene::create();
    engine::EditBox* name = engine::EditBox::create({800, 150}, nullptr);
    engine::EditBox* other = engine::EditBox::create({800, 150}, nullptr);
    name->setPosition(576, 700);
    other->setPosition(576, 1400);
    // Starts as something other than an empty string, so a callback that never ran can be told
    // from one that ran on an empty box.
    std::string returned = "(not yet)";
    name->setReturnCallback([&returned](engine::EditBox* box) { returned = box->getText(); });
    scene->addChild(name);
    scene->addChild(other);
    director->runWithScene(scene);

    // Two of the `type` steps find no focused box, one before the tap and one after `enter`. Their
    // text is dropped without failing the run, which still returns 0. The quotes around " 7" keep
    // its leading blank, so the second piece is appended as a separate word.
    std::vector<ScriptStepLine> steps;
    std::string error;
    ASSERT_TRUE(
        parseScript("type ignored\ntap 576 700\ntype \"Tiếng Việt\"\ntype \" 7\"\nenter\ntype late\n", steps, error))
        << error;
    engine::HeadlessDriver driver(engine::HeadlessOptions{}, engine::HeadlessHooks{});
    EXPECT_EQ(driver.run(steps), 0);
    EXPECT_EQ(name->getText(), "Tiếng Việt 7");  // nothing before the tap, nothing after Enter
    EXPECT_EQ(returned, "Tiếng Việt 7");
    EXPECT_EQ(other->getText(), "");
    EXPECT_FALSE(name->isEditing());
}

// Touch phases name their finger, so two fingers can be played; a step without one is finger 0.
TEST(HeadlessTouchTest, TouchPhasesReachTheDispatcherWithTheirFingers) {
    // Writes each phase and finger as one string, such as "down 0", so a single comparison covers
    // kinds, ids and order. `record` returns true so that onTouchBegan can pass it straight on as
    // its answer; the other two ignore it.
    struct Journal : engine::TouchHandler {
        bool onTouchBegan(engine::Touch* t) override { return record("down", t); }
        void onTouchMoved(engine::Touch* t) override { record("move", t); }
        void onTouchEnded(engine::Touch* t) override { record("up", t); }
        bool record(const char* phase, engine::Touch* t) {
            seen.push_back(std::string(phase) + " " + std::to_string(t->getId()));
            return true;
        }
        std::vector<std::string> seen;
    } journal;
    engine::Director::getInstance()->getTouchDispatcher().addTargetedHandler(&journal, 0, false);
    std::vector<ScriptStepLine> steps;
    std::string error;
    // Finger 1 goes down, moves and lifts while finger 0 is still held, so mixing up the two would
    // show in the journal. Finger 0 is written both ways: left out in the first and last steps,
    // and given as an explicit 0 in its move.
    ASSERT_TRUE(parseScript("down 450 150\ndown 900 900 1\nmove 880 880 1\nup 880 880 1\nmove 460 160 0\nup 460 160\n",
                            steps, error))
        << error;
    engine::HeadlessDriver driver(engine::HeadlessOptions{}, engine::HeadlessHooks{});
    EXPECT_EQ(driver.run(steps), 0);
    EXPECT_EQ(journal.seen,
              (std::vector<std::string>{"down 0", "down 1", "move 1", "up 1", "move 0", "up 0"}));
    // `journal` is a local, while the dispatcher belongs to the shared director and outlasts this
    // test, so the registration has to be taken back before returning.
    engine::Director::getInstance()->getTouchDispatcher().removeHandler(&journal);
}

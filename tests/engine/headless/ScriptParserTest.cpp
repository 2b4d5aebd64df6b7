// The headless driver's script and argument parsing.
#include <gtest/gtest.h>

#include "engine/backend/HeadlessDriver.h"
#include "engine/backend/ScriptSteps.h"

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
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].name, "wait");
    EXPECT_EQ(steps[1].lineNumber, 4);
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"100", "200"}));
    EXPECT_EQ(steps[3].args, (std::vector<std::string>{"out dir/scene.json"}));
}

TEST(ScriptParserTest, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{"wait 1\njump 3\n", "line 2: unknown step 'jump'"},
             Case{"tap 10\n", "line 1: 'tap' takes 2 argument(s)"},
             Case{"wait 1\n\nmove 1 x\n", "line 3: 'x' is not a number"},
             Case{"wait -2\n", "line 1: a duration can't be negative"},
             Case{"dump-scene\n", "line 1: 'dump-scene' takes 1 argument(s)"},
             Case{"screenshot \"open\n", "line 1: unterminated quote"},
             Case{"quit now\n", "line 1: 'quit' takes 0 argument(s)"},
             Case{"wait-network -1\n", "line 1: a duration can't be negative"},
         }) {
        std::vector<ScriptStepLine> steps;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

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
    ASSERT_TRUE(
        engine::parseHeadlessArguments({"--headless", "--frame", "720x1280", "--seconds", "3", "--clock", "1700000000",
                                        "--screenshot-at", "2", "b.png", "--screenshot-at", "1", "a.png"},
                                       options, error))
        << error;
    EXPECT_EQ(options.frameSize, engine::Size(720, 1280));
    EXPECT_EQ(*options.seconds, 3);
    EXPECT_EQ(options.screenshotsAt.front().second, "a.png");  // in time order
    for (std::vector<std::string> bad : {std::vector<std::string>{"--frame", "720"},
                                         {"--seconds"},
                                         {"--renderer", "vulkan"},
                                         {"--bogus"},
                                         {"--clock", "soon"}}) {
        engine::HeadlessOptions o;
        EXPECT_FALSE(engine::parseHeadlessArguments(bad, o, error)) << bad[0];
    }
}

// Action timing to the frame at 1/60 s: when the calls of sequences, repeats and spawns run,
// frames that jump over several steps, and actions started from inside a frame.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"

using namespace engine;

namespace {

// Fixture that checks timing by recording frame numbers. A test gives the node an action with
// mark() calls in it, drives the director with frames(), then compares marks with the frames it
// expects. The frame number goes up before mainLoop runs, so a call made in the first frame
// records 1, and a step that ends after s seconds at the default delta records s * 60.
class ActionTimingTest : public zvtest::SceneFixture {
public:
    // A call that notes the frame it runs in.
    CallFunc* mark() {
        // The lambda reads frame when the action runs, not when mark() is called. Each mark()
        // makes a separate action, so one sequence can hold several of them. It is public because
        // the table's lambdas call it from outside the class.
        return CallFunc::create([this] { marks.push_back(frame); });
    }

protected:
    std::vector<int> marks;
};

// One row of the timing table. The action is given as a function because the rows are built before
// any fixture exists, and the calls need the fixture whose marks they write to.
struct TimingCase {
    const char* name;
    std::function<Action*(ActionTimingTest&)> make;
    int framesToRun;
    std::vector<int> expectedMarks;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class ActionTimingTable : public ActionTimingTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTimingTable, CallsRunInTheExpectedFrames) {
    const TimingCase& c = GetParam();
    node->runAction(c.make(*this));
    frames(c.framesToRun);
    // Comparing the whole vector also catches a call that runs twice or once too often, which is
    // why most rows run well past their last expected mark.
    EXPECT_EQ(marks, c.expectedMarks);
}

// Multiples of step up to and including last: every(15, 600) gives 15, 30, ... 600, which is 40
// marks. The step must be positive, or the loop would not end.
std::vector<int> every(int step, int last) {
    std::vector<int> out;
    for (int f = step; f <= last; f += step) out.push_back(f);
    return out;
}

// Expected frames are the seconds before the call times 60, so a delay of 2 s gives 120, and
// delays of 0.1 and 0.2 s give 18. Instant actions and zero delays take no time and run in frame
// 1. The closing lambda turns the case name into the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Frames, ActionTimingTable,
    ::testing::Values(
        TimingCase{
            "DelayThenCall", [](auto& run) { return Sequence::create(DelayTime::create(2), run.mark()); }, 200, {120}},
        TimingCase{"CallFirst", [](auto& run) { return Sequence::create(run.mark(), DelayTime::create(1)); }, 10, {1}},
        TimingCase{"LoneCall", [](auto& run) { return run.mark(); }, 10, {1}},
        TimingCase{"ZeroDelay", [](auto& run) { return Sequence::create(DelayTime::create(0), run.mark()); }, 10, {1}},
        TimingCase{
            "FloatDelays",
            [](auto& run) { return Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.2f), run.mark()); },
            60,
            {18}},
        TimingCase{"CallBetweenDelays",
                   [](auto& run) {
                       // The first call must not use up time: the second delay starts at 0.5 s, so
                       // the marks are 30 and 60.
                       return Sequence::create(DelayTime::create(0.5), run.mark(), DelayTime::create(0.5), run.mark());
                   },
                   100,
                   {30, 60}},
        TimingCase{"MoveThenCall",
                   [](auto& run) { return Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), run.mark()); },
                   60,
                   {30}},
        TimingCase{"RepeatThenCall",
                   [](auto& run) { return Sequence::create(Repeat::create(DelayTime::create(0.1), 3), run.mark()); },
                   60,
                   {18}},
        TimingCase{"RepeatedCalls",
                   [](auto& run) { return Repeat::create(Sequence::create(DelayTime::create(0.5), run.mark()), 4); },
                   300,
                   {30, 60, 90, 120}},
        TimingCase{"SpawnLastsAsLongAsItsLongest",
                   [](auto& run) {
                       // The call waits for the 1 s branch and marks frame 60; ending with the
                       // shorter branch would give 30.
                       return Sequence::create(Spawn::create(DelayTime::create(0.5), DelayTime::create(1)), run.mark());
                   },
                   100,
                   {60}},
        TimingCase{"SpawnCallsAtItsStart",
                   [](auto& run) { return Spawn::create(DelayTime::create(1), run.mark()); },
                   100,
                   {1}},
        TimingCase{"EasedMoveThenCall",
                   [](auto& run) {
                       // Easing bends the progress of the move but not its length, so the call
                       // still comes after the full second.
                       return Sequence::create(EaseExponentialOut::create(MoveBy::create(1, Vec2(5, 5))), run.mark());
                   },
                   100,
                   {60}},
        TimingCase{
            "BlinkThenCall", [](auto& run) { return Sequence::create(Blink::create(0.6, 3), run.mark()); }, 100, {36}},
        TimingCase{
            "ForeverEveryQuarterSecond",
            [](auto& run) { return RepeatForever::create(Sequence::create(DelayTime::create(0.25), run.mark())); }, 600,
            every(15, 600)},
        TimingCase{
            "ForeverTenthsDoNotDrift",
            [](auto& run) { return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), run.mark())); },
            6000, every(6, 6000)},
        TimingCase{"ForeverInstantRunsOncePerFrame",
                   [](auto& run) { return RepeatForever::create(run.mark()); },
                   3,
                   {1, 2, 3}}),
    [](const ::testing::TestParamInfo<TimingCase>& tested) { return std::string(tested.param.name); });

TEST_F(ActionTimingTest, LongFrameFinishesEveryStepItPassesInOrder) {
    std::vector<std::string> log;
    // The position is read when the call runs, so the log shows whether the move before it was
    // already complete. The int casts truncate: a move left at 9.9999 would be logged as 9.
    auto note = [&](const char* what) {
        return CallFunc::create([this, &log, what] {
            Vec2 p = node->getPosition();
            log.push_back(std::string(what) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        });
    };
    // The whole sequence lasts 0.1 + 0.1 + 1 = 1.2 s.
    node->runAction(Sequence::create(MoveBy::create(0.1, Vec2(10, 0)), note("a"), MoveBy::create(0.1, Vec2(0, 10)),
                                     note("b"), DelayTime::create(1), note("c")));
    // Half a second covers both moves and the first 0.3 s of the delay.
    frames(1, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10,0", "b@10,10"}));
    frames(1, 0.5);
    EXPECT_EQ(log.size(), 2u);
    // Brings the total to 1.2 s, exactly the length of the sequence, so the last call runs and the
    // action is removed in this same frame.
    frames(1, 0.2);
    EXPECT_EQ(log.back(), "c@10,10");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, LongFrameRunsEveryRoundOfARepeat) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1, Vec2(1, 0)), CallFunc::create([&calls] { ++calls; })), 5));
    frames(1, 0.25);  // two and a half rounds
    EXPECT_EQ(calls, 2);
    // Two full rounds of 1 plus half of the third.
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    // Far more time than the 0.25 s still to run: the surplus must not start a sixth round.
    frames(1, 10);
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatForeverCarriesTheRemainderIntoTheNextRound) {
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(100, 0))));
    // Two and a half rounds of 100. If the remainder were dropped at the end of a round, the node
    // would stop at a multiple of 100.
    frames(1, 2.5);
    EXPECT_NEAR(node->getPositionX(), 250, 1e-3);
    frames(1, 0.25);
    EXPECT_NEAR(node->getPositionX(), 275, 1e-3);
}

// An action started inside frame k counts its time from frame k + 1, wherever in the frame it
// was started: a scheduled callback and an action's own callback give the same answer.
TEST_F(ActionTimingTest, ActionStartedInsideAFrameCountsFromTheNextFrame) {
    // The timer fires in frame 60, so the 1 s delay covers frames 61 to 120.
    node->scheduleOnce([this](float) { node->runAction(Sequence::create(DelayTime::create(1), mark())); }, 1.0f,
                       "later");
    auto* other = Node::create();
    scene->addChild(other);
    // The outer delay ends in frame 30 and the inner one covers frames 31 to 60. Counting the
    // starting frame as well would mark 59.
    other->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([this, other] {
                                          other->runAction(Sequence::create(DelayTime::create(0.5), mark()));
                                      })));
    frames(200);
    EXPECT_EQ(marks, (std::vector<int>{60, 120}));
}

TEST_F(ActionTimingTest, PausedTargetHoldsItsActionsWhereTheyAre) {
    node->runAction(Sequence::create(DelayTime::create(1), mark()));
    frames(30);
    // Frames 31 to 130 pass while paused. The second half of the delay then takes frames 131 to
    // 160.
    node->pause();
    frames(100);
    EXPECT_TRUE(marks.empty());
    node->resume();
    frames(30);
    EXPECT_EQ(marks, (std::vector<int>{160}));
}

TEST_F(ActionTimingTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    auto* later = Node::create();
    later->runAction(Sequence::create(DelayTime::create(0.5), mark()));
    frames(60);
    EXPECT_TRUE(marks.empty());
    // The node enters after frame 60 with its whole 0.5 s still to run, which puts the mark at 60
    // + 30 = 90.
    scene->addChild(later);
    frames(60);
    EXPECT_EQ(marks, (std::vector<int>{90}));
}

TEST_F(ActionTimingTest, DirectorPauseStopsTime) {
    node->runAction(Sequence::create(DelayTime::create(0.5), mark()));
    frames(10);
    director->pause();
    // The fixture counts these frames although the director is paused, so the 20 frames still
    // needed end at 10 + 100 + 20 = 130.
    frames(100);
    director->resume();
    frames(30);
    EXPECT_EQ(marks, (std::vector<int>{130}));
}

}  // namespace

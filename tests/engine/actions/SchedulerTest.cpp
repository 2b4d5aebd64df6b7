// The scheduler on its own, frame by frame at 1/60 s: interval timers and the frames they fire
// in, catching up after a long frame, priorities of per-frame updates, pause and resume of a
// target, and schedules changed from inside callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"

using engine::Scheduler;

namespace {

// Kept as a double so that adding it up over the hour-long cases loses very little.
constexpr double kFrame = 1.0 / 60;
// Passed as the repeat count for timers that have no last firing.
constexpr unsigned kForever = Scheduler::kRepeatForever;

// Fixture that owns a scheduler and is its only source of time: nothing advances until a test
// calls update, either directly or through frames(). Callbacks are registered under a target
// address and a key, and most tests compare the frames in which they fired with the expected list.
// No director or node takes part.
class SchedulerTest : public ::testing::Test {
protected:
    // The number goes up before the update, so callbacks of the first update see frame 1. Tests
    // that call scheduler.update directly leave the number unchanged.
    void frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            scheduler.update(dt);
        }
    }
    // A callback that notes the frame it fires in.
    Scheduler::Callback note(std::vector<int>& into) {
        // Holds a reference to the vector, which therefore has to outlive every update in which
        // the callback can still fire.
        return [this, &into](float) { into.push_back(frame); };
    }

    Scheduler scheduler;
    int frame = 0;
    // Only the addresses matter, as identities for the scheduler; the values are never read.
    int a = 0, b = 0, c = 0;  // targets
};

struct IntervalCase {
    const char* name;
    float interval;
    // Firings after the first one: 0 fires once, 3 fires four times.
    unsigned repeat;
    // When positive, it replaces the first interval instead of adding to it: a delay of 1 s with
    // an interval of 0.5 s fires in frames 60, 90 and 120.
    float delay;
    int framesToRun;
    std::vector<int> expected;  // frames it fires in; empty `expected` with `count` checks volume
    int count;                  // expected number of firings
    int last;                   // frame of the last firing
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class IntervalTable : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTable, FiresInTheExpectedFrames) {
    const IntervalCase& timer = GetParam();
    std::vector<int> fired;
    scheduler.schedule(note(fired), &a, timer.interval, timer.repeat, timer.delay, false, "timer");
    frames(timer.framesToRun);
    // The hour-long rows would need tens of thousands of entries, so they leave the list empty and
    // rely on the count and the last frame.
    if (!timer.expected.empty()) {
        EXPECT_EQ(fired, timer.expected);
    }
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_EQ(static_cast<int>(fired.size()), timer.count);
    EXPECT_EQ(fired.back(), timer.last);
}

// At 60 frames a second an interval of 0.05 s is 3 frames and 0.1 s is 6. The rows of 216000
// frames cover 3600 s, which makes 36000 tenths, and the last firing must still fall in the very
// last frame.
INSTANTIATE_TEST_SUITE_P(
    Intervals, IntervalTable,
    ::testing::Values(IntervalCase{"Flicker", 0.05f, kForever, 0, 10, {3, 6, 9}, 3, 9},
                      IntervalCase{"Countdown", 0.1f, kForever, 0, 20, {6, 12, 18}, 3, 18},
                      IntervalCase{"Stamina", 10.0f, kForever, 0, 1300, {600, 1200}, 2, 1200},
                      IntervalCase{"EveryFrame", 0, kForever, 0, 4, {1, 2, 3, 4}, 4, 4},
                      IntervalCase{"Once", 0, 0, 2.0f, 300, {120}, 1, 120},
                      IntervalCase{"DelayThenRepeats", 0.5f, 2, 1.0f, 300, {60, 90, 120}, 3, 120},
                      IntervalCase{"RepeatCountsAfterTheFirst", 0.1f, 3, 0, 100, {6, 12, 18, 24}, 4, 24},
                      // A float 0.1 kept as 0.100000001 would slip a frame within the first thousand.
                      IntervalCase{"TenthsForAnHourDoNotDrift", 0.1f, kForever, 0, 216000, {}, 36000, 216000},
                      IntervalCase{"FlickerForAnHour", 0.05f, kForever, 0, 216000, {}, 72000, 216000}),
    [](const ::testing::TestParamInfo<IntervalCase>& tested) { return std::string(tested.param.name); });

TEST_F(SchedulerTest, LongFrameFiresOncePerWholeIntervalAndCarriesTheRest) {
    std::vector<float> dts;
    scheduler.schedule([&dts](float dt) { dts.push_back(dt); }, &a, 0.1f, kForever, 0, false, "t");
    // As a float, 0.1 is slightly more than a tenth, so ten of them add up to a little over 1.0.
    // The tenth firing must happen all the same.
    scheduler.update(1.0);
    ASSERT_EQ(dts.size(), 10u);
    // Each catch-up firing is given the interval, not the 1.0 s of the whole frame.
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.1f);
    scheduler.update(0.25);
    EXPECT_EQ(dts.size(), 12u);
    scheduler.update(0.05);  // the 0.05 left over plus this one make a whole interval
    EXPECT_EQ(dts.size(), 13u);
}

TEST_F(SchedulerTest, LongFrameStopsAtTheRepeatCount) {
    int fired = 0;
    // 5 s would hold fifty intervals, but a repeat count of 2 allows three firings, after which
    // the timer removes itself.
    scheduler.schedule([&fired](float) { ++fired; }, &a, 0.1f, 2, 0, false, "t");
    scheduler.update(5.0);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scheduler.isScheduled("t", &a));
}

TEST_F(SchedulerTest, EveryFrameCallbackReceivesTheFrameDelta) {
    float seen = 0;
    // With an interval of zero there is no fixed step to report, so the callback gets the time of
    // the frame.
    scheduler.schedule([&seen](float dt) { seen = dt; }, &a, 0, kForever, 0, false, "t");
    scheduler.update(0.25);
    EXPECT_FLOAT_EQ(seen, 0.25f);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    std::vector<std::string> order;
    // Makes a callback that appends its label. The label pointer is copied, while the list is
    // shared by reference.
    auto say = [&order](const char* who) { return [&order, who](float) { order.push_back(who); }; };
    // Scheduled first but expected last, because all per-frame updates run before the timers.
    scheduler.schedule(say("timer"), &c, 0, kForever, 0, false, "t");
    scheduler.scheduleUpdate(&a, 5, false, say("a5"));
    scheduler.scheduleUpdate(&b, -1, false, say("b-1"));
    scheduler.scheduleUpdate(&c, 0, false, say("c0"));
    // A fourth target, so that two updates share priority 0 and must keep the order in which they
    // were scheduled.
    int d = 0;
    scheduler.scheduleUpdate(&d, 0, false, say("d0"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "c0", "d0", "a5", "timer"}));
}

TEST_F(SchedulerTest, TimersOfOneFrameFireInOrderOfScheduling) {
    std::string order;
    auto say = [&order](char who) { return [&order, who](float) { order += who; }; };
    scheduler.schedule(say('1'), &c, 0.1f, kForever, 0, false, "x");
    // Targets and keys are mixed on purpose: a owns the second and fourth timers with b in
    // between, so firing target by target would give a different order. The same key under
    // different targets names different timers.
    scheduler.schedule(say('2'), &a, 0.1f, kForever, 0, false, "x");
    scheduler.schedule(say('3'), &b, 0.1f, kForever, 0, false, "x");
    scheduler.schedule(say('4'), &a, 0.1f, kForever, 0, false, "y");
    frames(6);
    EXPECT_EQ(order, "1234");
    scheduler.schedule(say('5'), &a, 0.1f, kForever, 0, false, "x");  // replaced: goes to the end
    frames(6);
    EXPECT_EQ(order,
              "1234"
              "134"
              "5");
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorCountsTime) {
    std::vector<int> fired;
    int updates = 0;
    scheduler.schedule(note(fired), &a, 0.1f, kForever, 0, false, "t");
    scheduler.scheduleUpdate(&a, 0, false, [&updates](float) { ++updates; });
    frames(3);
    // Three of the six frames of the interval have passed. Frames 4 to 13 do not count, and frames
    // 14 to 16 complete it.
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    frames(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(updates, 3);
    scheduler.resumeTarget(&a);
    EXPECT_FALSE(scheduler.isTargetPaused(&a));
    frames(3);
    EXPECT_EQ(fired, (std::vector<int>{16}));
    EXPECT_EQ(updates, 6);
}

TEST_F(SchedulerTest, NewScheduleOfAPausedTargetStaysPausedUntilResumed) {
    std::vector<int> fired;
    scheduler.schedule(note(fired), &a, 1.0f, kForever, 0, false, "first");
    scheduler.pauseTarget(&a);
    // The paused argument is false, yet the target is already paused, and its state wins.
    scheduler.schedule(note(fired), &a, 0, kForever, 0, false, "second");
    frames(5);
    EXPECT_TRUE(fired.empty());
    scheduler.resumeTarget(&a);
    // The 1 s timer is still far from firing, so the entry for frame 6 comes from the second timer
    // alone.
    frames(1);
    EXPECT_EQ(fired, (std::vector<int>{6}));
    // A target first seen while paused starts paused.
    scheduler.schedule(note(fired), &b, 0, kForever, 0, true, "t");
    frames(1);
    // Frame 7 adds one entry from a's second timer. The timer of b, started as paused, adds
    // nothing.
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallbackStopsItAtOnce) {
    int fired = 0;
    scheduler.schedule(
        [this, &fired](float) {
            ++fired;
            // Removes the timer while the scheduler is still inside its callback, so the catch-up
            // loop has to notice this before firing again.
            scheduler.unschedule("t", &a);
        },
        &a, 0.1f, kForever, 0, false, "t");
    scheduler.update(1.0);  // ten intervals, but the first firing ends it
    frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(scheduler.isScheduled("t", &a));
}

TEST_F(SchedulerTest, UnscheduleAllOfAnotherTargetFromACallback) {
    int laterFired = 0, updates = 0;
    // Runs before b's timer, being scheduled first, and removes b's timer and update while the
    // same frame is still being processed.
    scheduler.schedule([this](float) { scheduler.unscheduleAllForTarget(&b); }, &a, 0, kForever, 0, false, "kill");
    scheduler.schedule([&laterFired](float) { ++laterFired; }, &b, 0, kForever, 0, false, "later");
    scheduler.scheduleUpdate(&b, 0, false, [&updates](float) { ++updates; });
    frames(3);
    EXPECT_EQ(laterFired, 0);  // removed before its turn in the first frame
    EXPECT_EQ(updates, 1);     // updates run before timers, so it had its first frame
    EXPECT_FALSE(scheduler.isUpdateScheduled(&b));
}

TEST_F(SchedulerTest, ScheduleAddedInACallbackStartsCountingNextFrame) {
    std::vector<int> fired;
    int updateFrames = 0;
    scheduler.schedule(
        [this, &fired, &updateFrames](float) {
            // The parent fires in frame 1 only. The child's six-frame interval starts with frame
            // 2, which gives 7, 13 and 19; counting frame 1 as well would give 6, 12 and 18.
            scheduler.schedule(note(fired), &b, 0.1f, kForever, 0, false, "child");
            scheduler.scheduleUpdate(&b, 0, false, [&updateFrames](float) { ++updateFrames; });
        },
        &a, 0, 0, 0, false, "parent");
    frames(20);
    EXPECT_EQ(fired, (std::vector<int>{7, 13, 19}));
    // Updates for the current frame have already run when the parent fires, so the new one runs in
    // frames 2 to 20.
    EXPECT_EQ(updateFrames, 19);
}

TEST_F(SchedulerTest, OnceCallbackMayScheduleItsOwnKeyAgain) {
    std::vector<int> fired;
    // Declared before it is assigned because the lambda has to refer to itself by reference. It
    // must stay alive as long as the timer can fire.
    std::function<void(float)> again;
    again = [this, &fired, &again](float) {
        fired.push_back(frame);
        // The finished timer is removed before its callback runs. If it were removed afterwards,
        // the removal would also take away the timer added under the same key on the next line.
        EXPECT_FALSE(scheduler.isScheduled("once", &a));
        if (fired.size() < 3) scheduler.schedule(again, &a, 0, 0, 0.5f, false, "once");
    };
    scheduler.schedule(again, &a, 0, 0, 0.5f, false, "once");
    frames(200);
    EXPECT_EQ(fired, (std::vector<int>{30, 60, 90}));
    EXPECT_FALSE(scheduler.isScheduled("once", &a));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesIt) {
    std::vector<int> oldFired, newFired;
    scheduler.schedule(note(oldFired), &a, 0.1f, kForever, 0, false, "t");
    frames(3);
    // The old timer was half way to its first firing. The new one inherits none of that time and
    // fires three frames after frame 3, then again in frame 9.
    scheduler.schedule(note(newFired), &a, 0.05f, kForever, 0, false, "t");
    frames(6);
    EXPECT_TRUE(oldFired.empty());
    EXPECT_EQ(newFired, (std::vector<int>{6, 9}));
    EXPECT_TRUE(scheduler.isScheduled("t", &a));
    EXPECT_FALSE(scheduler.isScheduled("t", &b));
}

TEST_F(SchedulerTest, MissingTargetOrCallbackIsRefused) {
    scheduler.schedule(nullptr, &a, 0, kForever, 0, false, "t");
    scheduler.schedule([](float) {}, nullptr, 0, kForever, 0, false, "t");
    scheduler.scheduleUpdate(&a, 0, false, nullptr);
    EXPECT_FALSE(scheduler.isScheduled("t", &a));
    EXPECT_FALSE(scheduler.isUpdateScheduled(&a));
    // Runs a frame after the refusals: an empty std::function that had been stored would throw
    // when called.
    frames(1);
}

}  // namespace

// Schedules and actions as nodes use them in a running scene: a node that leaves the scene holds
// its timers and actions until it is back, a node may remove itself from its own callbacks, and a
// dying node leaves nothing behind in the scheduler.
#include <vector>

#include "ActionTestSupport.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

using zvtest::Watched;

class NodeScheduleTest : public zvtest::SceneFixture {};

TEST_F(NodeScheduleTest, NodeRemovingItselfInItsOwnTimerIsGoneAndQuiet) {
    bool destroyed = false;
    int fired = 0;
    Watched* w = Watched::create();
    w->destroyed = &destroyed;
    scene->addChild(w);
    w->schedule(
        [w, &fired](float) {
            ++fired;
            w->removeFromParent();  // the last reference: the node dies inside its own callback
        },
        0.1f, "bye");
    frames(1);
    frames(1, 1.0);  // a long frame would fire ten times if the first firing did not end it
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(destroyed);
    frames(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeScheduleTest, LeavingTheSceneHoldsTimersAndActionsUntilItIsBack) {
    std::vector<int> ticks, calls;
    node->retain();  // kept while out of the tree
    node->schedule([this, &ticks](float) { ticks.push_back(frame); }, 0.5f, "tick");
    node->runAction(
        Sequence::create(DelayTime::create(1), CallFunc::create([this, &calls] { calls.push_back(frame); })));
    frames(15);
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(director->getScheduler().isTargetPaused(node));
    frames(100);
    EXPECT_TRUE(ticks.empty());
    scene->addChild(node);
    frames(60);
    EXPECT_EQ(ticks, (std::vector<int>{130, 160}));
    EXPECT_EQ(calls, (std::vector<int>{160}));
    node->release();
}

TEST_F(NodeScheduleTest, CleanupStopsEverythingAndADeadNodeLeavesNoSchedule) {
    bool destroyed = false;
    int fired = 0;
    Watched* w = Watched::create();
    w->destroyed = &destroyed;
    scene->addChild(w);
    w->scheduleUpdate();
    w->schedule([&fired](float) { ++fired; }, 0, "every");
    frames(2);
    EXPECT_EQ(fired, 2);
    const void* address = w;
    w->removeFromParent();
    EXPECT_TRUE(destroyed);
    Scheduler& scheduler = director->getScheduler();
    EXPECT_FALSE(scheduler.isScheduled("every", address));
    EXPECT_FALSE(scheduler.isUpdateScheduled(address));
    frames(5);
    EXPECT_EQ(fired, 2);
}

TEST_F(NodeScheduleTest, OnceAfterADelayThroughTheNode) {
    std::vector<int> fired;
    node->scheduleOnce(
        [this, &fired](float dt) {
            fired.push_back(frame);
            EXPECT_FLOAT_EQ(dt, 2.0f);
        },
        2.0f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    frames(300);
    EXPECT_EQ(fired, (std::vector<int>{120}));
    EXPECT_FALSE(node->isScheduled("once"));
}

}  // namespace

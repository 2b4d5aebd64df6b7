// The action manager's bookkeeping: who holds what, removal of nodes and actions from inside an
// action's own call, stopping exactly once, tags, and pausing a target.
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/ActionManager.h"

using namespace engine;

namespace {

using zvtest::Watched;

// A delay that counts how often it is stopped.
class CountingDelay : public DelayTime {
public:
    static CountingDelay* create(double duration, int* stops) {
        auto* action = new CountingDelay();
        action->stops_ = stops;
        return createWithInit(action, action->initWithDuration(duration));
    }
    void stop() override {
        ++*stops_;
        DelayTime::stop();
    }

private:
    int* stops_ = nullptr;
};

class ActionManagerTest : public zvtest::SceneFixture {
protected:
    Watched* watched(bool& destroyed) {
        Watched* w = Watched::create();
        w->destroyed = &destroyed;
        scene->addChild(w);
        return w;
    }
};

TEST_F(ActionManagerTest, NodeRemovedByItsOwnCallLivesToTheEndOfTheFrame) {
    bool destroyed = false;
    Watched* w = watched(destroyed);
    bool movedAfterwards = false;
    w->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    w->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([w] {
                                      w->removeFromParent();  // the scene held the last other reference
                                      w->setPosition(1, 1);   // still alive inside the call
                                  }),
                                  CallFunc::create([&movedAfterwards] { movedAfterwards = true; })));
    frames(30);
    EXPECT_TRUE(destroyed);         // gone once the frame's pool drained
    EXPECT_FALSE(movedAfterwards);  // removal with cleanup stopped the rest of the sequence
    frames(5);
}

TEST_F(ActionManagerTest, RemoveSelfEndsTheSequenceOnlyWithCleanup) {
    bool destroyedA = false, destroyedB = false;
    int afterA = 0, afterB = 0;
    Watched* a = watched(destroyedA);
    Watched* b = watched(destroyedB);
    a->runAction(
        Sequence::create(DelayTime::create(0.1), RemoveSelf::create(true), CallFunc::create([&afterA] { ++afterA; })));
    b->runAction(
        Sequence::create(DelayTime::create(0.1), RemoveSelf::create(false), CallFunc::create([&afterB] { ++afterB; })));
    frames(6);
    EXPECT_EQ(afterA, 0);
    EXPECT_EQ(afterB, 1);
    EXPECT_TRUE(destroyedA);
    EXPECT_TRUE(destroyedB);  // its sequence finished, so nothing held it any more
}

TEST_F(ActionManagerTest, CallRemovingAnotherNodesActionsStopsThemBeforeTheirTurn) {
    Node* other = Node::create();
    scene->addChild(other);
    int otherCalls = 0;
    node->runAction(CallFunc::create([other] { other->stopAllActions(); }));
    other->runAction(CallFunc::create([&otherCalls] { ++otherCalls; }));
    frames(2);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionStoppingItselfAndAddingANewOne) {
    int stops = 0;
    std::vector<int> marks;
    auto* forever = RepeatForever::create(
        Sequence::create(CountingDelay::create(0.1, &stops), CallFunc::create([&] {
                             marks.push_back(frame);
                             node->stopAllActions();  // stops this very action from inside its own call
                             node->runAction(Sequence::create(DelayTime::create(0.1),
                                                              CallFunc::create([&] { marks.push_back(-frame); })));
                         })));
    node->runAction(forever);
    frames(30);
    EXPECT_EQ(marks, (std::vector<int>{6, -12}));
    EXPECT_EQ(stops, 1);  // finished once, never stopped a second time by the removal
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, EveryActionIsStoppedExactlyOnce) {
    int finished = 0, removed = 0, inSequence = 0, removedMidSequence = 0;
    node->runAction(CountingDelay::create(0.1, &finished));
    Action* toRemove = node->runAction(CountingDelay::create(1, &removed));
    node->runAction(Sequence::create(CountingDelay::create(0.1, &inSequence), DelayTime::create(0.1)));
    Action* midSequence =
        node->runAction(Sequence::create(DelayTime::create(0.1), CountingDelay::create(1, &removedMidSequence)));
    frames(10);
    node->stopAction(toRemove);
    node->stopAction(midSequence);
    frames(60);
    node->stopAllActions();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(inSequence, 1);
    EXPECT_EQ(removedMidSequence, 1);
}

TEST_F(ActionManagerTest, ActionsAndTargetsAreHeldWhileRunning) {
    bool destroyed = false;
    auto* loose = Watched::create();  // in no tree: only the pool holds it
    loose->destroyed = &destroyed;
    auto* delay = DelayTime::create(0.5);
    loose->runAction(delay);
    EXPECT_EQ(delay->getReferenceCount(), 2u);  // the pool's and the manager's
    AutoreleasePool::current().drain();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(delay->getReferenceCount(), 1u);
    // The manager does not tick a node outside the running scene; resume it by hand.
    loose->resume();
    frames(30);
    EXPECT_TRUE(destroyed);  // its last action ended, so the manager let it go
}

TEST_F(ActionManagerTest, OneActionRunsOnOneTargetAtATime) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = MoveBy::create(1, Vec2(10, 0));
    move->retain();  // kept past its first run
    node->runAction(move);
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    frames(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // Once it finished it may run again, here or elsewhere.
    other->runAction(move);
    frames(60);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
    move->release();
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    auto* a = DelayTime::create(1);
    a->setTag(7);
    auto* b = DelayTime::create(1);
    b->setTag(8);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionByTag(Action::kInvalidTag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, PauseAndResumeATargetOnly) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(10);
    ActionManager& manager = director->getActionManager();
    manager.pauseTarget(node);
    EXPECT_TRUE(manager.isTargetPaused(node));
    frames(20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 30);
    manager.resumeTarget(node);
    frames(20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // A target is known while it has actions; new actions of a paused one wait with it.
    manager.pauseTarget(node);
    node->runAction(MoveBy::create(1, Vec2(0, 60)));
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
}

TEST_F(ActionManagerTest, CallsOfOneFrameRunInTheOrderTheNodesGotTheirActions) {
    // Addresses are scattered on purpose: the order must not depend on where nodes live.
    std::vector<Node*> nodes;
    std::vector<std::vector<char>> spacers;
    for (int i = 0; i < 6; ++i) {
        spacers.emplace_back(static_cast<size_t>(64 * (7 - i)));
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    std::string order;
    auto say = [&order](char c) { return CallFunc::create([&order, c] { order += c; }); };
    const int firstActions[] = {4, 1, 5, 0, 3, 2};
    for (int i : firstActions) nodes[i]->runAction(Sequence::create(DelayTime::create(0.5), say(char('a' + i))));
    nodes[4]->runAction(Sequence::create(DelayTime::create(0.5), say('z')));  // after its first, before the rest
    frames(30);
    EXPECT_EQ(order, "ezbfadc");
}

TEST_F(ActionManagerTest, CallStoppingTheRunningSceneDuringAFrame) {
    // The scene's end cleans up every node while their actions are being stepped.
    int later = 0;
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(CallFunc::create([this] { scene->cleanup(); }));
    other->runAction(CallFunc::create([&later] { ++later; }));
    frames(3);
    EXPECT_EQ(later, 0);
}

}  // namespace

// Pausing a scene tree: every running node below stops its schedules, a node that is not
// running is skipped with its children, and resuming undoes it.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using engine::Node;

namespace {

class Ticker : public Node {
public:
    ZV_CREATE_FUNC(Ticker)
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float) override { ++ticks; }
    int ticks = 0;
};

TEST(PauseTreeTest, PausesRunningDescendantsAndResumes) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    Ticker* layer = Ticker::create();
    Ticker* deep = Ticker::create();
    layer->addChild(deep);
    scene->addChild(layer);
    director->runWithScene(scene);

    director->mainLoop(1.0 / 60);
    EXPECT_EQ(deep->ticks, 1);
    scene->pauseRecursively();
    director->mainLoop(1.0 / 60);
    EXPECT_EQ(layer->ticks, 1);
    EXPECT_EQ(deep->ticks, 1);
    scene->resumeRecursively();
    director->mainLoop(1.0 / 60);
    EXPECT_EQ(deep->ticks, 2);
    director->reset();
}

TEST(PauseTreeTest, NodeNotRunningKeepsItsOwnStateThroughAPause) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    Ticker* running = Ticker::create();
    scene->addChild(running);
    director->runWithScene(scene);
    // A detached subtree is paused because it is not running; pausing the scene must not touch
    // it, so when it joins the scene later it starts ticking as any newly added node does.
    Ticker* detached = Ticker::create();
    detached->retain();
    scene->pauseRecursively();
    scene->resumeRecursively();
    scene->addChild(detached);
    director->mainLoop(1.0 / 60);
    EXPECT_EQ(running->ticks, 1);
    EXPECT_EQ(detached->ticks, 1);
    detached->release();
    director->reset();
}

}  // namespace

// Shared set-up of the action and scheduler tests: a running scene with one node, driven frame
// by frame through the director at 1/60 s, with the number of the frame being run at hand, and
// a node that reports its destruction.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace zvtest {

constexpr double kFrame = 1.0 / 60;

// A node that sets `*destroyed` when it dies.
class Watched : public engine::Node {
public:
    ZV_CREATE_FUNC(Watched)
    ~Watched() override {
        if (destroyed) *destroyed = true;
    }
    bool* destroyed = nullptr;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }

    // Runs `count` frames; `frame` is the number of the frame running (1 for the first).
    void frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            director->mainLoop(dt);
        }
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
    int frame = 0;
};

}  // namespace zvtest

// What the menu-screen tests add to the whole-screen fixture: a virtual clock (the stamina and
// the daily bonus follow it), the run-wide values of Global and the mode flag back at their
// start, and helpers to touch nodes, find them and write profile keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Global.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/ScreenFixture.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"

namespace menutest {

// 2026-12-24 12:00 UTC.
constexpr double kNoon = 1798113600;

class MenuSceneTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        screentest::ScreenTest::SetUp();
        engine::Clock::setVirtual(kNoon);
    }
    void TearDown() override { engine::Clock::useSystem(); }

    static void frame() {
        engine::Clock::advance(1.0 / 60);
        director()->mainLoop(1.0 / 60);
    }
    static void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    // The running scene, or the one a transition is bringing in.
    static engine::Scene* scene() {
        engine::Scene* running = director()->getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) return transition->getInScene();
        return running;
    }
    using screentest::ScreenTest::tap;
    static void tap(float x, float y) {
        director()->getTouchDispatcher().touchBegan(1, engine::Vec2(x, y));
        frame();
        director()->getTouchDispatcher().touchEnded(1, engine::Vec2(x, y));
        frame();
    }
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        tap(box.midX(), box.midY());
    }
    static float visibleWidth() { return director()->getVisibleSize().width; }

    // The first node under `root` (root included) for which `match` holds.
    static engine::Node* find(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
        if (!root) return nullptr;
        if (match(root)) return root;
        for (engine::Node* child : root->getChildren())
            if (engine::Node* found = find(child, match)) return found;
        return nullptr;
    }
    template <class T> static T* findA(engine::Node* root) {
        return static_cast<T*>(find(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    template <class T> static int countA(engine::Node* root) {
        if (!root) return 0;
        int n = dynamic_cast<T*>(root) ? 1 : 0;
        for (engine::Node* child : root->getChildren()) n += countA<T>(child);
        return n;
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& call : host_->foundCalls())
            if (call.key.method == method) ++n;
        return n;
    }
    // Profile values written before the profile loads.
    static void store(const char* key, int value) { engine::UserDefault::getInstance()->setIntegerForKey(key, value); }
    static void storeBool(const char* key, bool value) {
        engine::UserDefault::getInstance()->setBoolForKey(key, value);
    }
    static void storeText(const char* key, const std::string& value) {
        engine::UserDefault::getInstance()->setStringForKey(key, value);
    }
    static PlayerInfo* player() { return PlayerInfo::sharedPlayerInfo(); }
};

}  // namespace menutest

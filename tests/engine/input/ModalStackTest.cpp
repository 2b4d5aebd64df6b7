// The layers on top: the top modal layer alone gets touches and the back key, covered, hidden or
// departing layers get nothing, a touch held below is cancelled when a layer comes over it, a
// guiding layer lets touches through its window, and a double tap's second tap does not take
// what the first one opened.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/ModalStack.h"
#include "engine/ui/Menu.h"

using engine::Rect;
using engine::Vec2;

namespace {

// A full-screen layer that takes every touch and the back key and counts what reaches it.
class Pad : public engine::Layer {
public:
    static Pad* make(bool modal, int priority = 0) {
        auto* pad = new Pad();
        engine::createWithInit(pad, pad->init());
        pad->setTouchPriority(priority);
        pad->setTouchEnabled(true);
        pad->setKeypadEnabled(true);
        pad->setModal(modal);
        return pad;
    }
    // A guiding layer declines what falls in its window, as the tutorial's overlay does.
    bool onTouchBegan(engine::Touch* touch) override {
        if (letsTouchThrough(*touch)) return false;
        ++began;
        if (onBegan) onBegan();
        return true;
    }
    void onTouchEnded(engine::Touch*) override {
        ++ended;
        if (onEnded) onEnded();
    }
    void onTouchCancelled(engine::Touch*) override { ++cancelled; }
    void keyBackClicked() override {
        ++backKeys;
        if (onBack) onBack();
    }
    bool letsTouchThrough(const engine::Touch& touch) const override {
        return window && window->containsPoint(touch.getLocation());
    }
    bool letsBackKeyThrough() const override { return backThrough; }

    int began = 0, ended = 0, cancelled = 0, backKeys = 0;
    std::optional<Rect> window;
    bool backThrough = false;
    std::function<void()> onBegan, onEnded, onBack;
};

class ModalStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        screen = Pad::make(false);
        scene->addChild(screen);
        director->runWithScene(scene);
    }
    void tap(Vec2 at, int id = 0) {
        touches.touchBegan(id, at);
        touches.touchEnded(id, at);
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) director->mainLoop(1.0 / 60);
    }

    engine::Director* director = engine::Director::getInstance();
    engine::TouchDispatcher& touches = director->getTouchDispatcher();
    engine::ModalStack& stack = director->getModalStack();
    engine::Scene* scene = nullptr;
    Pad* screen = nullptr;
};

TEST_F(ModalStackTest, OnlyTheTopLayerGetsTouchesAndTheBackKeyWhateverThePriorities) {
    // The screen's handler is served first by priority; the popups are not.
    screen->setTouchPriority(-1000);
    Pad* popup = Pad::make(true, 0);
    Pad* over = Pad::make(true, 10);
    scene->addChild(popup);
    scene->addChild(over);
    EXPECT_EQ(stack.top(), over);

    tap(Vec2(500, 500));
    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(over->began, 1);
    EXPECT_EQ(over->backKeys, 1);
    EXPECT_EQ(popup->began + popup->backKeys + screen->began + screen->backKeys, 0);

    // Hidden, the top gives way to the layer below it; gone, to the screen.
    over->setVisible(false);
    tap(Vec2(500, 500));
    EXPECT_EQ(popup->began, 1);
    EXPECT_EQ(over->began, 1);
    frames(0.1);  // gone a while after the last tap, not under it
    popup->removeFromParent();
    over->removeFromParent();
    EXPECT_TRUE(stack.empty());
    tap(Vec2(500, 500));
    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->backKeys, 1);
}

TEST_F(ModalStackTest, AControlCoveredByALayerOnTopTakesNothingAndALayerLeavingGivesTheScreenBack) {
    int pressed = 0;
    auto* item = engine::MenuItem::create([&pressed](engine::Ref*) { ++pressed; });
    item->setContentSize({200, 100});
    item->setPosition(300, 500);
    engine::Menu* menu = engine::Menu::createWithItems({item});
    menu->setPosition(0, 0);
    menu->setTouchPriority(-10000);
    screen->addChild(menu);

    Pad* popup = Pad::make(true, 0);
    scene->addChild(popup);
    tap(Vec2(300, 500));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(popup->began, 1);

    // A layer on its way out (closing, fading) is off the stack at once.
    frames(0.1);
    popup->setModal(false);
    popup->setTouchEnabled(false);
    tap(Vec2(300, 500));
    EXPECT_EQ(pressed, 1);
}

TEST_F(ModalStackTest, ATouchHeldBelowIsCancelledWhenALayerComesOnTopAndTheNewLayerIgnoresIt) {
    touches.touchBegan(0, Vec2(400, 400));
    Pad* popup = Pad::make(true, 0);
    scene->addChild(popup);
    EXPECT_EQ(screen->cancelled, 1);
    touches.touchEnded(0, Vec2(400, 400));
    EXPECT_EQ(screen->ended, 0);
    EXPECT_EQ(popup->began + popup->ended, 0);

    // A layer switched off while it holds a touch hears it cancelled too.
    touches.touchBegan(1, Vec2(400, 400));
    popup->setTouchEnabled(false);
    EXPECT_EQ(popup->cancelled, 1);
    // And so does everyone when the program leaves for the background.
    popup->setTouchEnabled(true);
    touches.touchBegan(2, Vec2(400, 400));
    touches.cancelAllTouches();
    EXPECT_EQ(popup->cancelled, 2);
}

TEST_F(ModalStackTest, AGuidingLayerLetsTouchesThroughItsWindowAndMayLeaveTheBackKeyToTheScreen) {
    Pad* guide = Pad::make(true, -2000);
    guide->window = Rect(0, 0, 300, 300);
    scene->addChild(guide);
    tap(Vec2(100, 100));
    EXPECT_EQ(screen->began, 1);
    tap(Vec2(600, 600));
    EXPECT_EQ(guide->began, 1);
    EXPECT_EQ(screen->began, 1);

    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(screen->backKeys, 0);
    guide->backThrough = true;
    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(screen->backKeys, 1);

    // A popup the screen opens stands over the guide and takes what the window let through.
    Pad* popup = Pad::make(true, 0);
    scene->addChild(popup);
    tap(Vec2(100, 100));
    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(popup->began, 1);
    EXPECT_EQ(popup->backKeys, 1);
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->backKeys, 1);
}

TEST_F(ModalStackTest, ALayerThatClosesOnTheBackKeyDoesNotHandTheSamePressToTheOneBelow) {
    Pad* below = Pad::make(true, 0);
    Pad* top = Pad::make(true, 0);
    scene->addChild(below);
    scene->addChild(top);
    top->onBack = [top] { top->removeFromParent(); };
    director->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(top->backKeys, 1);
    EXPECT_EQ(below->backKeys, 0);
    EXPECT_EQ(stack.top(), below);
}

TEST_F(ModalStackTest, ADoubleTapsSecondTapDoesNotTakeWhatTheFirstOpened) {
    Pad* popup = nullptr;
    screen->onEnded = [&] {
        if (popup) return;
        popup = Pad::make(true, 0);
        scene->addChild(popup);
    };
    tap(Vec2(500, 500));  // opens the popup on release
    ASSERT_NE(popup, nullptr);
    frames(0.05);
    tap(Vec2(510, 490));  // the second tap of a double tap
    EXPECT_EQ(popup->began, 0);
    tap(Vec2(900, 1500));  // another finger elsewhere is a tap of its own
    EXPECT_EQ(popup->began, 1);
    frames(engine::TouchDispatcher::kRepeatTapSeconds);
    tap(Vec2(500, 500));  // a deliberate tap, later
    EXPECT_EQ(popup->began, 2);

    // A layer that opens without a tap (a timer, a reply) takes the next tap at once; one that
    // opens the frame after a tap (a popup a button schedules) counts as the tap's.
    popup->removeFromParent();
    frames(0.5);
    tap(Vec2(500, 500));
    frames(1.0 / 60);
    Pad* scheduled = Pad::make(true, 0);
    scene->addChild(scheduled);
    tap(Vec2(500, 500));
    EXPECT_EQ(scheduled->began, 0);
    frames(0.5);
    scheduled->removeFromParent();
    frames(0.5);
    Pad* notice = Pad::make(true, 0);
    scene->addChild(notice);
    tap(Vec2(500, 500));
    EXPECT_EQ(notice->began, 1);
}

}  // namespace

// Control buttons: their own touch priority against menus, the control events they report,
// the background and title of each state, and their size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"

using engine::Control;
using engine::ControlButton;
using engine::Node;
using engine::Vec2;

namespace {

Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class ControlButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }
    ControlButton* addButton(float x, float y) {
        ControlButton* button = ControlButton::create(box(350, 180));
        button->setPreferredSize({350, 180});
        button->setPosition(x, y);
        button->addTargetWithActionForControlEvents(
            [this](engine::Ref* sender, Control::EventType event) {
                EXPECT_EQ(sender, lastButton);
                events.push_back(event);
            },
            Control::TOUCH_DOWN | Control::TOUCH_UP_INSIDE | Control::TOUCH_UP_OUTSIDE | Control::DRAG_EXIT |
                Control::DRAG_ENTER);
        scene->addChild(button);
        lastButton = button;
        return button;
    }

    engine::Director* director = engine::Director::getInstance();
    engine::TouchDispatcher& touches = director->getTouchDispatcher();
    engine::Scene* scene = nullptr;
    ControlButton* lastButton = nullptr;
    std::vector<unsigned> events;
};

TEST_F(ControlButtonTest, ButtonAboveAMenuIsServedFirstAndTheMenuGetsNothing) {
    int menuPresses = 0;
    auto* item = engine::MenuItemSprite::create(box(400, 200), nullptr, [&](engine::Ref*) { ++menuPresses; });
    item->setPosition(576, 1000);
    scene->addChild(engine::Menu::createWithItems({item}));
    ControlButton* button = addButton(576, 1000);
    button->setTouchPriority(-129);
    touches.touchBegan(0, Vec2(576, 1000));
    touches.touchEnded(0, Vec2(576, 1000));
    EXPECT_EQ(events, (std::vector<unsigned>{Control::TOUCH_DOWN, Control::TOUCH_UP_INSIDE}));
    EXPECT_EQ(menuPresses, 0);

    button->setEnabled(false);  // a disabled button lets the touch through to the menu
    touches.touchBegan(0, Vec2(576, 1000));
    touches.touchEnded(0, Vec2(576, 1000));
    EXPECT_EQ(menuPresses, 1);
}

TEST_F(ControlButtonTest, DraggingOutAndReleasingOutsideReportsThat) {
    ControlButton* button = addButton(576, 1000);
    touches.touchBegan(0, Vec2(576, 1000));
    EXPECT_TRUE(button->isHighlighted());
    touches.touchMoved(0, Vec2(576, 1500));
    EXPECT_FALSE(button->isHighlighted());
    touches.touchMoved(0, Vec2(580, 1010));
    touches.touchMoved(0, Vec2(576, 1500));
    touches.touchEnded(0, Vec2(576, 1500));
    EXPECT_EQ(events, (std::vector<unsigned>{Control::TOUCH_DOWN, Control::DRAG_EXIT, Control::DRAG_ENTER,
                                             Control::DRAG_EXIT, Control::TOUCH_UP_OUTSIDE}));
}

TEST_F(ControlButtonTest, EachStateShowsItsBackgroundAtTheButtonsSize) {
    ControlButton* button = addButton(576, 1000);
    Node* pressed = box(10, 10);
    button->setBackgroundSpriteForState(pressed, Control::State::HIGHLIGHTED);
    Node* normal = button->getBackgroundSpriteForState(Control::State::NORMAL);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    button->setHighlighted(true);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(pressed->getContentSize(), engine::Size(350, 180));
    EXPECT_EQ(button->getBackgroundSpriteForState(Control::State::DISABLED), normal);  // falls back to normal
}

TEST_F(ControlButtonTest, ZoomsWhilePressedOnlyWhenAsked) {
    ControlButton* zooming = addButton(300, 300);
    touches.touchBegan(0, Vec2(300, 300));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(zooming->getScale(), ControlButton::kZoomScale);
    touches.touchEnded(0, Vec2(300, 300));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(zooming->getScale(), 1);

    ControlButton* still = addButton(900, 300);
    still->setZoomOnTouchDown(false);
    touches.touchBegan(1, Vec2(900, 300));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(still->getScale(), 1);
}

TEST_F(ControlButtonTest, WithoutAPreferredSizeTheTitleDecides) {
    engine::Label* title = engine::Label::createWithTTF("submit", "Arial", 80);
    ASSERT_NE(title, nullptr);
    ControlButton* button = ControlButton::create(title, box(10, 10));
    EXPECT_FLOAT_EQ(button->getContentSize().width, title->getContentSize().width + 2 * ControlButton::kTitleMarginX);
    button->setTitleColorForState({255, 0, 0}, Control::State::NORMAL);
    EXPECT_EQ(title->getColor(), (engine::Color3B{255, 0, 0}));
}

}  // namespace

// Control buttons: their own touch priority against menus, the control events they report,
// the background and title of each state, and their size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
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

// Drives control buttons by feeding touches straight into the director's touch dispatcher, then
// compares the control events the button reported, in order, with the expected list. The looks are
// plain sized nodes from this helper, so no image files are needed. Other tests set the highlight
// directly and check which background or title is visible and still a child of the button. Zooming
// takes time, so that test also steps the main loop.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class ControlButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 720 x 1280 frame with the design height fixed at 2048 gives a design width of 2048 x
        // 720 / 1280 = 1152, so x = 576 in the tests is the middle of the screen.
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    // The listener compares the sender with the button added last. A test with two buttons must
    // therefore finish touching the first before it adds the second, or the check in the listener
    // fails.
    ControlButton* addButton(float x, float y) {
        ControlButton* button = ControlButton::create(box(350, 180));
        button->setPreferredSize({350, 180});
        button->setPosition(x, y);
        // The event types are bit flags joined into one mask; the events named in it are the ones
        // a test can find in `events`.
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
    // The menu item and the button are both centred on the touched point, so the priority decides
    // who takes the touch. Lower numbers are served first.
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
    // 500 units above the centre, far beyond the button's half height of 90. The finger is still
    // down, so the button loses its highlight but keeps following the touch.
    touches.touchMoved(0, Vec2(576, 1500));
    EXPECT_FALSE(button->isHighlighted());
    touches.touchMoved(0, Vec2(580, 1010));
    touches.touchMoved(0, Vec2(576, 1500));
    touches.touchEnded(0, Vec2(576, 1500));
    // One event per crossing of the edge: out, in, out again. The release is then reported as
    // outside, never as inside as well.
    EXPECT_EQ(events, (std::vector<unsigned>{Control::TOUCH_DOWN, Control::DRAG_EXIT, Control::DRAG_ENTER,
                                             Control::DRAG_EXIT, Control::TOUCH_UP_OUTSIDE}));
}

TEST_F(ControlButtonTest, EachStateShowsItsBackgroundAtTheButtonsSize) {
    ControlButton* button = addButton(576, 1000);
    // Deliberately not the button's size: once shown it must have been resized from 10 x 10 to the
    // preferred 350 x 180.
    Node* pressed = box(10, 10);
    button->setBackgroundSpriteForState(pressed, Control::State::HIGHLIGHTED);
    Node* normal = button->getBackgroundSpriteForState(Control::State::NORMAL);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Changes the state without a touch, so no control events are involved in this check.
    button->setHighlighted(true);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(pressed->getContentSize(), engine::Size(350, 180));
    EXPECT_EQ(button->getBackgroundSpriteForState(Control::State::DISABLED), normal);  // falls back to normal
}

// One look may serve several states, and a look may be set again for its own state; replacing
// one state's look must leave the looks other states still use on the button.
TEST_F(ControlButtonTest, ALookSharedByStatesOrSetAgainStaysOnTheButton) {
    ControlButton* button = addButton(576, 1000);
    Node* shared = box(10, 10);
    button->setBackgroundSpriteForState(shared, Control::State::HIGHLIGHTED);
    button->setBackgroundSpriteForState(shared, Control::State::SELECTED);
    button->setBackgroundSpriteForState(shared, Control::State::SELECTED);  // again, the same one
    // From here `shared` serves the highlighted state alone. If replacing the selected look took
    // it off the button, the drain below would free it and the checks after that would use a dead
    // node.
    button->setBackgroundSpriteForState(box(20, 20), Control::State::SELECTED);
    engine::AutoreleasePool::current().drain();  // only the button holds the looks now
    EXPECT_EQ(shared->getParent(), button);
    button->setHighlighted(true);
    EXPECT_EQ(button->getBackgroundSpriteForState(Control::State::HIGHLIGHTED), shared);
    EXPECT_TRUE(shared->isVisible());
    // Shown as the normal look too, then replaced there: only the new normal look shows.
    button->setHighlighted(false);
    // The button is back in its normal state, so both changes act on the look that is on show.
    // `shared` must be hidden when `plain` replaces it, yet stay a child because the highlighted
    // state still uses it.
    button->setBackgroundSpriteForState(shared, Control::State::NORMAL);
    Node* plain = box(30, 30);
    button->setBackgroundSpriteForState(plain, Control::State::NORMAL);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(shared->isVisible());
    EXPECT_EQ(shared->getParent(), button);

    engine::Label* title = engine::Label::createWithTTF("ok", "Arial", 40);
    ASSERT_NE(title, nullptr);
    button->setTitleLabelForState(title, Control::State::NORMAL);
    // Setting the same title again must not remove it as the old one; after the drain the button
    // is what keeps it alive.
    button->setTitleLabelForState(title, Control::State::NORMAL);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(title->getParent(), button);
    button->setHighlighted(false);
    EXPECT_EQ(button->getTitleLabel(), title);
    EXPECT_TRUE(title->isVisible());
}

TEST_F(ControlButtonTest, ZoomsWhilePressedOnlyWhenAsked) {
    ControlButton* zooming = addButton(300, 300);
    touches.touchBegan(0, Vec2(300, 300));
    // Six frames are 0.1 s, time enough for the zoom to end; the exact comparison would fail on a
    // scale still changing.
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(zooming->getScale(), ControlButton::kZoomScale);
    touches.touchEnded(0, Vec2(300, 300));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(zooming->getScale(), 1);

    // Added only after the first button's touch is over, because it becomes the sender the
    // listener expects.
    ControlButton* still = addButton(900, 300);
    still->setZoomOnTouchDown(false);
    touches.touchBegan(1, Vec2(900, 300));
    for (int i = 0; i < 6; ++i) director->mainLoop(1.0 / 60);
    EXPECT_FLOAT_EQ(still->getScale(), 1);
}

TEST_F(ControlButtonTest, WithoutAPreferredSizeTheTitleDecides) {
    engine::Label* title = engine::Label::createWithTTF("submit", "Arial", 80);
    ASSERT_NE(title, nullptr);
    // This button has no preferred size and never joins a scene, so its width must be right as
    // soon as it is created: the title's width plus a margin on both sides, not the background's
    // 10.
    ControlButton* button = ControlButton::create(title, box(10, 10));
    EXPECT_FLOAT_EQ(button->getContentSize().width, title->getContentSize().width + 2 * ControlButton::kTitleMarginX);
    // Normal is the current state, so the colour must reach the title at once.
    button->setTitleColorForState({255, 0, 0}, Control::State::NORMAL);
    EXPECT_EQ(title->getColor(), (engine::Color3B{255, 0, 0}));
}

}  // namespace

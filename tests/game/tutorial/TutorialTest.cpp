// The tutorial overlay on a 720 x 1280 screen (visible 1152 x 2048): the tap walk of the first
// battle's opening steps, pass rectangles (edges included), the pieces a step lays out, the
// fingers, the end of the tutorial in the store, and the speech box's tap versus drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameDataFixture.h"
#include "battle/BottomRow.h"
#include "battle/rules/LineRules.h"
#include "tutorial/TaviroDialogBox.h"
#include "tutorial/TutorialLayer.h"

namespace {

constexpr float kVw = 1152;
constexpr float kVh = 2048;
const float kWaitingDx = (BottomRow::kNextDx + BottomRow::kAfterDx) / 2 * BottomRow::scaleFor(kVw);

// Blank frames of the real sizes under every name the overlay loads.
void loadTutorialFrames() {
    // RGBA8888 takes four bytes a pixel, so the buffer holds 128 * 336 * 4 = 172032 bytes, all 255
    // for opaque white.
    std::vector<uint8_t> white(128 * 336 * 4, 255);
    engine::Texture2D* texture =
        engine::Texture2D::createWithData(white.data(), engine::Texture2D::PixelFormat::RGBA8888, 128, 336);
    // A failure here leaves only this helper. SetUp carries on, and gtest then skips the test body
    // because a fatal failure was recorded.
    ASSERT_NE(texture, nullptr);
    struct Frame {
        const char* name;
        float width, height;
    };
    for (const Frame& f :
         {Frame{"dialog1.png", 80, 300}, Frame{"dialog2.png", 8, 300}, Frame{"dialog3.png", 80, 300},
          Frame{"yellow_frame.png", 121, 322}, Frame{"arrow.png", 120, 150}, Frame{"vkr_finger2.png", 150, 200}}) {
        engine::SpriteFrame* frame =
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, f.width, f.height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, f.name);
    }
}

class TutorialTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        director()->reset();
        director()->setFrameSize(engine::Size(720, 1280));
        director()->setDesignResolutionFixedHeight(2048);
        // The frames must be in the cache before the overlay is created, since it looks its
        // pictures up by name.
        loadTutorialFrames();
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        overlay_ = TutorialLayer::create();
        ASSERT_NE(overlay_, nullptr);
        scene_->addChild(overlay_, 1500);
        frame();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame() { director()->mainLoop(1.0 / 60); }
    static void frames(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.3 s gives int(18.5) = 18 frames, even if
        // the product comes out slightly under 18.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    // Whether the overlay claimed a touch at `p` (a claimed touch reaches nothing below).
    bool overlayClaims(engine::Vec2 p) {
        // Holds the log for the length of this probe, as a swallowed touch may write a line such
        // as "Unhandled tutorial 4".
        fixtures::LogCapture unused;
        engine::Touch touch(99, p);
        // Only the start of a touch is sent, straight to the overlay and past the dispatcher, so
        // the question is answered without making a whole tap.
        return overlay_->onTouchBegan(&touch);
    }
    void tap(engine::Vec2 p) {
        director()->getTouchDispatcher().touchBegan(1, p);
        director()->getTouchDispatcher().touchEnded(1, p);
        frame();
    }
    template <class T> std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        // Children keep their order, which the layout test relies on when it compares boxes by
        // position in the list. Classes derived from T are found too.
        for (engine::Node* child : overlay_->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }
    TaviroDialogBox* dialog() const {
        auto boxes = childrenOf<TaviroDialogBox>();
        // Null means that the step has no speech box or that the box has been removed. A box that
        // is still closing is returned.
        return boxes.empty() ? nullptr : boxes.front();
    }

    engine::Scene* scene_ = nullptr;
    TutorialLayer* overlay_ = nullptr;
};

TEST_F(TutorialTest, TapsWalkTheOpeningStepsUpToTheFirstDrop) {
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, kVw);
    std::vector<int> seen = {overlay_->getCurrentTutorialIndex()};
    for (int i = 0; i < 7; ++i) {
        tap(engine::Vec2(kVw / 2, 1000));
        seen.push_back(overlay_->getCurrentTutorialIndex());
    }
    // Seven taps after the starting step make eight entries. The numbers name steps and do not
    // give their order: 42 is followed by 1, and 44 by 4.
    EXPECT_EQ(seen, (std::vector<int>{0, 41, 42, 1, 43, 2, 44, 4}));

    // Step 4: only the left half reaches the battle; a tap on the right is swallowed and logged.
    EXPECT_FALSE(overlayClaims(engine::Vec2(10, 1000)));
    EXPECT_FALSE(overlayClaims(engine::Vec2(kVw / 2, 1000)));  // the edge counts as inside
    fixtures::LogCapture log;
    tap(engine::Vec2(kVw / 2 + 1, 1000));
    EXPECT_EQ(overlay_->getCurrentTutorialIndex(), 4);
    EXPECT_TRUE(log.contains("Unhandled tutorial 4"));
}

TEST_F(TutorialTest, EventStepsMoveOnlyWhenTheGameMovesThem) {
    for (int step : {10, 31}) {
        overlay_->setCurrentTutorialByIndex(step);
        EXPECT_EQ(overlay_->getCurrentTutorialIndex(), step);
    }
    // The loop above ended on 31, so the overlay is put back on 10 to show that a tap there leads
    // to 31.
    overlay_->setCurrentTutorialByIndex(10);
    tap(engine::Vec2(kVw / 2, 1000));
    EXPECT_EQ(overlay_->getCurrentTutorialIndex(), 31);  // free play: everything passes
    EXPECT_FALSE(overlayClaims(engine::Vec2(kVw - 1, kVh - 1)));
}

TEST_F(TutorialTest, MissionStepsPassTouchesOnlyInsideTheirRow) {
    for (int step : {33, 37}) {
        overlay_->setCurrentTutorialByIndex(step);
        // The left edge is 576 - 532 = 44, so the open area runs from x 44 to 938 and y 1540 to
        // 1920. Points at x 43 or y 1539 are one unit outside and are claimed.
        const float left = kVw / 2 - 532;
        EXPECT_FALSE(overlayClaims(engine::Vec2(left, 1540))) << step;              // corner, edges included
        EXPECT_FALSE(overlayClaims(engine::Vec2(left + 894, 1540 + 380))) << step;  // far corner
        EXPECT_TRUE(overlayClaims(engine::Vec2(left - 1, 1600))) << step;
        EXPECT_TRUE(overlayClaims(engine::Vec2(kVw / 2, 1539))) << step;
        tap(engine::Vec2(kVw / 2, 500));
        EXPECT_EQ(overlay_->getCurrentTutorialIndex(), step) << step;
    }
}

TEST_F(TutorialTest, StepsLayOutTheirPieces) {
    struct Box {
        float width, height, x, y;
    };
    struct Case {
        int step;
        std::vector<Box> boxes;
        bool arrow;
        engine::Vec2 arrowAt;
        float arrowRotation;
        const char* textKey;  // none: no speech box
        float textY;
    };
    const Case cases[] = {
        {1, {{180, 120, kVw / 2, 305}}, true, {kVw / 2, 445}, 0, "tutorial_text_01", kVh / 2 - 200},
        {44,
         // The waiting icons of each queue, on the row moved in to keep the items off the edges.
         {{300, 160, kVw / 2 - kWaitingDx, 100}, {300, 160, kVw / 2 + kWaitingDx, 100}},
         false,
         {},
         0,
         "tutorial_text_40",
         kVh / 2},
        {11, {{280, 210, kVw - 170, kVh - 120}}, true, {kVw - 170, kVh - 350}, 180, "tutorial_text_34", kVh / 2},
        {24, {{300, 150, kVw / 2 + 430, 1885}}, false, {}, 0, "tutorial_text_24", 900},
        {31, {}, false, {}, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        overlay_->setCurrentTutorialByIndex(c.step);
        auto boxes = childrenOf<engine::Scale9Sprite>();
        ASSERT_EQ(boxes.size(), c.boxes.size()) << c.step;
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i]->getContentSize().width, c.boxes[i].width) << c.step;
            EXPECT_FLOAT_EQ(boxes[i]->getContentSize().height, c.boxes[i].height) << c.step;
            EXPECT_FLOAT_EQ(boxes[i]->getPositionX(), c.boxes[i].x) << c.step;
            EXPECT_FLOAT_EQ(boxes[i]->getPositionY(), c.boxes[i].y) << c.step;
        }
        auto sprites = childrenOf<engine::Sprite>();
        ASSERT_EQ(sprites.size(), c.arrow ? 1u : 0u) << c.step;
        if (c.arrow) {
            EXPECT_FLOAT_EQ(sprites[0]->getPositionX(), c.arrowAt.x) << c.step;
            EXPECT_FLOAT_EQ(sprites[0]->getPositionY(), c.arrowAt.y) << c.step;
            EXPECT_FLOAT_EQ(sprites[0]->getRotation(), c.arrowRotation) << c.step;
        }
        TaviroDialogBox* box = dialog();
        ASSERT_EQ(box != nullptr, c.textKey != nullptr) << c.step;
        if (box) {
            EXPECT_FLOAT_EQ(box->getPositionX(), kVw / 2) << c.step;
            EXPECT_FLOAT_EQ(box->getPositionY(), c.textY) << c.step;
            EXPECT_EQ(box->getLocalZOrder(), TutorialLayer::kDialogZ) << c.step;
            if (box->getLabel()) {
                EXPECT_EQ(box->getLabel()->getString(), StaticData::stringFromKey(c.textKey));
            }
        }
    }
}

TEST_F(TutorialTest, DragStepsShowAFingerWhoseTipRunsTheGestureAndComesBack) {
    for (int step : {4, 9, 12, 18}) {
        overlay_->setCurrentTutorialByIndex(step);
        const TutorialData::Gesture gesture = TutorialData::gestureOf(step, engine::Size(kVw, kVh));
        ASSERT_EQ(gesture.kind, TutorialData::Gesture::Kind::Drag) << step;
        auto sprites = childrenOf<engine::Sprite>();
        ASSERT_EQ(sprites.size(), 1u) << step;
        engine::Sprite* finger = sprites[0];
        EXPECT_EQ(finger->getSpriteFrameName(), "vkr_finger2.png");
        // The picture's fingertip stands on the gesture: it is the point the anchor names.
        EXPECT_NEAR(finger->getAnchorPoint().y, 0.97f, 0.01f);
        EXPECT_FLOAT_EQ(finger->getPositionX(), gesture.from.x) << step;
        EXPECT_FLOAT_EQ(finger->getPositionY(), gesture.from.y) << step;
        const double there = step == 18 ? 2.5 : 2.0;
        frames(there);
        EXPECT_NEAR(finger->getPositionX(), gesture.to.x, 6) << step;
        EXPECT_NEAR(finger->getPositionY(), gesture.to.y, 6) << step;
        frames(step == 18 ? 0.2 : 0.1);  // and back at once
        EXPECT_NEAR(finger->getPositionY(), gesture.from.y, 12) << step;
    }
}

// Every step of the script, on the three screen shapes the pictures are taken at: doing what
// the step shows reaches what it must. A drag starts where touches pass to the battle and ends on
// the cell the drop is put on; a tap on a step that a tap moves on is taken by the overlay, a tap
// on a step that the screen moves on reaches the screen; an arrow points at the tapped place
// (from above it, or from below when turned over) and a frame holds it.
TEST_F(TutorialTest, WhatEachStepShowsIsWhatMovesItOn) {
    const int steps[] = {0, 41, 42, 1, 43, 2, 44, 4, 6, 9, 10, 31, 11, 40, 12, 7, 8,
                         35, 36, 16, 32, 33, 37, 17, 18, 19, 21, 23, 24, 25, 26};
    // The battle's steps on every shape; the menus lay themselves out for the common phone and
    // fit other shapes by scaling, which moves the overlay's targets with them.
    const std::vector<engine::Size> shapes = {{945, 2048}, {1152, 2048}, {1536, 2048}};
    const std::vector<int> menuSteps = {16, 32, 33, 37, 17, 18, 19, 21, 23, 24, 25, 26};
    using Kind = TutorialData::Gesture::Kind;
    for (const engine::Size& visible : shapes) {
        engine::Director::getInstance()->setFrameSize(engine::Size(visible.width / 1.6f, 1280));
        engine::Director::getInstance()->setDesignResolutionFixedHeight(2048);
        ASSERT_NEAR(engine::Director::getInstance()->getVisibleSize().width, visible.width, 1);
        const engine::Size seen = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect screen(0, 0, seen.width, seen.height);
        for (int step : steps) {
            const bool menu = std::find(menuSteps.begin(), menuSteps.end(), step) != menuSteps.end();
            if (menu && visible.width != 1152) continue;
            const std::string where = "step " + std::to_string(step) + " at " + std::to_string(int(seen.width));
            engine::RefPtr<TutorialData> data = TutorialData::getTutorialDataByIndex(step);
            const TutorialData::Gesture gesture = TutorialData::gestureOf(step, seen);
            const engine::Rect& pass = data->getTouchEnableRect();
            const bool byTap = TutorialData::tapTransition(step) != TutorialData::kNoStep;
            if (byTap) {
                EXPECT_EQ(gesture.kind, Kind::Tap) << where << ": a tap moves it on, and it shows one";
            }
            if (gesture.kind == Kind::None) continue;
            EXPECT_TRUE(screen.containsPoint(gesture.from) && screen.containsPoint(gesture.to)) << where;
            if (gesture.kind == Kind::Drag) {
                EXPECT_TRUE(pass.containsPoint(gesture.from)) << where << ": the drag starts where touches pass";
                const int cell = TutorialData::dropCellOf(step);
                if (cell >= 0) {
                    EXPECT_EQ(BattleRules::cellAtPoint(gesture.to.x, gesture.to.y, seen.width / 2), cell) << where;
                    // The drag picks up the icon it starts on (the queue's current icon, left or right).
                    const float fromMiddle = gesture.from.x - seen.width / 2;
                    EXPECT_NEAR(std::abs(fromMiddle), BottomRow::kQueueDx * BottomRow::scaleFor(seen.width), 1)
                        << where;
                    EXPECT_FLOAT_EQ(gesture.from.y, BottomRow::kQueueY) << where;
                }
                continue;
            }
            EXPECT_EQ(pass.containsPoint(gesture.from), !byTap)
                << where << (byTap ? ": the overlay must take the tap" : ": the tap must reach the screen");
            if (engine::Sprite* arrow = data->getArrow()) {
                const float towards = arrow->getRotation() == 180 ? 1 : -1;  // the tip's side
                EXPECT_NEAR(arrow->getPositionX(), gesture.from.x, 60) << where << ": the arrow stands over it";
                EXPECT_GT((gesture.from.y - arrow->getPositionY()) * towards, 0) << where << ": the arrow points at it";
            }
            const bool tapsTheBox = gesture.from == engine::Vec2(seen.width / 2, float(data->getTextBoxPosY()));
            if (engine::Scale9Sprite* box = data->getHighlightBox(); box && !tapsTheBox) {
                const engine::Size size = box->getPreferredSize();
                const engine::Rect frame(box->getPositionX() - size.width / 2, box->getPositionY() - size.height / 2,
                                         size.width, size.height);
                EXPECT_TRUE(frame.containsPoint(gesture.from)) << where << ": the frame holds it";
            }
        }
    }
}

TEST_F(TutorialTest, TheLastStepEndsTheTutorialInTheStore) {
    // Starting from true, and reading back with true as the fallback, makes a missing key fail as
    // well: only a stored false passes.
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, true);
    overlay_->setCurrentTutorialByIndex(25);
    tap(engine::Vec2(kVw / 2, 1000));
    EXPECT_EQ(overlay_->getCurrentTutorialIndex(), 26);
    // Flushed: a store read again from disk has it.
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true));
}

TEST_F(TutorialTest, SpeechBoxOpensClosesOnATapAndStaysOnADrag) {
    TaviroDialogBox* box = dialog();  // step 0 shows its text
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getLabel(), nullptr);
    // The text unfolds with the box: shown from the first frame, at full width once open.
    frame();
    EXPECT_TRUE(box->getLabel()->isVisible());
    EXPECT_LT(box->getLabel()->getScaleX(), 0.5f);
    frames(0.3);
    EXPECT_TRUE(box->getLabel()->isVisible());
    EXPECT_FLOAT_EQ(box->getLabel()->getScaleX(), 1.0f);
    engine::Node* leftCap = box->getChildren().at(1);
    EXPECT_FLOAT_EQ(leftCap->getPositionX(), -40 - 275);

    // A drag of more than 10 units keeps it open.
    engine::Touch dragged(5, engine::Vec2(100, 100));
    ASSERT_TRUE(box->onTouchBegan(&dragged));
    dragged.moveTo(engine::Vec2(111, 100));
    box->onTouchMoved(&dragged);
    box->onTouchEnded(&dragged);
    frames(0.5);
    EXPECT_EQ(dialog(), box);
    EXPECT_FALSE(box->isClosing());

    // A tap (a move within 10 units) closes it, and it is gone after 0.35 s.
    engine::Touch tapped(6, engine::Vec2(100, 100));
    ASSERT_TRUE(box->onTouchBegan(&tapped));
    tapped.moveTo(engine::Vec2(108, 100));
    box->onTouchMoved(&tapped);
    box->onTouchEnded(&tapped);
    EXPECT_TRUE(box->isClosing());
    EXPECT_FALSE(box->getLabel()->isVisible());
    frames(0.2);
    EXPECT_EQ(dialog(), box);
    frames(0.3);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace

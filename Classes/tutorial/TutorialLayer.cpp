// TutorialLayer: showing a step, the pass rectangle, taps and the end of the tutorial.
#include "tutorial/TutorialLayer.h"

#include "app/Global.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInterval.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "tutorial/TaviroDialogBox.h"

namespace {

// The finger of the drag steps: from (vw/2 + c, 0) by (d, 670) in 2 s, back at once, for ever.
struct DragFinger {
    TutorialData::TUTORIAL_INDEX index;
    float c, d;
};
// On a screen 1080 wide, the finger of step 4 starts at x = 540 + 60 = 600 on the bottom edge and
// ends at 600 - 185 = 415, 670 units up. The indexes are those of the step table in
// TutorialData.cpp.
constexpr DragFinger kDragFingers[] = {{4, 60, -185}, {9, 60, 185}, {12, 360, -180}};
constexpr float kDragRise = 670;
constexpr float kDragSeconds = 2.0f;
constexpr float kDragReturnSeconds = 0.1f;
// The finger of the inventory step: from the top of the list down to the equipment panel.
constexpr TutorialData::TUTORIAL_INDEX kEquipStep = 18;
constexpr float kEquipSeconds = 2.5f;
constexpr float kEquipReturnSeconds = 0.2f;

}  // namespace

bool TutorialLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Has to come before the first step, whose speech box looks up its sprite frames by name.
    Global::loadGameSprite(this);
    setCurrentTutorialByIndex(0);
    return true;
}

// Rebuilds the overlay from nothing for each step. Clearing the children first also removes the
// old finger and speech box, even one halfway through its opening or closing. Calling it with the
// current index again gives a fresh record and undoes any scaling by scaleTargetsAbout.
void TutorialLayer::setCurrentTutorialByIndex(TutorialData::TUTORIAL_INDEX index) {
    removeAllChildrenWithCleanup(true);
    current_ = TutorialData::getTutorialDataByIndex(index);

    // The record keeps its own references to the pictures added here, which is how
    // scaleTargetsAbout can still reach them later.
    if (engine::Node* box = current_->getHighlightBox()) addChild(box);
    if (engine::Node* box = current_->getHighlightBox2()) addChild(box);
    if (engine::Node* arrow = current_->getArrow()) addChild(arrow);
    if (const std::string* text = current_->getText()) {
        if (TaviroDialogBox* dialog = TaviroDialogBox::create(*text)) {
            dialog->setPosition(
                engine::Vec2(Global::getVisibleSize().width / 2, static_cast<float>(current_->getTextBoxPosY())));
            addChild(dialog, kDialogZ);
        }
    }
    addFinger(index);
    // Set before the end is handled, and needed by onTouchBegan, which looks up the next step from
    // it.
    currentIndex_ = index;
    if (index == kLastStep) finishTutorial();
}

// Moves and resizes the frames and the pass rectangle together, so the highlighted spot stays the
// touchable one. With pivot (540, 960) and scale 0.5, a 180 by 120 frame at (540, 305) goes to
// (540, 632.5) and becomes 90 by 60. Arrow, finger and speech box keep their places. It works on
// the current values, so repeated calls multiply: 0.5 twice gives 0.25.
void TutorialLayer::scaleTargetsAbout(const engine::Vec2& pivot, float scale) {
    if (!current_) return;
    const auto place = [&](const engine::Vec2& point) { return pivot + (point - pivot) * scale; };
    for (engine::Scale9Sprite* box : {current_->getHighlightBox(), current_->getHighlightBox2()}) {
        if (!box) continue;
        box->setPosition(place(box->getPosition()));
        const engine::Size size = box->getPreferredSize();
        box->setPreferredSize(engine::Size(size.width * scale, size.height * scale));
    }
    const engine::Rect& pass = current_->getTouchEnableRect();
    const engine::Vec2 origin = place(pass.origin);
    // pass refers to the record's own rectangle, so the new one is computed in full before the
    // setter overwrites it.
    current_->setTouchEnableRect(engine::Rect(origin.x, origin.y, pass.size.width * scale, pass.size.height * scale));
}

// Adds at most one finger, and none for steps outside kDragFingers other than kEquipStep; there
// and back stay null for those.
void TutorialLayer::addFinger(TutorialData::TUTORIAL_INDEX index) {
    const engine::Size visible = Global::getVisibleSize();
    engine::FiniteTimeAction* there = nullptr;
    engine::FiniteTimeAction* back = nullptr;
    engine::Vec2 start;
    for (const DragFinger& finger : kDragFingers) {
        if (finger.index != index) continue;
        start = engine::Vec2(visible.width / 2 + finger.c, 0);
        there = engine::MoveBy::create(kDragSeconds, engine::Vec2(finger.d, kDragRise));
        // The exact opposite of the way out, so the loop ends each round at its start and does not
        // creep.
        back = engine::MoveBy::create(kDragReturnSeconds, engine::Vec2(-finger.d, -kDragRise));
    }
    if (index == kEquipStep) {
        start = engine::Vec2(visible.width / 2 + 520, visible.height - 300);
        // Absolute targets here, because the start hangs on the screen's centre and the end on its
        // right edge: the distance between them changes with the width. At 1080 wide the finger
        // goes from x = 1060 to 880.
        there = engine::MoveTo::create(kEquipSeconds, engine::Vec2(visible.width - 200, 280));
        back = engine::MoveTo::create(kEquipReturnSeconds, start);
    }
    if (!there || !back) return;
    engine::Sprite* finger = engine::Sprite::createWithSpriteFrameName(TutorialData::kFingerFrame);
    if (!finger) return;
    finger->setPosition(start);
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
    addChild(finger);
}

// The flag is flushed before the screen changes, so it is already stored if the game is closed
// during the transition.
void TutorialLayer::finishTutorial() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(SettingsKeys::kIsNewUser, false);
    store->flush();
    engine::log("tutorial finished");
    // With stage select already running, showing it again would only restart the screen the player
    // is on.
    if (!Screens::isRunning(ScreenId::StageSelect)) Screens::show(ScreenId::StageSelect, ScreenTransition::FlipX);
}

void TutorialLayer::describe(engine::NodeDump& dump) const {
    engine::Layer::describe(dump);
    dump.field("step", currentIndex_);
}

// Returning false leaves the touch to the screen below; returning true claims it, and the
// swallowing set in init keeps it from there. The step changes as the finger goes down, without
// waiting for its release.
bool TutorialLayer::onTouchBegan(engine::Touch* touch) {
    if (current_ && current_->getTouchEnableRect().containsPoint(touch->getLocation())) return false;
    const TutorialData::TUTORIAL_INDEX next = TutorialData::tapTransition(currentIndex_);
    // The step waits for a game event: the tap is still claimed, so it neither advances the script
    // nor reaches the screen below.
    if (next == TutorialData::kNoStep) {
        engine::log("Unhandled tutorial %d", currentIndex_);
        return true;
    }
    setCurrentTutorialByIndex(next);
    return true;
}

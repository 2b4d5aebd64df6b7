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

// The finger's drags: its tip runs the step's gesture, then jumps back, for ever. The drops of the
// battle take 2 s, the inventory's longer way 2.5 s.
constexpr TutorialData::TUTORIAL_INDEX kEquipStep = 18;
constexpr float kDragSeconds = 2.0f, kDragReturnSeconds = 0.1f;
constexpr float kEquipSeconds = 2.5f, kEquipReturnSeconds = 0.2f;
// The pointing tip of the finger picture, as a fraction of its size from the lower left.
const engine::Vec2 kFingerTip(0.36f, 0.97f);
// Scheduling and cancelling the delayed pieces must use this same key.
constexpr const char* kPiecesKey = "TutorialLayer::pieces";

}  // namespace

bool TutorialLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // On the modal stack: a popup the screen opens stands over it and takes the touches, and the
    // screen below hears only what the step's window lets through.
    setModal(true);
    Global::loadGameSprite(this);
    // Comes after the sprite loading, because showing a step creates sprites by frame name.
    setCurrentTutorialByIndex(0);
    return true;
}

// Replaces the whole step: the old pieces go, the new record is fetched, and its pieces appear at
// once or after piecesDelay seconds. The new pass rectangle applies immediately, even while the
// pieces wait.
void TutorialLayer::setCurrentTutorialByIndex(TutorialData::TUTORIAL_INDEX index, float piecesDelay) {
    // A callback left from the previous step would otherwise add the new step's pieces early, and
    // then a second time.
    unschedule(kPiecesKey);
    removeAllChildrenWithCleanup(true);
    current_ = TutorialData::getTutorialDataByIndex(index);
    // Must be set before showPieces, which uses it to place the speech box and the finger.
    currentIndex_ = index;
    piecesPending_ = piecesDelay > 0;
    if (piecesPending_)
        scheduleOnce([this](float) { showPieces(); }, piecesDelay, kPiecesKey);
    else
        showPieces();
    if (index == kLastStep) finishTutorial();
}

void TutorialLayer::showPieces() {
    piecesPending_ = false;
    for (engine::Node* box : {static_cast<engine::Node*>(current_->getHighlightBox()),
                              static_cast<engine::Node*>(current_->getHighlightBox2())}) {
        if (!box) continue;
        box->setName(kHighlightName);
        addChild(box);
    }
    if (engine::Node* arrow = current_->getArrow()) {
        arrow->setName(kArrowName);
        addChild(arrow);
    }
    // A null text means a step without a box. A text key missing from the table gives an empty
    // string, which still opens an empty box.
    if (const std::string* text = current_->getText()) {
        if (TaviroDialogBox* dialog = TaviroDialogBox::create(*text)) {
            const engine::Size visible = Global::getVisibleSize();
            dialog->setPosition(engine::Vec2(TutorialData::textBoxPosXOf(currentIndex_, visible),
                                             static_cast<float>(current_->getTextBoxPosY())));
            addChild(dialog, kDialogZ);
        }
    }
    addFinger(currentIndex_);
}

void TutorialLayer::closeSpeechBox() {
    // Closing starts an animation and removes the box later, so the child list does not change
    // during this loop.
    for (engine::Node* child : getChildren())
        if (auto* dialog = dynamic_cast<TaviroDialogBox*>(child)) dialog->collapesAndRemoveSelf();
}

// Moves the frames and the pass rectangle together, so that the marked area and the touchable area
// still match; arrow, finger and speech box stay put. With pivot (100, 100) and scale 0.5, the
// point (300, 200) goes to (200, 150). The change is made to the current record, so repeated calls
// multiply, and the next step starts unscaled.
void TutorialLayer::scaleTargetsAbout(const engine::Vec2& pivot, float scale) {
    if (!current_) return;
    const auto place = [&](const engine::Vec2& point) { return pivot + (point - pivot) * scale; };
    for (engine::Scale9Sprite* box : {current_->getHighlightBox(), current_->getHighlightBox2()}) {
        if (!box) continue;
        box->setPosition(place(box->getPosition()));
        const engine::Size size = box->getPreferredSize();
        // Changing the preferred size instead of the node's scale keeps the nine-slice border at
        // its own thickness.
        box->setPreferredSize(engine::Size(size.width * scale, size.height * scale));
    }
    const engine::Rect& pass = current_->getTouchEnableRect();
    const engine::Vec2 origin = place(pass.origin);
    // pass refers to the record's own rectangle, so the new one is built completely before the
    // setter overwrites it.
    current_->setTouchEnableRect(engine::Rect(origin.x, origin.y, pass.size.width * scale, pass.size.height * scale));
}

void TutorialLayer::addFinger(TutorialData::TUTORIAL_INDEX index) {
    const TutorialData::Gesture gesture = TutorialData::gestureOf(index, Global::getVisibleSize());
    // Tap steps get no finger; their arrow or frame does the pointing.
    if (gesture.kind != TutorialData::Gesture::Kind::Drag) return;
    engine::Sprite* finger = engine::Sprite::createWithSpriteFrameName(TutorialData::kFingerFrame);
    if (!finger) return;
    const bool equip = index == kEquipStep;
    finger->setName(kFingerName);
    // With the anchor on the tip, the position and both moves apply to the tip rather than the
    // picture's centre.
    finger->setAnchorPoint(kFingerTip);
    finger->setPosition(gesture.from);
    // Both moves have absolute targets, so endless repeats do not drift. On a 1440 by 2560 area,
    // step 18 runs from (1240, 2260) to (1240, 280) in 2.5 seconds and returns in 0.2.
    finger->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(equip ? kEquipSeconds : kDragSeconds, gesture.to),
                                 engine::MoveTo::create(equip ? kEquipReturnSeconds : kDragReturnSeconds, gesture.from))));
    addChild(finger);
}

void TutorialLayer::finishTutorial() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(SettingsKeys::kIsNewUser, false);
    // Setting the value does not write it out by itself; flushing before the screen change keeps
    // the finished state if the game stops there.
    store->flush();
    engine::log("tutorial finished");
    // When the tutorial ends on stage selection, that screen stays instead of being opened again.
    if (!Screens::isRunning(ScreenId::StageSelect)) Screens::show(ScreenId::StageSelect, ScreenTransition::FlipX);
}

void TutorialLayer::describe(engine::NodeDump& dump) const {
    engine::Layer::describe(dump);
    dump.field("step", currentIndex_);
}

bool TutorialLayer::letsTouchThrough(const engine::Touch& touch) const {
    return current_ && current_->getTouchEnableRect().containsPoint(touch.getLocation());
}

bool TutorialLayer::onTouchBegan(engine::Touch* touch) {
    // Returning false leaves the touch unclaimed, so it can reach the screen below. This test
    // comes first: a touch inside the window does not advance the step, even one that has a tap
    // transition.
    if (letsTouchThrough(*touch)) return false;
    // The step's text is not shown yet: a tap must not skip it unread.
    if (piecesPending_) return true;
    // The step changes as the finger goes down, not on release. Successive taps lead from 0 to 41,
    // 42 and then 1.
    const TutorialData::TUTORIAL_INDEX next = TutorialData::tapTransition(currentIndex_);
    if (next == TutorialData::kNoStep) {
        engine::log("Unhandled tutorial %d", currentIndex_);
        // The touch is still claimed. In step 4, for example, the left half passes touches on
        // while a tap on the right half is logged and goes no further.
        return true;
    }
    setCurrentTutorialByIndex(next);
    return true;
}

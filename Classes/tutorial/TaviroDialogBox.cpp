// TaviroDialogBox: layout, the opening and closing animations, tap versus drag.
#include "tutorial/TaviroDialogBox.h"

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace {
// Builds a speech box from two caps, a stretched middle and a label, and animates it open each
// time it enters the stage. A touch is claimed when it begins and measured while it moves; if it
// ends without counting as a drag, the box closes. Closing hides the text, runs the cap moves
// backwards and removes the box at the end of the middle's sequence. A closing flag makes that
// path run once.
constexpr const char* kLeftCapFrame = "dialog1.png";
constexpr const char* kMiddleFrame = "dialog2.png";
constexpr const char* kRightCapFrame = "dialog3.png";
constexpr const char* kFont = "Thonburi.ttf";
constexpr float kClosedMiddleScale = 0.01f;
constexpr float kRemoveDelay = 0.1f;
}  // namespace

TaviroDialogBox* TaviroDialogBox::create(const std::string& text) {
    auto* box = new TaviroDialogBox();
    return engine::createWithInit(box, box->initWithText(text));
}

bool TaviroDialogBox::initWithText(const std::string& text) {
    if (!TouchLayer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    // The layer is placed by its centre line: its own size must not shift the caps.
    setContentSize(engine::Size());

    leftCap_ = engine::Sprite::createWithSpriteFrameName(kLeftCapFrame);
    middle_ = engine::Sprite::createWithSpriteFrameName(kMiddleFrame);
    rightCap_ = engine::Sprite::createWithSpriteFrameName(kRightCapFrame);
    // A missing frame fails the whole init, so the later methods use the three sprites without
    // null checks. The label is different: without it the box still works, and its users test for
    // null.
    if (!leftCap_ || !middle_ || !rightCap_) return false;
    const float leftWidth = leftCap_->getContentSize().width;
    const float rightWidth = rightCap_->getContentSize().width;
    // Each cap is offset by half the other's width, so their inner edges meet. With widths 80 and
    // 60 the centres are at -30 and 40, and both edges fall at 10, which is also where the middle
    // is centred.
    leftCap_->setPosition(engine::Vec2(-rightWidth / 2, 0));
    rightCap_->setPosition(engine::Vec2(leftWidth / 2, 0));
    middle_->setPosition(engine::Vec2(leftWidth / 2 - rightWidth / 2, 0));
    addChild(middle_);
    addChild(leftCap_);
    addChild(rightCap_);

    label_ = engine::Label::createWithTTF(text, kFont, kLabelSize, engine::Size(kLabelWidth, kLabelHeight),
                                          engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label_) {
        // Centred on the open box, the text keeps kLabelMargin clear of each end.
        label_->setPosition(engine::Vec2(leftWidth / 2 - rightWidth / 2, 0));
        // Light letters on the dark box; a long text takes a smaller size until it fits.
        label_->setColor(engine::Color3B(255, 255, 255));
        fitText();
        label_->setVisible(false);
        addChild(label_, kLabelZ);
    }
    return true;
}

void TaviroDialogBox::setBoxText(const std::string& text) {
    if (!label_) return;
    label_->setString(text);
    fitText();
}

// Starts again from the full size, so a short text set after a long one grows back. The sizes
// tried are 50, 46, 42, 38 and 34; at 34 the loop stops even if the text is still too high.
// Callers must have checked label_.
void TaviroDialogBox::fitText() {
    float size = kLabelSize;
    label_->setFontSize(size);
    while (size > kSmallestLabelSize && label_->getLineCount() * label_->getLineHeight() > kLabelHeight) {
        size -= 4;
        label_->setFontSize(size);
    }
}

void TaviroDialogBox::showText() {
    if (label_) label_->setVisible(true);
}

void TaviroDialogBox::hideText() {
    if (label_) label_->setVisible(false);
}

void TaviroDialogBox::onEnter() {
    TouchLayer::onEnter();
    doExpandAction();
}

// The cap moves are relative, so this expects the closed layout; a second run would push each cap
// another 275 units out.
void TaviroDialogBox::doExpandAction() {
    // The text unfolds with the box, so the box is never seen empty.
    if (label_) {
        showText();
        label_->setScaleX(kClosedMiddleScale);
        label_->runAction(engine::ScaleTo::create(kOpenSeconds, 1.0f, 1.0f));
    }
    // The caps open a gap of 2 * 275 = 550 units, which a middle 8 units wide fills at scale
    // 68.75.
    middle_->runAction(engine::ScaleTo::create(kOpenSeconds, kMiddleStretch, 1.0f));
    leftCap_->runAction(engine::MoveBy::create(kOpenSeconds, engine::Vec2(-kCapTravel, 0)));
    rightCap_->runAction(engine::MoveBy::create(kOpenSeconds, engine::Vec2(kCapTravel, 0)));
}

void TaviroDialogBox::collapesAndRemoveSelf() {
    // A second tap during the closing would otherwise shift the caps twice and queue another
    // removal.
    if (closing_) return;
    closing_ = true;
    hideText();
    leftCap_->runAction(engine::MoveBy::create(kOpenSeconds, engine::Vec2(kCapTravel, 0)));
    rightCap_->runAction(engine::MoveBy::create(kOpenSeconds, engine::Vec2(-kCapTravel, 0)));
    // The removal comes last in the sequence, 0.25 + 0.1 = 0.35 seconds after the closing starts.
    middle_->runAction(engine::Sequence::create(engine::ScaleTo::create(kOpenSeconds, kClosedMiddleScale, 1.0f),
                                                engine::DelayTime::create(kRemoveDelay),
                                                engine::CallFunc::create([this] { removeSelf(); })));
}

// The parent may hold the last reference, so no member should be used after this call.
void TaviroDialogBox::removeSelf() { removeFromParentAndCleanup(true); }

bool TaviroDialogBox::onTouchBegan(engine::Touch* touch) {
    touchStart_ = touch->getLocation();
    dragged_ = false;
    // Claiming the touch is what brings its moves and its end to this box.
    return true;
}

void TaviroDialogBox::onTouchMoved(engine::Touch* touch) {
    // Measured from the starting point, and not undone by moving back. From (100, 100), a move to
    // (108, 106) is exactly 10 away and still a tap; (109, 106) makes it a drag.
    if (touch->getLocation().distance(touchStart_) > kDragDistance) dragged_ = true;
}

void TaviroDialogBox::onTouchEnded(engine::Touch* touch) {
    if (!dragged_) collapesAndRemoveSelf();
}

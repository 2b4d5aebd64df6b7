// The popup box, the family's buttons and the exit block.
#include "app/BasePopupLayer.h"

#include "GameDatas.h"
#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/Layout.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"

namespace {
const engine::Rect kBoxInsets(100, 0, 55, 1298);
const engine::Rect kButtonInsets(35, 35, 30, 302);
}  // namespace

bool BasePopupLayer::init() {
    if (!engine::Layer::init()) return false;
    Global::loadGameSprite(this);
    box_ = FrameBox::create("info_box.png", kBoxInsets, engine::Size(kBoxWidth, kBoxHeight));
    if (!box_) return false;
    const engine::Size visible = Global::getVisibleSize();
    box_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box_->setPosition(visible.width / 2, visible.height - kBoxTopGap - kBoxHeight / 2);
    addChild(box_);
    // The box fills a 9 : 16 phone; on a narrower one the whole popup is shown scaled down about
    // the screen's centre, at the one scale every popup of the family shares on that phone.
    setScale(Layout::screenScale());
    setKeypadEnabled(true);
    // A popup owns the player's attention: the screen below gets no touch and no back key.
    setModal(true);
    return true;
}

engine::Vec2 BasePopupLayer::getBoxOrigin() const {
    return box_->getPosition() - engine::Vec2(kBoxWidth / 2, kBoxHeight / 2);
}

void BasePopupLayer::addDimmer(uint8_t opacity) {
    const engine::Size visible = Global::getVisibleSize();
    // Drawn at the popup's scale about the same centre: grown back by its inverse to cover the
    // whole screen (a unit spare at each side for the rounding of the visible width).
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, opacity), visible.width + 2, visible.height + 2);
    if (!dim) return;
    dim->setPosition(-1, -1);
    if (getScale() > 0) dim->setScale(1 / getScale());
    addChild(dim, -1);
}

engine::Label* BasePopupLayer::addTitle(const std::string& text) {
    engine::Label* title = Global::createLabel(text, kTitleSize);
    if (!title) return nullptr;
    title->setPosition(box_->getPositionX(), box_->getPositionY() + kBoxHeight / 2 - kTitleDrop);
    Global::fitLabelToWidth(title, kTitleWidth);
    addChild(title, 1);
    return title;
}

void BasePopupLayer::placeContent(engine::Node* content, float lift) {
    content->setPosition(getBoxOrigin() + content->getPosition() + engine::Vec2(0, lift));
    addChild(content);
}

engine::ControlButton* BasePopupLayer::createButton(const std::string& text, ButtonCallback callback) {
    engine::Scale9Sprite* look =
        FrameBox::create("purchase_button.png", kButtonInsets, engine::Size(kButtonWidth, kButtonHeight));
    if (!look) return nullptr;
    engine::ControlButton* button = engine::ControlButton::create(Global::createLabel(text, kButtonLabelSize), look);
    if (!button) return nullptr;
    // Fired on release inside, as phones' own buttons do: a button that appears under a finger
    // (a popup opened by the tap before) does not take it.
    if (callback)
        button->addTargetWithActionForControlEvents(std::move(callback), engine::Control::TOUCH_UP_INSIDE);
    button->setPreferredSize(engine::Size(kButtonWidth, kButtonHeight));
    button->setTouchPriority(kButtonTouchPriority);
    button->setZoomOnTouchDown(false);
    return button;
}

void BasePopupLayer::keyBackClicked() { close(); }

void BasePopupLayer::onEnter() {
    engine::Layer::onEnter();
    GameData::bExitBlock = true;
}

void BasePopupLayer::onExit() {
    GameData::bExitBlock = false;
    engine::Layer::onExit();
}

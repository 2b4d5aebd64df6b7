// The pack buttons, their texts and the close button.
#include "shop/PurchasePopupLayer.h"

#include <cstdio>

#include "app/Global.h"
#include "app/MessagePopupLayerCross.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "shop/CocoaPacks.h"
#include "shop/IAPStore.h"
#include "text/StaticData.h"

// Lays out the cocoa purchase popup and passes presses on to CocoaPacks. init() adds the title, a
// button for each sold pack and the close cross, then turns touch on. Each button carries its pack
// index in its tag, which onIapButtonPress() turns back into the pack to buy.
bool PurchasePopupLayer::init() {
    if (!BasePopupLayer::init()) return false;
    addTitle(StaticData::stringFromKey("purchase_text"));
    for (int index = 0; index < IAPStore::kPackCount; ++index)
        if (CocoaPacks::isSold(index)) addPackButton(index);

    if (engine::Sprite* look = engine::Sprite::createWithSpriteFrameName("buttom_exit.png")) {
        engine::MenuItemSprite* cross =
            engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref*) { close(); });
        // In the box's top-right corner, where every other popup's cross stands.
        cross->setPosition(getBoxOrigin() + engine::Vec2(kBoxWidth - MessagePopupLayerCross::kCrossInset,
                                                         kBoxHeight - MessagePopupLayerCross::kCrossInset));
        engine::Menu* menu = engine::Menu::createWithItems({cross});
        menu->setPosition(0, 0);
        // The layer swallows every touch it is offered, so the cross must be asked first to be
        // pressed at all.
        menu->setTouchPriority(kButtonTouchPriority);
        addChild(menu, 1, kCloseMenuTag);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void PurchasePopupLayer::addPackButton(int index) {
    engine::ControlButton* button = createButton(
        "", [this](engine::Ref* sender, engine::Control::EventType event) { onIapButtonPress(sender, event); });
    if (!button) {
        engine::log("purchase popup: the button of pack %d could not be made", index);
        return;
    }
    const engine::Size size(kPackButtonWidth, kPackButtonHeight);
    button->setPreferredSize(size);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float top = getBoxOrigin().y + kBoxHeight;
    // Counts the buttons already made, not the pack index, so an unsold pack leaves no gap.
    // Centres lie 345 units below the box's top, then 595, then 845.
    const float y = top - size.height / 2 - kPackTopGap - packButtons_.size() * (size.height + kPackSpacing);
    button->setPosition(getBox()->getPosition().x, y);
    button->setTag(kPackTagBase + index);

    if (engine::Label* price = Global::createLabel(CocoaPacks::priceText(index), kPriceSize)) {
        price->setAnchorPoint(engine::Vec2(0, 0.5f));
        price->setPosition(kTextMargin, size.height / 2);
        button->addChild(price, 1);
    }
    char amountText[16] = "";
    // An amount of 1 would leave the text empty; 25 gives "X25".
    if (IAPStore::item_nums[index] > 1) std::snprintf(amountText, sizeof amountText, "X%d", IAPStore::item_nums[index]);
    if (engine::Label* amount = Global::createLabel(amountText, kAmountSize)) {
        amount->setAnchorPoint(engine::Vec2(0, 0.5f));
        // Right-aligns the amount by its measured width: a label 300 wide starts at 1000 - 300 -
        // 100 = 600. The icon's right edge meets that same x, so it moves left as the number
        // grows.
        const float x = size.width - amount->getContentSize().width - kTextMargin;
        amount->setPosition(x, size.height / 2);
        button->addChild(amount, 1);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png")) {
            icon->setAnchorPoint(engine::Vec2(1, 0.5f));
            icon->setPosition(x, size.height / 2);
            button->addChild(icon, 1);
        }
    }
    addChild(button, 1);
    // Added only after its position is worked out, since the next button's place depends on this
    // count.
    packButtons_.push_back(button);
}

void PurchasePopupLayer::onIapButtonPress(engine::Ref* sender, engine::Control::EventType) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node, or whose tag is below the base, buys nothing. Tag 154 means pack
    // 2.
    if (!button || button->getTag() < kPackTagBase) return;
    CocoaPacks::buy(button->getTag() - kPackTagBase);
}

// This may release the last reference to the popup, so no member may be used afterwards.
void PurchasePopupLayer::close() { removeFromParentAndCleanup(true); }

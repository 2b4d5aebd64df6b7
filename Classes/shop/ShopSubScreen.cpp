// The sub-screens' header and back key.
#include "shop/ShopSubScreen.h"

#include <algorithm>

#include "GameDatas.h"
#include "app/BasePopupLayer.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "menus/InfoLayer.h"

bool ShopSubScreen::initWithTitle(const std::string& titleFrame, float rightReserve) {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    GameData::bExitBlock = true;
    const engine::Vec2 c = Global::getVisibleCenter();
    addChild(engine::Node::create(), 0, kPlainNodeTag);

    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("button-shop-back-a.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("button-shop-back-b.png");
    engine::MenuItemSprite* back =
        engine::MenuItemSprite::create(normal ? static_cast<engine::Node*>(normal) : engine::Node::create(), pressed,
                                       [this](engine::Ref* sender) { onBack(sender); });
    // A narrow phone keeps the button on the screen and shrinks the title between it and the
    // header's right end.
    const float backHalf = back->getContentSize().width / 2;
    const float backX = std::max(c.x - kBackButtonOffset, backHalf + 10);
    back->setPosition(backX, kHeaderY);
    engine::Menu* menu = engine::Menu::createWithItems({back});
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kBackMenuTag);

    if (engine::Sprite* title = PictureWords::frame(titleFrame)) {
        const float visibleWidth = Global::getVisibleSize().width;
        const float room = 2 * std::min(c.x - (backX + backHalf + 10), visibleWidth - rightReserve - 10 - c.x);
        title->setScale(std::min(1.0f, room / title->getContentSize().width));
        title->setPosition(c.x, kHeaderY);
        addChild(title);
    }
    scheduleUpdate();
    return true;
}

void ShopSubScreen::onBack(engine::Ref*) {
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kShopBack);
}

bool ShopSubScreen::isCovered() const {
    for (engine::Node* child : getChildren())
        if (dynamic_cast<BasePopupLayer*>(child) || dynamic_cast<InfoLayer*>(child)) return true;
    return false;
}

void ShopSubScreen::onEnter() {
    engine::Layer::onEnter();
    GameData::bExitBlock = true;
}

void ShopSubScreen::update(float) {
    coveredThisFrame_ = isCovered();
    GameData::bExitBlock = true;
}

void ShopSubScreen::keyBackClicked() {
    if (coveredThisFrame_ || isCovered()) return;
    // The block stays until the menu has replaced the sub-screen (onExit): the player bar hears
    // this key after us and must not leave the shop on it.
    onBack(nullptr);
}

void ShopSubScreen::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    GameData::bExitBlock = false;
    engine::Layer::onExit();
}

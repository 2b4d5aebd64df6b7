// The deal of the day's items, countdown and buttons.
#include "shop/PromotionLayer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/PictureWords.h"
#include "app/Screens.h"
#include "data/ItemData.h"
#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerItem.h"
#include "shop/CountdownText.h"
#include "shop/GizmekShopItem.h"

bool PromotionLayer::init() {
    const engine::Size visible = Global::getVisibleSize();
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200), visible.width, kHeight)) return false;
    setKeypadEnabled(true);
    setModal(true);
    // The whole screen is dimmed too (the strips above and below the panel read as still in play),
    // wherever the panel is placed: see onEnter.
    if (engine::LayerColor* dim =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, kScreenDimOpacity), visible.width, visible.height))
        addChild(dim, -1, kScreenDimTag);
    Global::loadGameSprite(this);
    const float w = visible.width;
    const engine::Vec2 c = Global::getVisibleCenter();
    addItems();

    if (engine::Sprite* title = PictureWords::frame("popup_title_dailydeal.png")) {
        title->setPosition(w / 2, 1180);
        addChild(title, kFrontZ, kTitleTag);
    }
    countdown_ = Global::createLabel("00:00:00", 60);
    countdown_->setPosition(w / 2, 1050);
    addChild(countdown_, kFrontZ, kCountdownTag);
    midnight_ = nextLocalMidnight(engine::Clock::now());

    if (engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("popup_exitbar.png")) {
        bar->setPosition(w / 2, kHeight - 20);
        addChild(bar);
    }
    menu_ = engine::Menu::create();
    menu_->setPosition(0, 0);
    menu_->setTouchPriority(kMenuTouchPriority);
    addChild(menu_, kFrontZ);
    if (engine::Sprite* look = PictureWords::frame("popup_title_dailydeal_shop.png")) {
        auto* shop = engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref* s) { onShopClicked(s); });
        shop->setScale(0.8f);
        shop->setPosition(c.x, 200);
        menu_->addChild(shop, kFrontZ, kShopButtonTag);
    }
    if (engine::Sprite* look = engine::Sprite::createWithSpriteFrameName("buttom_exit.png")) {
        auto* close = engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref* s) { onCloseClicked(s); });
        close->setScale(0.5f);
        // Right of the title bar; on a phone narrower than the design, pulled in to stay whole.
        const float halfWidth = close->getBoundingBox().size.width / 2;
        close->setPosition(std::min(w / 2 + 457, w - halfWidth - kCloseMargin), 1278);
        menu_->addChild(close, 0, kCloseButtonTag);
    }
    scheduleUpdate();
    return true;
}

void PromotionLayer::addItems() {
    engine::Array* stock = Global::promotionItems;
    if (!stock) return;
    const engine::Vec2 c = Global::getVisibleCenter();
    for (engine::Ref* entry : stock->items()) {
        auto* offer = dynamic_cast<GizmekShopItem*>(entry);
        ItemData* data = offer && offer->getItem() ? offer->getItem()->getItemData() : nullptr;
        if (!data || offer->getPrice() < data->getShopPrice()) continue;
        const int k = shownItems_++;
        engine::Sprite* stencil = engine::Sprite::create("polygon.png");
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil ? stencil : engine::Sprite::create());
        clip->setAlphaThreshold(0.8f);
        clip->setScale(0.7f);
        clip->setPosition(c.x - 375 + 150 * k, c.y - 500 + (k % 2 == 1 ? 300 : 0));
        std::string background, picture;
        data->getBgFramename(background);
        data->getItemFramename(picture);
        if (engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName(background)) clip->addChild(bg);
        if (engine::Sprite* img = engine::Sprite::createWithSpriteFrameName(picture)) clip->addChild(img);
        addChild(clip);
        addCaption(clip->getPosition(), data->getLocalisedName(), offer->getPrice());
    }
}

// Under each hexagon: what the item is and what it costs today, so the deal reads without a tap.
// Neighbours of one row stand 300 units apart, so a caption keeps within that.
void PromotionLayer::addCaption(engine::Vec2 hexagon, const std::string& name, int price) {
    constexpr float kBelowHexagon = 125;  // the hexagon's half height at its scale, and a gap
    // Within its share of the row, and on a narrow phone within the screen's margins.
    const float fromEdge = std::min(hexagon.x, Layout::visibleWidth() - hexagon.x) - Layout::kMargin;
    const float room = std::min(280.0f, 2 * fromEdge);
    if (engine::Label* label = Global::createLabel(name, 34)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
        label->enableStroke(engine::Color3B::black(), 3);
        label->setPosition(hexagon.x, hexagon.y - kBelowHexagon);
        Global::fitLabelToWidth(label, room);
        addChild(label, kFrontZ);
    }
    if (engine::Label* cost = Global::createDigitLabel(std::to_string(price), 36)) {
        cost->setAnchorPoint(engine::Vec2(0, 1));
        cost->enableStroke(engine::Color3B::black(), 3);
        cost->setPosition(hexagon.x + 4, hexagon.y - kBelowHexagon - 44);
        addChild(cost, kFrontZ);
        if (engine::Sprite* bean = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png")) {
            bean->setScale(0.35f);
            bean->setPosition(hexagon.x - 24, hexagon.y - kBelowHexagon - 44 - cost->getContentSize().height / 2);
            addChild(bean, kFrontZ);
        }
    }
}

std::string PromotionLayer::countdownText(int64_t s) { return countdownHms(s); }

void PromotionLayer::update(float) {
    const int64_t left = midnight_ - engine::Clock::now();
    if (left > 0) countdown_->setString(countdownText(left));
}

void PromotionLayer::onEnter() {
    engine::LayerColor::onEnter();
    if (engine::Node* dim = getChildByTag(kScreenDimTag)) dim->setPosition(convertToNodeSpace(engine::Vec2(0, 0)));
    GameData::bExitBlock = true;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void PromotionLayer::onExit() {
    GameData::bExitBlock = false;
    setTouchEnabled(false);
    engine::LayerColor::onExit();
}

void PromotionLayer::onShopClicked(engine::Ref*) {
    Ovantis::logEvent("deal_of_the_day_click");
    // Stops a further touch from closing the layer while the screen changes.
    setTouchEnabled(false);
    if (Screens::isRunning(ScreenId::Shop)) {
        // Already in the shop: the deal of the day just closes.
        onCloseClicked(nullptr);
        return;
    }
    Screens::show(ScreenId::Shop, ScreenTransition::FlipX);
}

void PromotionLayer::onCloseClicked(engine::Ref*) {
    // Once only: a touch and the back key may arrive in the same frame.
    if (closing_) return;
    closing_ = true;
    // On its way out: the hub below takes touches and the back key again at once.
    setModal(false);
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, 0, "close");
    setTouchEnabled(false);
}

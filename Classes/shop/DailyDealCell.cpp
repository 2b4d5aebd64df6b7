// A deal row's layout, its buy button and its owned check.
#include "shop/DailyDealCell.h"

#include <cstdio>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "data/ItemData.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"

namespace {
// Builds one shop row from an offer and rebuilds it whenever the table reuses the row. Both paths
// go through reset, which puts most of the row under one content node, starts listening for
// ownership checks and runs the first check itself. The buy button doesn't pay: it posts the offer
// as a notification, and the deal list that hears it handles payment. After a purchase the list
// posts the check, and a row whose item is now owned disables its button.
const char* rarityBackground(int rarity) {
    switch (rarity) {
        case 1: return "item-gold-bg.png";
        case 2: return "item-silver-bg.png";
        default: return "item-copper-bg.png";
    }
}
// The half-price badge's picture number by rarity.
int badgeNumber(int rarity) { return rarity == 1 ? 3 : rarity == 2 ? 1 : 2; }
}  // namespace

DailyDealCell* DailyDealCell::create(GizmekShopItem* offer) {
    auto* cell = new DailyDealCell();
    return engine::createWithInit(cell, cell->initWithOffer(offer));
}

// reset registers the observer before the row is on any stage, so a row destroyed without ever
// entering one is unregistered only here.
DailyDealCell::~DailyDealCell() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool DailyDealCell::initWithOffer(GizmekShopItem* offer) {
    if (!engine::Layer::init()) return false;
    reset(offer);
    return true;
}

void DailyDealCell::reset(GizmekShopItem* offer) {
    removeChildByTag(kContentTag);
    // The button lived under the content node just removed, so the raw pointer must not outlive
    // it. An empty row keeps it null, which makes onUnlock and onCheckItem return at once.
    buy_ = nullptr;
    offer_ = offer;
    engine::Node* content = engine::Node::create();
    // Positions inside the content count from this point of the row, so left of it is negative:
    // the button at (200, -30) stands at (800, 95) in the row.
    content->setPosition(kContentX, kContentY);
    addChild(content, 0, kContentTag);
    // The deal screen owns the back key.
    GameData::bExitBlock = true;
    auto* centre = engine::NotificationCenter::getInstance();
    // Comes before the early return, so an empty row hears nothing and a reused row isn't
    // registered twice.
    centre->removeAllObservers(this);
    ItemData* data = offer && offer->getItem() ? offer->getItem()->getItemData() : nullptr;
    if (!data) return;

    const int rarity = data->getRarity();
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(rarityBackground(rarity));
    // The fallback size keeps the picture's scale and place computable when the background frame
    // is missing.
    const engine::Size box = background ? background->getContentSize() : engine::Size(1150, 230);
    if (background) content->addChild(background);
    std::string frame;
    data->getItemFramename(frame);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
        // Fits the picture to the row's height: in a 230 high box, a picture 460 high is scaled by
        // 0.5.
        picture->setScale(box.height / picture->getContentSize().height);
        picture->setAnchorPoint(engine::Vec2(0, 0.5f));
        picture->setPosition(-box.width / 2, 0);
        content->addChild(picture);
    }
    // Dark enough that the white name reads on the pale gold and silver rows.
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(0, 0, 0, kNameBandOpacity), 895, 60);
    // Placed by its lower-left corner: 895 wide from -333, the band reaches 562, and its middle,
    // 114.5, is where the name is centred.
    band->setPosition(-333, 42);
    content->addChild(band);
    if (engine::Label* name = Global::createLabel(data->getLocalisedName(), 70)) {
        name->setPosition(114, 75);
        content->addChild(name);
    }
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png")) {
        icon->setRotation(15);
        icon->setScale(0.6f);
        icon->setPosition(kIconX, kPriceY);
        content->addChild(icon);
    }
    addPrice(content, offer->getPrice());
    if (offer->getPrice() < data->getShopPrice()) addListPrice(content, data->getShopPrice());

    engine::Sprite* blue = engine::Sprite::createWithSpriteFrameName("buttom_shop_blue.png");
    engine::Sprite* grey = engine::Sprite::createWithSpriteFrameName("buttom_shop_grey.png");
    // An empty node stands in for a missing blue picture, so the button still exists. The grey one
    // is the disabled look that onCheckItem switches to.
    buy_ = engine::MenuItemSprite::create(blue ? static_cast<engine::Node*>(blue) : engine::Node::create(), nullptr,
                                          grey, [this](engine::Ref* sender) { onUnlock(sender); });
    buy_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    buy_->setScale(0.6f);
    buy_->setPosition(kBuyX, kBuyY);
    engine::Menu* menu = engine::Menu::createWithItems({buy_});
    // With the menu at the content's origin, the button and its label, which isn't in the menu,
    // can use the same coordinates.
    menu->setPosition(0, 0);
    content->addChild(menu, 100, kMenuTag);
    if (engine::Label* label = Global::createLabel(StaticData::stringFromKey("shop_buy"), 60)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(kBuyX, kBuyY);
        content->addChild(label, 101, kBuyLabelTag);
    }

    if (offer->getPrice() < data->getShopPrice()) {
        if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("shop_price_discount.png")) {
            ribbon->setScale(0.6f);
            ribbon->setRotation(-90);
            ribbon->setAnchorPoint(engine::Vec2(0, 1));
            ribbon->setPosition(198, kDiscountLift + 12);
            addChild(ribbon, 1);
        }
        char badge[40];
        std::snprintf(badge, sizeof badge, "shop_price_050off_%02d.png", badgeNumber(rarity));
        // A free offer gets the ribbon but no badge; for rarity 1 the name is
        // "shop_price_050off_03.png".
        engine::Sprite* half = offer->getPrice() > 0 ? engine::Sprite::createWithSpriteFrameName(badge) : nullptr;
        if (half) {
            half->setScale(kBadgeScale);
            half->setPosition(185, kDiscountLift + 40);
            addChild(half, 1);
        }
    }
    centre->addObserver(this, &DailyDealCell::onCheckItem, Notifications::kItemCheck);
    // The item may be owned already, so the row checks once itself. The button and its label must
    // be in place by now.
    onCheckItem(nullptr);
}

void DailyDealCell::addPrice(engine::Node* content, int price) {
    if (price > 0) {
        char frame[40];
        // The frame's name carries ten times the price, padded to three digits: price 5 asks for
        // "shop_price_050.png", price 30 for "shop_price_300.png".
        std::snprintf(frame, sizeof frame, "shop_price_%03d.png", price * 10);
        if (engine::Sprite* digits = engine::Sprite::createWithSpriteFrameName(frame)) {
            // Beside the bean, not over it.
            digits->setScale(0.6f);
            digits->setAnchorPoint(engine::Vec2(0, 0.5f));
            digits->setPosition(kPriceX, kPriceY);
            content->addChild(digits);
        }
        return;
    }
    if (engine::Label* free = Global::createLabel(StaticData::stringFromKey("shop_free"), 60)) {
        free->setFontFillColor(engine::Color3B(230, 230, 230));
        free->enableStroke(engine::Color3B::black(), 2);
        free->enableShadow(engine::Size(3, -3), 1, 8);
        free->setAnchorPoint(engine::Vec2(0, 0.5f));
        free->setPosition(kPriceX, kPriceY);
        content->addChild(free);
    }
}

void DailyDealCell::addListPrice(engine::Node* content, int listPrice) {
    // What the offer costs on other days, struck through before today's price.
    engine::Label* was = Global::createLabel(std::to_string(listPrice), kListPriceSize);
    if (!was) return;
    was->setFontFillColor(engine::Color3B(120, 120, 120));
    // Anchored at its right end, so a longer number grows to the left, away from the bean.
    was->setAnchorPoint(engine::Vec2(1, 0.5f));
    was->setPosition(kListPriceRight, kPriceY);
    content->addChild(was, 1, kListPriceTag);
    const engine::Size size = was->getContentSize();
    engine::LayerColor* stroke = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), size.width + 10, 5);
    if (!stroke) return;
    // The stroke overshoots the number by 5 at both ends: a number 100 wide spans -305 to -205,
    // its stroke -310 to -200.
    stroke->setPosition(kListPriceRight - size.width - 5, kPriceY - 2);
    content->addChild(stroke, 2);
}

void DailyDealCell::onUnlock(engine::Ref*) {
    if (!offer_ || !buy_ || !buy_->isEnabled()) return;
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kItemUnlock, offer_.get());
}

// The argument is ignored: each listening row asks about its own item, whichever one was bought.
// This only ever disables; an enabled button comes back when reset builds a new one.
void DailyDealCell::onCheckItem(engine::Ref*) {
    if (!offer_ || !buy_ || !PlayerInfo::sharedPlayerInfo()->hasItem(offer_->getItem())) return;
    buy_->setEnabled(false);
    engine::Node* content = getChildByTag(kContentTag);
    if (auto* label = content ? dynamic_cast<engine::Label*>(content->getChildByTag(kBuyLabelTag)) : nullptr)
        label->setString(StaticData::stringFromKey("shop_itemowned"));
}

void DailyDealCell::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::Layer::onExit();
}

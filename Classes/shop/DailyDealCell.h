// One row of a deal list: the offer's rarity background, picture and name, its price (or
// "free"), the half-price badge of a discounted offer, and the buy button, which posts
// "item_unlock" with the offer. Every row greys its button out ("owned") as soon as its item is
// owned ("item_check"). An empty row (no offer) shows nothing. Leans on GizmekShopItem, ItemData,
// PlayerInfo and the "shop" sheet.
#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "shop/GizmekShopItem.h"

namespace engine {
class MenuItemSprite;
}

class DailyDealCell : public engine::Layer {
public:
    static constexpr int kContentTag = 1000;
    static constexpr int kMenuTag = 1001;
    static constexpr int kBuyLabelTag = 2000;
    static constexpr float kContentX = 600;
    static constexpr float kContentY = 125;
    static constexpr float kBuyX = 200;
    static constexpr float kBuyY = -30;
    // The bean and, right of it, the price; a discounted offer's list price struck through left of
    // the bean.
    static constexpr float kIconX = -150;
    static constexpr float kPriceX = -75;
    static constexpr float kPriceY = -25;
    static constexpr float kListPriceRight = -205;  // the list price's right end
    static constexpr float kListPriceSize = 70;
    static constexpr int kListPriceTag = 3000;
    static constexpr uint8_t kNameBandOpacity = 170;
    // The discount ribbon and badge stand inside the row instead of hanging off its bottom edge.
    static constexpr float kDiscountLift = 45;
    static constexpr float kBadgeScale = 0.8f;

    // `offer` none: the empty row.
    static DailyDealCell* create(GizmekShopItem* offer);
    const char* getClassName() const override { return "DailyDealCell"; }
    bool initWithOffer(GizmekShopItem* offer);
    void reset(GizmekShopItem* offer);

    void onUnlock(engine::Ref* sender);
    void onCheckItem(engine::Ref* sender);

    GizmekShopItem* getOffer() const { return offer_; }
    engine::MenuItemSprite* getBuyButton() const { return buy_; }

    void onExit() override;
    ~DailyDealCell() override;

protected:
    DailyDealCell() = default;

private:
    void addPrice(engine::Node* content, int price);
    void addListPrice(engine::Node* content, int listPrice);
    engine::RefPtr<GizmekShopItem> offer_;
    engine::MenuItemSprite* buy_ = nullptr;  // under the content node
};

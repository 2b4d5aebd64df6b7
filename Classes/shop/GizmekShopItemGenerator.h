// The day's shop stock. Six item kinds are drawn from the item table (two gold, two silver, two
// copper, all different) by a small generator seeded with the local day number, so every device
// in one time zone gets the same six on the same day; a seventh kind is offered at half price.
// Returning players also get the price server's overrides (discounts, free items), which take
// the half-price deal's place. The stock is made once per run at start-up and handed to a
// callback (the splash stores it as Global::promotionItems).
//
//   generator->generate(!isNewUser, this, &SplashMenu::getPromotionItemCallback);
//
// Leans on GameData (the item table), LuckyDraw, GizmekShopItem, OVCSHelper (the price list and
// its "OVCSHelper_getshopitems" notification) and engine::Clock (the local day).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "shop/GizmekShopItem.h"

class LuckyDraw;
namespace engine {
class Array;
}

class GizmekShopItemGenerator : public engine::Ref {
public:
    // Receives the stock: an array of GizmekShopItem.
    using Callback = void (engine::Ref::*)(engine::Array* stock);

    // Six drawn kinds, then the deal or the server offers.
    static constexpr size_t kDrawnOffers = 6;
    // Bounds the deal's redraws (see fillItems2).
    static constexpr int kMaxDealDraws = 64;

    ZV_CREATE_FUNC(GizmekShopItemGenerator)
    bool init();
    ~GizmekShopItemGenerator() override;

    // Builds a new stock and calls `callback` on `target` (held until then) with it: at once, or
    // when the price server has answered when `askServer` is set. With `fill` the six drawn
    // kinds and the deal are added; without, the stock holds the server offers alone.
    void generate(bool askServer, engine::Ref* target, Callback callback, bool fill = true);
    template <class T> void generate(bool askServer, T* target, void (T::*callback)(engine::Array*), bool fill = true) {
        generate(askServer, static_cast<engine::Ref*>(target), static_cast<Callback>(callback), fill);
    }

    // Adds the six drawn kinds in front of what the stock holds, then the half-price deal when
    // the stock holds nothing else.
    void fillItems2();
    // The next kind of `pool`, as a new item; none for an empty pool.
    PlayerItem* drawItem(LuckyDraw* pool);
    // Observer of "OVCSHelper_getshopitems".
    void getItemInfoCallback(engine::Ref* response);

    // The local day number of `epochSeconds` (days since 1 January 1970 in local time), in 24 bits.
    static uint32_t daySeed(int64_t epochSeconds);
    uint32_t getSeed() const { return seed_; }
    // The stock being built.
    const engine::Vector<GizmekShopItem*>& getItems() const { return items_; }

private:
    GizmekShopItemGenerator() = default;
    // Appends an offer for every "item_<id>" entry whose price differs from the list price.
    void addServerOffers(engine::Array* shopItems);
    void addDeal();
    void finish();

    uint32_t seed_ = 1;
    engine::Vector<GizmekShopItem*> items_;
    engine::RefPtr<engine::Ref> target_;
    Callback callback_ = nullptr;
    bool fill_ = true;
};

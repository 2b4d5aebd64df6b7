// One offer of the shop: an item kind (as a PlayerItem made for it), its price in cocoa (0 is
// free) and whether the price came from the publisher's price server. The day's stock is an
// array of these (Global::promotionItems). Leans on PlayerItem.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "profile/PlayerItem.h"

class GizmekShopItem : public engine::Ref {
public:
    // None when `item` is none.
    static GizmekShopItem* create(PlayerItem* item, int price, bool serverOffer);

    PlayerItem* getItem() const { return item_; }
    int getPrice() const { return price_; }
    bool isServerOffer() const { return serverOffer_; }

private:
    GizmekShopItem() = default;
    engine::RefPtr<PlayerItem> item_;
    int price_ = 0;
    bool serverOffer_ = false;
};

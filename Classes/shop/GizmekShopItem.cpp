// GizmekShopItem: one offer of the shop.
#include "shop/GizmekShopItem.h"

// Refuses a null item, otherwise returns an autoreleased offer, which a caller must retain to
// keep, for example in a RefPtr.
GizmekShopItem* GizmekShopItem::create(PlayerItem* item, int price, bool serverOffer) {
    if (!item) return nullptr;
    auto* offer = new GizmekShopItem();
    offer->item_ = item;
    offer->price_ = price;
    offer->serverOffer_ = serverOffer;
    offer->autorelease();
    return offer;
}

// The price server's client: asks once for the publisher's price overrides of the shop
// ("items": price in tenths of cocoa and "item_<id>"), keeps the last list, and posts
// "OVCSHelper_getshopitems" with an OVCSResponse (code 0 and the array of ShopItem, or code 2).
// An answer without an "items" list counts as failed; entries that are not objects or whose
// price is not a whole number are left out.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

namespace engine {
class Array;
class HttpClient;
class HttpResponse;
}  // namespace engine

class ShopItem : public engine::Ref {
public:
    static ShopItem* create(int price, const std::string& itemId);
    int getPrice() const { return price_; }
    const std::string& getItemId() const { return itemId_; }

private:
    ShopItem() = default;
    int price_ = 0;
    std::string itemId_;
};

class OVCSHelper : public engine::Ref {
public:
    static OVCSHelper* sharedHelper();
    static void purgeSharedHelper();

    void getShopItems();
    engine::Array* getItems() const { return items_; }
    void setItems(engine::Array* items);

    void onShopItems(engine::HttpClient*, engine::HttpResponse* response);

private:
    OVCSHelper() = default;
    engine::RefPtr<engine::Array> items_;
};

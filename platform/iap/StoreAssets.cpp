// The store's item records.
#include "platform/iap/StoreAssets.h"

namespace platform::iap {

// Builds the store's records through static create functions, which each allocate with new, hand
// the object's release to autorelease and return a raw pointer. A caller that keeps a record must
// therefore take its own reference. Packs and non-consumables are also given the MarketItem they
// sell through, so that one is created first.
MarketItem* MarketItem::create(const std::string& productId, double price) {
    auto* item = new MarketItem(productId, price);
    item->autorelease();
    return item;
}

VirtualCurrency* VirtualCurrency::create(const std::string& name, const std::string& description,
                                         const std::string& itemId) {
    auto* currency = new VirtualCurrency(name, description, itemId);
    currency->autorelease();
    return currency;
}

// The first three texts are moved into the base, so their parameters must not be read afterwards.
// The pack names its currency only by item id, and nothing here checks that such a currency or a
// positive amount was given.
VirtualCurrencyPack::VirtualCurrencyPack(std::string name, std::string description, std::string itemId, int amount,
                                         std::string currencyItemId, MarketItem* marketItem)
    : VirtualItem(std::move(name), std::move(description), std::move(itemId)),
      amount_(amount),
      currencyItemId_(std::move(currencyItemId)),
      marketItem_(marketItem) {}

VirtualCurrencyPack::~VirtualCurrencyPack() = default;

VirtualCurrencyPack* VirtualCurrencyPack::create(const std::string& name, const std::string& description,
                                                 const std::string& itemId, int amount,
                                                 const std::string& currencyItemId, MarketItem* marketItem) {
    auto* pack = new VirtualCurrencyPack(name, description, itemId, amount, currencyItemId, marketItem);
    // No null check is needed before this, since plain new throws on failure.
    pack->autorelease();
    return pack;
}

NonConsumableItem::NonConsumableItem(std::string name, std::string description, std::string itemId,
                                     MarketItem* marketItem)
    : VirtualItem(std::move(name), std::move(description), std::move(itemId)), marketItem_(marketItem) {}

NonConsumableItem::~NonConsumableItem() = default;

// Unlike a pack, it takes no amount or currency id.
NonConsumableItem* NonConsumableItem::create(const std::string& name, const std::string& description,
                                             const std::string& itemId, MarketItem* marketItem) {
    auto* item = new NonConsumableItem(name, description, itemId, marketItem);
    item->autorelease();
    return item;
}

}  // namespace platform::iap

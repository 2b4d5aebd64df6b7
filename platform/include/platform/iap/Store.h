// The in-app purchase framework's stand-in: the store service a game starts with its assets,
// buys and gives items through, and reads balances from. Each currency's balance, and whether a
// non-consumable item is owned, is kept in the settings store ("iap_balance_<item id>", flushed
// on every change) and every change is announced to the registered event handlers ("currency
// balance changed", "good balance changed").
//
// Starting it takes two parameter sets: the common parameters ("customSecret", the framework's
// secret for what it keeps on the device) and the store's ("androidPublicKey", the market
// listing's key for checking purchases). Both come from the build settings; neither is ever
// logged. Main thread only. Leans on Market, StoreEvents, engine::UserDefault and engine::log.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {
class Dictionary;
}

namespace platform::iap {

class Market;
class StoreAssets;
class VirtualItem;

class Store {
public:
    static Store* getInstance();

    // The market purchases go to (the desktop's confirming market, a test's scripted one).
    void setMarket(std::shared_ptr<Market> market);
    Market* getMarket() const { return market_.get(); }

    // Keeps "customSecret"; false (logged, without the value) when it's missing or empty.
    bool setCommonParams(const engine::Dictionary* params);
    // Takes the assets (retained) and the store parameters. False when the assets are none,
    // "androidPublicKey" is missing, or a pack names a currency the assets don't declare.
    // Balances already in the settings store are kept.
    bool initialize(StoreAssets* assets, const engine::Dictionary* storeParams);
    bool isInitialized() const { return assets_ != nullptr; }

    // Asks the market for the price texts of every pack, then announces "market items refreshed".
    // Packs the market doesn't sell keep an empty price text.
    void refreshMarketItemsDetails();

    // The currency or pack with that item id, or none.
    VirtualItem* getItemByItemId(const std::string& itemId) const;
    // Buys a pack or a non-consumable item through the market; when the market reports the
    // payment a pack's amount is added to its currency and a non-consumable becomes owned. False
    // (nothing happens) for an unknown item, one without a market side, a non-consumable already
    // owned, while another purchase is under way, or before initialize.
    bool buyItem(const std::string& itemId);
    // Adds `amount` of a currency, or `amount` times a pack's content, or owns a non-consumable,
    // without payment. False for an unknown item, an amount of 0 or less, or a balance that
    // would overflow.
    bool giveItem(const std::string& itemId, int amount);
    // The balance of a currency (a pack: of its currency), 1 for an owned non-consumable; 0 for
    // an unknown item.
    int getItemBalance(const std::string& itemId) const;
    bool isPurchaseInProgress() const { return purchasing_; }

    // Forgets the assets, parameters and market (tests; the balances stay in the settings store).
    void reset();

private:
    Store() = default;
    bool addToCurrency(const std::string& currencyId, int amount);
    // What a paid purchase gives: a pack's amount, or a non-consumable owned.
    bool deliver(VirtualItem* item);
    bool own(VirtualItem* item);

    StoreAssets* assets_ = nullptr;
    std::shared_ptr<Market> market_;
    std::string customSecret_;
    std::string publicKey_;
    bool purchasing_ = false;
    // Bumped by reset, so an answer of a market from before is ignored.
    int generation_ = 0;
};

}  // namespace platform::iap

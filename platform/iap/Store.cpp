// The purchase framework's store service.
#include "platform/iap/Store.h"

#include <climits>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/UserDefault.h"
#include "platform/iap/Market.h"
#include "platform/iap/StoreAssets.h"
#include "platform/iap/StoreEvents.h"

namespace platform::iap {
namespace {

// Sells and grants the items of a StoreAssets catalogue and keeps their balances in UserDefault,
// one integer per currency or owned item. initialize() checks and holds the catalogue; buyItem()
// then asks the market, whose answer leads through deliver() to addToCurrency() or own(), while
// giveItem() reaches the same two without a purchase. Progress and results are reported to the
// handlers of the event dispatcher. One purchase runs at a time, guarded by purchasing_, and
// generation_ tells a late market answer that the store was reset.
std::string balanceKey(const std::string& currencyId) { return "iap_balance_" + currencyId; }

// A null list or an unknown id gives null. Objects of another type are passed over, and the first
// match wins if an id appears twice.
template <class T> T* findIn(engine::Array* items, const std::string& itemId) {
    if (!items) return nullptr;
    for (engine::Ref* object : items->items()) {
        auto* item = dynamic_cast<T*>(object);
        if (item && item->getItemId() == itemId) return item;
    }
    return nullptr;
}

// A missing dictionary, a missing key and an empty text all read as empty, which the callers treat
// as not given.
std::string textParam(const engine::Dictionary* params, const char* key) {
    if (!params) return {};
    const engine::String* value = params->stringForKey(key);
    return value ? value->getString() : std::string();
}

StoreEventDispatcher& events() { return *StoreEventDispatcher::getInstance(); }

}  // namespace

Store* Store::getInstance() {
    static Store store;
    return &store;
}

// Set the market before initialize(), which asks it once whether billing is supported and
// announces the answer.
void Store::setMarket(std::shared_ptr<Market> market) { market_ = std::move(market); }

bool Store::setCommonParams(const engine::Dictionary* params) {
    customSecret_ = textParam(params, "customSecret");
    if (customSecret_.empty()) {
        engine::log("store: the common parameters have no customSecret");
        return false;
    }
    return true;
}

// Everything is checked before anything is stored, so a failed call keeps the earlier assets and
// key and sends no events. A missing market, or one without billing, is not a failure: the
// handlers are told and the result is still true.
bool Store::initialize(StoreAssets* assets, const engine::Dictionary* storeParams) {
    if (!assets) {
        engine::log("store: no assets to start with");
        return false;
    }
    const std::string publicKey = textParam(storeParams, "androidPublicKey");
    if (publicKey.empty()) {
        engine::log("store: the store parameters have no androidPublicKey");
        return false;
    }
    if (engine::Array* packs = assets->getCurrencyPacks()) {
        for (engine::Ref* object : packs->items()) {
            auto* pack = dynamic_cast<VirtualCurrencyPack*>(object);
            // Caught at the start because deliver() can't credit an undeclared currency, and by
            // then the player would have paid.
            if (pack && !findIn<VirtualCurrency>(assets->getCurrencies(), pack->getCurrencyItemId())) {
                engine::log("store: pack %s gives an undeclared currency %s", pack->getItemId().c_str(),
                            pack->getCurrencyItemId().c_str());
                return false;
            }
        }
    }
    engine::assignRetained(assets_, assets);
    publicKey_ = publicKey;
    events().dispatch([](StoreEventHandler& h) { h.onStoreServiceStarted(); });
    if (market_ && market_->isBillingSupported()) {
        events().dispatch([](StoreEventHandler& h) { h.onBillingSupported(); });
    } else {
        events().dispatch([](StoreEventHandler& h) { h.onBillingNotSupported(); });
    }
    return true;
}

void Store::refreshMarketItemsDetails() {
    if (!assets_ || !market_) {
        engine::log("store: no market to refresh prices from");
        return;
    }
    if (engine::Array* packs = assets_->getCurrencyPacks()) {
        for (engine::Ref* object : packs->items()) {
            auto* pack = dynamic_cast<VirtualCurrencyPack*>(object);
            if (pack && pack->getMarketItem())
                pack->getMarketItem()->setMarketPriceAndCurrency(market_->priceText(*pack->getMarketItem()));
        }
    }
    events().dispatch([](StoreEventHandler& h) { h.onMarketItemsRefreshed(); });
}

// Currencies are searched first, then packs, then non-consumables, so an id used in two lists
// resolves to the earlier one. The pointer belongs to the assets; a caller that keeps it must hold
// its own reference.
VirtualItem* Store::getItemByItemId(const std::string& itemId) const {
    if (!assets_) return nullptr;
    if (auto* currency = findIn<VirtualCurrency>(assets_->getCurrencies(), itemId)) return currency;
    if (auto* pack = findIn<VirtualCurrencyPack>(assets_->getCurrencyPacks(), itemId)) return pack;
    return findIn<NonConsumableItem>(assets_->getNonConsumableItems(), itemId);
}

// True means that the purchase has started, not that it succeeded; the outcome comes through the
// events. Each refusal before that point returns false without an event.
bool Store::buyItem(const std::string& itemId) {
    VirtualItem* pack = getItemByItemId(itemId);
    if (!pack || !pack->getMarketItem()) {
        engine::log("store: %s can't be bought", itemId.c_str());
        return false;
    }
    if (dynamic_cast<NonConsumableItem*>(pack) && getItemBalance(itemId) > 0) {
        engine::log("store: %s is owned already", itemId.c_str());
        return false;
    }
    if (!market_) {
        engine::log("store: no market to buy %s from", itemId.c_str());
        return false;
    }
    if (purchasing_) {
        engine::log("store: a purchase is already under way; %s is not bought", itemId.c_str());
        return false;
    }
    // Set before the events, so a handler that calls buyItem() again is turned away.
    purchasing_ = true;
    events().dispatch([pack](StoreEventHandler& h) { h.onItemPurchaseStarted(pack); });
    events().dispatch([pack](StoreEventHandler& h) { h.onMarketPurchaseStarted(pack); });
    const int generation = generation_;
    market_->purchase(
        *pack->getMarketItem(),
        // The pack is held until the market answers.
        [this, held = engine::RefPtr<VirtualItem>(pack), generation](PurchaseOutcome outcome,
                                                                     const std::string& orderId) {
            VirtualItem* bought = held;
            // reset() raises generation_, so a purchase begun at 4 that is answered at 5 stops
            // here. It delivers nothing and leaves purchasing_ alone, which may by then belong to
            // a newer purchase.
            if (generation != generation_) return;
            // Cleared before the events, so a handler may start the next purchase.
            purchasing_ = false;
            switch (outcome) {
                case PurchaseOutcome::Purchased:
                    events().dispatch(
                        [bought, &orderId](StoreEventHandler& h) { h.onMarketPurchase(bought, orderId); });
                    // Delivery sits between the two events: at onMarketPurchase the balance is
                    // still the old one, at onItemPurchased it includes the purchase.
                    if (deliver(bought)) {
                        events().dispatch([bought](StoreEventHandler& h) { h.onItemPurchased(bought); });
                    } else {
                        events().dispatch([](StoreEventHandler& h) {
                            h.onUnexpectedErrorInStore("the purchased amount could not be added");
                        });
                    }
                    break;
                case PurchaseOutcome::Cancelled:
                    events().dispatch([bought](StoreEventHandler& h) { h.onMarketPurchaseCancelled(bought); });
                    break;
                case PurchaseOutcome::Failed:
                    events().dispatch(
                        [](StoreEventHandler& h) { h.onUnexpectedErrorInStore("the market purchase failed"); });
                    break;
            }
        });
    return true;
}

// A pack credits its currency and a non-consumable becomes owned. Anything else, a bare currency
// included, returns false, which the purchase callback reports as an unexpected error.
bool Store::deliver(VirtualItem* item) {
    if (auto* pack = dynamic_cast<VirtualCurrencyPack*>(item))
        return addToCurrency(pack->getCurrencyItemId(), pack->getCurrencyAmount());
    if (dynamic_cast<NonConsumableItem*>(item)) return own(item);
    return false;
}

// Ownership is a balance of 1 that is set, not added, so granting an item twice still leaves 1. A
// failed save is logged and the result is still true.
bool Store::own(VirtualItem* item) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(balanceKey(item->getItemId()), 1);
    if (!settings->flush()) engine::log("store: owning %s could not be saved", item->getItemId().c_str());
    engine::RefPtr<VirtualItem> held(item);  // a handler may drop the last other reference
    events().dispatch([item](StoreEventHandler& h) { h.onGoodBalanceChanged(item, 1, 1); });
    return true;
}

bool Store::giveItem(const std::string& itemId, int amount) {
    if (amount <= 0) {
        engine::log("store: nothing to give of %s (%d)", itemId.c_str(), amount);
        return false;
    }
    VirtualItem* item = getItemByItemId(itemId);
    if (auto* currency = dynamic_cast<VirtualCurrency*>(item)) return addToCurrency(currency->getItemId(), amount);
    if (auto* pack = dynamic_cast<VirtualCurrencyPack*>(item)) {
        // Dividing first avoids overflow in the product below. For a pack of 500 the limit is
        // 2147483647 / 500 = 4294967, so 3 packs give 1500 and 4294968 packs are refused.
        if (pack->getCurrencyAmount() > 0 && amount > INT_MAX / pack->getCurrencyAmount()) return false;
        return addToCurrency(pack->getCurrencyItemId(), pack->getCurrencyAmount() * amount);
    }
    // The amount is ignored here, since an item is either owned or not. An unknown id is null,
    // fails all three casts and reaches the log line.
    if (auto* owned = dynamic_cast<NonConsumableItem*>(item)) return own(owned);
    engine::log("store: no item %s to give", itemId.c_str());
    return false;
}

// A pack has no balance of its own and reports that of its currency: with 120 coins saved, a pack
// of 500 coins returns 120. An unknown id returns 0.
int Store::getItemBalance(const std::string& itemId) const {
    VirtualItem* item = getItemByItemId(itemId);
    std::string currencyId;
    if (dynamic_cast<VirtualCurrency*>(item)) currencyId = itemId;
    if (auto* pack = dynamic_cast<VirtualCurrencyPack*>(item)) currencyId = pack->getCurrencyItemId();
    if (dynamic_cast<NonConsumableItem*>(item)) currencyId = itemId;  // 0 or 1: owned or not
    if (currencyId.empty()) return 0;
    return engine::UserDefault::getInstance()->getIntegerForKey(balanceKey(currencyId), 0);
}

bool Store::addToCurrency(const std::string& currencyId, int amount) {
    auto* currency = findIn<VirtualCurrency>(assets_ ? assets_->getCurrencies() : nullptr, currencyId);
    if (!currency) return false;
    auto* settings = engine::UserDefault::getInstance();
    const int balance = settings->getIntegerForKey(balanceKey(currencyId), 0);
    // Compared by subtraction because the sum itself could overflow. Adding 100 is allowed up to a
    // balance of 2147483547 and refused from 2147483548 on.
    if (amount > 0 && balance > INT_MAX - amount) {
        engine::log("store: %s balance would overflow; nothing added", currencyId.c_str());
        return false;
    }
    const int updated = balance + amount;
    settings->setIntegerForKey(balanceKey(currencyId), updated);
    // The handlers hear of the new balance before it is written, so what they keep of it (the
    // game's own cocoa) goes to disk in the same write: a kill never leaves one without the other.
    engine::RefPtr<VirtualCurrency> held(currency);  // a handler may drop the last other reference
    events().dispatch(
        [currency, updated, amount](StoreEventHandler& h) { h.onCurrencyBalanceChanged(currency, updated, amount); });
    // A failed save doesn't undo anything: the handlers have already been told of the new balance,
    // so the result stays true.
    if (!settings->flush()) engine::log("store: the %s balance could not be saved", currencyId.c_str());
    return true;
}

// Saved balances are not touched. Raising generation_ matters as much as clearing purchasing_:
// without it, the answer to a purchase still under way would be delivered after the reset.
void Store::reset() {
    engine::assignRetained<StoreAssets>(assets_, nullptr);
    market_.reset();
    customSecret_.clear();
    publicKey_.clear();
    purchasing_ = false;
    ++generation_;
}

}  // namespace platform::iap

// The purchase framework's events and their dispatcher. A game registers handlers; the store
// calls every registered handler, in registration order, on the main thread. Every event has
// an empty default, so a handler overrides only what it cares about.
// Leans on StoreAssets.
#pragma once

#include <string>
#include <vector>

namespace platform::iap {

class MarketItem;
class VirtualCurrency;
class VirtualItem;

class StoreEventHandler {
public:
    virtual ~StoreEventHandler() = default;

    virtual void onBillingSupported() {}
    virtual void onBillingNotSupported() {}
    // A currency's balance changed to `balance` by `amountAdded`.
    virtual void onCurrencyBalanceChanged(VirtualCurrency* currency, int balance, int amountAdded) {}
    virtual void onGoodBalanceChanged(VirtualItem* good, int balance, int amountAdded) {}
    virtual void onItemPurchaseStarted(VirtualItem* item) {}
    virtual void onItemPurchased(VirtualItem* item) {}
    virtual void onMarketPurchaseStarted(VirtualItem* item) {}
    virtual void onMarketPurchase(VirtualItem* item, const std::string& orderId) {}
    virtual void onMarketPurchaseCancelled(VirtualItem* item) {}
    virtual void onMarketPurchaseVerification(VirtualItem* item) {}
    virtual void onMarketRefund(VirtualItem* item) {}
    virtual void onRestoreTransactionsStarted() {}
    virtual void onRestoreTransactionsFinished(bool success) {}
    virtual void onMarketItemsRefreshed() {}
    virtual void onUnexpectedErrorInStore(const std::string& message) {}
    virtual void onStoreServiceStarted() {}
    virtual void onStoreServiceStopped() {}
};

class StoreEventDispatcher {
public:
    static StoreEventDispatcher* getInstance();

    // The handler is not owned; it must be removed before it is destroyed. Adding it twice
    // registers it once.
    void addEventHandler(StoreEventHandler* handler);
    void removeEventHandler(StoreEventHandler* handler);
    void removeAllEventHandlers() { handlers_.clear(); }

    // Calls `event` on every handler registered when the event starts that is still registered
    // when its turn comes.
    template <class Event> void dispatch(Event event) {
        const std::vector<StoreEventHandler*> snapshot = handlers_;
        for (StoreEventHandler* handler : snapshot)
            if (isRegistered(handler)) event(*handler);
    }

private:
    bool isRegistered(StoreEventHandler* handler) const;
    std::vector<StoreEventHandler*> handlers_;
};

}  // namespace platform::iap

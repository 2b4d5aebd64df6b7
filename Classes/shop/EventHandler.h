// The game's handler of the purchase framework's events: a change of the cocoa currency is
// mirrored into the player's profile and announced as "onCurrencyBalanceChanged" (the player
// bar redraws); every other event is only logged. Leans on platform/iap, PlayerInfo and
// engine::NotificationCenter.
#pragma once

#include "platform/iap/StoreEvents.h"

class EventHandler : public platform::iap::StoreEventHandler {
public:
    void onBillingSupported() override;
    void onBillingNotSupported() override;
    // Adds `amountAdded` to the profile's cocoa (which saves), then posts
    // "onCurrencyBalanceChanged" with an integer of the framework's new `balance`.
    void onCurrencyBalanceChanged(platform::iap::VirtualCurrency* currency, int balance, int amountAdded) override;
    void onGoodBalanceChanged(platform::iap::VirtualItem* good, int balance, int amountAdded) override;
    void onItemPurchaseStarted(platform::iap::VirtualItem* item) override;
    void onItemPurchased(platform::iap::VirtualItem* item) override;
    void onMarketPurchaseStarted(platform::iap::VirtualItem* item) override;
    void onMarketPurchase(platform::iap::VirtualItem* item, const std::string& orderId) override;
    void onMarketPurchaseCancelled(platform::iap::VirtualItem* item) override;
    void onMarketPurchaseVerification(platform::iap::VirtualItem* item) override;
    void onMarketRefund(platform::iap::VirtualItem* item) override;
    void onRestoreTransactionsStarted() override;
    void onRestoreTransactionsFinished(bool success) override;
    void onMarketItemsRefreshed() override;
    void onUnexpectedErrorInStore(const std::string& message) override;
    void onStoreServiceStarted() override;
    void onStoreServiceStopped() override;
};

// The store events of the game.
#include "shop/EventHandler.h"

#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "platform/iap/StoreAssets.h"
#include "profile/PlayerInfo.h"

namespace {
// Turns the purchase framework's callbacks into log lines; the currency callback is the one that
// also changes game state. Its path runs from the framework through the player's profile to
// whoever observes the balance notification. The handlers hold no state of their own, so nothing
// here links the start of a purchase to its end. Items are named in the log through idOf, which
// accepts null and prints "(none)" for it.
const char* idOf(const platform::iap::VirtualItem* item) { return item ? item->getItemId().c_str() : "(none)"; }
}  // namespace

void EventHandler::onBillingSupported() { engine::log("store event: billing supported"); }
void EventHandler::onBillingNotSupported() { engine::log("store event: billing not supported"); }

void EventHandler::onCurrencyBalanceChanged(platform::iap::VirtualCurrency* currency, int balance, int amountAdded) {
    engine::log("store event: %s balance %d (%+d)", idOf(currency), balance, amountAdded);
    // The change is added, not the balance copied, so cocoa gained elsewhere, such as
    // FacebookLayer's reward, survives: a profile of 5 told of balance 10 (+10) ends at 15. It
    // comes before the post so that an observer reading the profile finds the new total.
    PlayerInfo::sharedPlayerInfo()->addCocoa(amountAdded);
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(balance));
}

void EventHandler::onGoodBalanceChanged(platform::iap::VirtualItem* good, int balance, int amountAdded) {
    engine::log("store event: good %s balance %d (%+d)", idOf(good), balance, amountAdded);
}

void EventHandler::onItemPurchaseStarted(platform::iap::VirtualItem* item) {
    engine::log("store event: purchase of %s started", idOf(item));
}

void EventHandler::onItemPurchased(platform::iap::VirtualItem* item) {
    engine::log("store event: %s purchased", idOf(item));
}

void EventHandler::onMarketPurchaseStarted(platform::iap::VirtualItem* item) {
    engine::log("store event: market purchase of %s started", idOf(item));
}

// Credits nothing: this class adds cocoa only in onCurrencyBalanceChanged, and adding it here too
// would count a pack twice whenever the framework also reports its balance change.
void EventHandler::onMarketPurchase(platform::iap::VirtualItem* item, const std::string& orderId) {
    engine::log("store event: market purchase of %s done (%s)", idOf(item), orderId.c_str());
}

void EventHandler::onMarketPurchaseCancelled(platform::iap::VirtualItem* item) {
    engine::log("store event: market purchase of %s cancelled", idOf(item));
}

void EventHandler::onMarketPurchaseVerification(platform::iap::VirtualItem* item) {
    engine::log("store event: verifying the purchase of %s", idOf(item));
}

void EventHandler::onMarketRefund(platform::iap::VirtualItem* item) {
    engine::log("store event: %s refunded", idOf(item));
}

void EventHandler::onRestoreTransactionsStarted() { engine::log("store event: restoring transactions"); }

void EventHandler::onRestoreTransactionsFinished(bool success) {
    engine::log("store event: transactions restored (%s)", success ? "ok" : "failed");
}

void EventHandler::onMarketItemsRefreshed() { engine::log("store event: market items refreshed"); }

void EventHandler::onUnexpectedErrorInStore(const std::string& message) {
    engine::log("store event: unexpected error: %s", message.c_str());
}

void EventHandler::onStoreServiceStarted() { engine::log("store event: service started"); }
void EventHandler::onStoreServiceStopped() { engine::log("store event: service stopped"); }

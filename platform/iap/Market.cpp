// The market stand-ins.
#include "platform/iap/Market.h"

#include <algorithm>
#include <cstdio>

#include "platform/iap/StoreAssets.h"

namespace platform::iap {

// Two markets that settle a purchase without a real shop: one puts a yes/no question through ask_,
// the other replies with a preset outcome_. Both report through the Done callback, either inside
// purchase() or later. Both show prices in the same dollar format, so 4.99 reads US$4.99.
std::string dollarPriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "US$%.2f", price);
    return text;
}

void ConfirmingMarket::purchase(const MarketItem& item, Done done) {
    const std::string question = "Buy " + item.getProductId() + " for " + dollarPriceText(item.getPrice()) + "?";
    // The number is taken before the question is put, so a declined or failed purchase uses one up
    // too.
    const std::string orderId = "desktop-order-" + std::to_string(nextOrder_++);
    if (!ask_) {
        done(PurchaseOutcome::Failed, "");
        return;
    }
    ask_(question, [done, orderId](bool yes) {
        if (yes) {
            done(PurchaseOutcome::Purchased, orderId);
        } else {
            done(PurchaseOutcome::Cancelled, "");
        }
    });
}

std::string ConfirmingMarket::priceText(const MarketItem& item) { return dollarPriceText(item.getPrice()); }

void ScriptedMarket::purchase(const MarketItem& item, Done done) {
    purchases_.push_back(item.getProductId());
    if (deferred_) {
        pending_.push_back(std::move(done));
        return;
    }
    done(outcome_, outcome_ == PurchaseOutcome::Purchased ? "scripted-order-" + std::to_string(nextOrder_++) : "");
}

void ScriptedMarket::finishPending() {
    // Swapping the list out first lets a callback start another deferred purchase: it waits in
    // pending_ for the next call instead of growing the vector being looped over.
    std::vector<Done> pending;
    pending.swap(pending_);
    for (Done& done : pending)
        done(outcome_, outcome_ == PurchaseOutcome::Purchased ? "scripted-order-" + std::to_string(nextOrder_++) : "");
}

std::string ScriptedMarket::priceText(const MarketItem& item) {
    if (std::find(unknown_.begin(), unknown_.end(), item.getProductId()) != unknown_.end()) return "";
    return dollarPriceText(item.getPrice());
}

}  // namespace platform::iap

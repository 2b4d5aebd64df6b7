// The platform market behind the purchase framework: it takes the payment for a product and
// knows the localised price texts. The desktop has no real market, so two stand-ins exist: one
// that asks the player to confirm each purchase (the desktop's confirmation overlay), and one
// whose answers are scripted (tests, unattended runs).
// Leans on StoreAssets (MarketItem).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::iap {

class MarketItem;

enum class PurchaseOutcome { Purchased, Cancelled, Failed };

class Market {
public:
    using Done = std::function<void(PurchaseOutcome outcome, const std::string& orderId)>;
    virtual ~Market() = default;
    // Takes the payment for `item`; calls `done` exactly once, now or later on the main thread.
    virtual void purchase(const MarketItem& item, Done done) = 0;
    // The localised price with its currency, "" when the market doesn't sell the product.
    virtual std::string priceText(const MarketItem& item) = 0;
    virtual bool isBillingSupported() const { return true; }
};

// US-dollar price texts ("US$0.99") from the declared prices.
std::string dollarPriceText(double price);

// Asks `ask(question, answer)` before each purchase; a yes buys, a no cancels.
class ConfirmingMarket : public Market {
public:
    using Ask = std::function<void(const std::string& question, std::function<void(bool yes)> answer)>;
    explicit ConfirmingMarket(Ask ask) : ask_(std::move(ask)) {}
    void purchase(const MarketItem& item, Done done) override;
    std::string priceText(const MarketItem& item) override;

private:
    Ask ask_;
    int nextOrder_ = 1;
};

// Answers every purchase at once with the scripted outcome (Purchased unless told otherwise)
// and keeps the product ids asked for.
class ScriptedMarket : public Market {
public:
    void setOutcome(PurchaseOutcome outcome) { outcome_ = outcome; }
    // When set, `purchase` keeps the answer until `finishPending` (a market that is slow to reply).
    void setDeferred(bool deferred) { deferred_ = deferred; }
    void finishPending();
    // Products this market doesn't sell: no price text.
    void setUnknown(const std::string& productId) { unknown_.push_back(productId); }
    void setBillingSupported(bool supported) { billing_ = supported; }

    void purchase(const MarketItem& item, Done done) override;
    std::string priceText(const MarketItem& item) override;
    bool isBillingSupported() const override { return billing_; }
    const std::vector<std::string>& purchases() const { return purchases_; }

private:
    PurchaseOutcome outcome_ = PurchaseOutcome::Purchased;
    bool deferred_ = false;
    bool billing_ = true;
    std::vector<Done> pending_;
    std::vector<std::string> unknown_;
    std::vector<std::string> purchases_;
    int nextOrder_ = 1;
};

}  // namespace platform::iap

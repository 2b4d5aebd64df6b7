// What a game declares to the in-app purchase framework: virtual currencies, the packs of a
// currency bought through the platform market, non-consumable items bought once and kept, and
// (unused by this game, so only their slots) goods and categories. The market side of an item
// is its product id, its price in US dollars and, once the market has been asked, the market's
// localised price text.
// Leans on engine::Ref and engine::Array.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Array;
}

namespace platform::iap {

// The market's record of one product.
class MarketItem : public engine::Ref {
public:
    static MarketItem* create(const std::string& productId, double price);
    const std::string& getProductId() const { return productId_; }
    // US dollars, as declared.
    double getPrice() const { return price_; }
    // The market's localised price with its currency ("US$0.99"); "" until the market told it.
    const std::string& getMarketPriceAndCurrency() const { return marketPrice_; }
    void setMarketPriceAndCurrency(const std::string& text) { marketPrice_ = text; }

private:
    MarketItem(std::string productId, double price) : productId_(std::move(productId)), price_(price) {}
    std::string productId_;
    double price_;
    std::string marketPrice_;
};

// Anything the store knows by an item id.
class VirtualItem : public engine::Ref {
public:
    const std::string& getName() const { return name_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getItemId() const { return itemId_; }
    // The market side, or none for items that aren't bought through the market.
    virtual MarketItem* getMarketItem() const { return nullptr; }

protected:
    VirtualItem(std::string name, std::string description, std::string itemId)
        : name_(std::move(name)), description_(std::move(description)), itemId_(std::move(itemId)) {}

private:
    std::string name_;
    std::string description_;
    std::string itemId_;
};

class VirtualCurrency : public VirtualItem {
public:
    static VirtualCurrency* create(const std::string& name, const std::string& description, const std::string& itemId);

private:
    using VirtualItem::VirtualItem;
};

// `amount` of the currency `currencyItemId`, bought through the market as `marketItem`.
class VirtualCurrencyPack : public VirtualItem {
public:
    static VirtualCurrencyPack* create(const std::string& name, const std::string& description,
                                       const std::string& itemId, int amount, const std::string& currencyItemId,
                                       MarketItem* marketItem);
    ~VirtualCurrencyPack() override;
    int getCurrencyAmount() const { return amount_; }
    const std::string& getCurrencyItemId() const { return currencyItemId_; }
    MarketItem* getMarketItem() const override { return marketItem_; }

private:
    VirtualCurrencyPack(std::string name, std::string description, std::string itemId, int amount,
                        std::string currencyItemId, MarketItem* marketItem);
    int amount_;
    std::string currencyItemId_;
    engine::RefPtr<MarketItem> marketItem_;
};

// A thing bought once through the market and kept for good: its balance is 0 or 1.
class NonConsumableItem : public VirtualItem {
public:
    static NonConsumableItem* create(const std::string& name, const std::string& description, const std::string& itemId,
                                     MarketItem* marketItem);
    ~NonConsumableItem() override;
    MarketItem* getMarketItem() const override { return marketItem_; }

private:
    NonConsumableItem(std::string name, std::string description, std::string itemId, MarketItem* marketItem);
    engine::RefPtr<MarketItem> marketItem_;
};

// The assets a game hands to the store when it starts. Arrays hold the objects above; an
// empty array (never none) for a kind the game doesn't use.
class StoreAssets : public engine::Ref {
public:
    virtual int getVersion() = 0;
    virtual engine::Array* getCurrencies() = 0;
    virtual engine::Array* getCurrencyPacks() = 0;
    virtual engine::Array* getGoods() = 0;
    virtual engine::Array* getCategories() = 0;
    virtual engine::Array* getNonConsumableItems() = 0;
};

}  // namespace platform::iap

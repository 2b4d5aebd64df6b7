// What the game declares to the in-app purchase framework: the one virtual currency, cocoa
// ("cocoa_coins"), and the four cocoa packs bought through the market. No goods, categories or
// non-consumable items. The version follows the game's build. Leans on platform/iap and Version.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "platform/iap/StoreAssets.h"

class IAPStore : public platform::iap::StoreAssets {
public:
    static constexpr int kPackCount = 4;
    // The pack table, index 0-3.
    static const char* const item_names[kPackCount];
    static const char* const item_descs[kPackCount];
    static const char* const item_IDs[kPackCount];
    static const int item_nums[kPackCount];
    static const char* const item_shopCodes[kPackCount];
    static const double item_prices[kPackCount];

    static constexpr const char* kCurrencyName = "CocoaCoins";
    static constexpr const char* kCurrencyItemId = "cocoa_coins";

    static IAPStore* create();
    bool init();
    ~IAPStore() override;

    int getVersion() override;
    engine::Array* getCurrencies() override { return currencies_; }
    engine::Array* getCurrencyPacks() override { return packs_; }
    engine::Array* getGoods() override { return goods_; }
    engine::Array* getCategories() override { return categories_; }
    engine::Array* getNonConsumableItems() override { return nonConsumables_; }

private:
    IAPStore() = default;
    engine::RefPtr<engine::Array> currencies_;
    engine::RefPtr<engine::Array> packs_;
    engine::RefPtr<engine::Array> goods_;
    engine::RefPtr<engine::Array> categories_;
    engine::RefPtr<engine::Array> nonConsumables_;
};

// The store assets: cocoa and its four packs.
#include "shop/IAPStore.h"

#include "app/Version.h"
#include "engine/base/Values.h"

// Builds the purchase framework's catalogue from six parallel tables. create() runs init(), which
// turns index i of every table into one market item and the cocoa pack around it, and the getters
// hand out the arrays filled there. PurchasePopupLayer uses the same index, so adding or moving a
// pack means changing all six tables and kPackCount together.
const char* const IAPStore::item_names[kPackCount] = {"10 Cocoa Coins", "25 Cocoa Coins", "55 Cocoa Coins",
                                                      "130 Cocoa Coins"};
const char* const IAPStore::item_descs[kPackCount] = {"Virtual currency of 10 cocoa.", "Virtual currency of 25 cocoa.",
                                                      "Virtual currency of 55 cocoa.",
                                                      "Virtual currency of 130 cocoa."};
const char* const IAPStore::item_IDs[kPackCount] = {"ITEM_ID_cocoa1", "ITEM_ID_cocoa2", "ITEM_ID_cocoa3",
                                                    "ITEM_ID_cocoa4"};
const int IAPStore::item_nums[kPackCount] = {10, 25, 55, 130};
const char* const IAPStore::item_shopCodes[kPackCount] = {
    "com.quorvel.morvax.cocoapack1", "com.quorvel.morvax.cocoapack2", "com.quorvel.morvax.cocoapack3",
    "com.quorvel.morvax.cocoapack4"};
const double IAPStore::item_prices[kPackCount] = {0.99, 1.99, 3.99, 7.99};

IAPStore* IAPStore::create() {
    auto* store = new IAPStore();
    return engine::createWithInit(store, store->init());
}

bool IAPStore::init() {
    // Three of the five stay empty, but they are still created so that their getters return an
    // empty array.
    for (auto* array : {&currencies_, &packs_, &goods_, &categories_, &nonConsumables_}) *array = engine::Array::create();
    currencies_->addObject(platform::iap::VirtualCurrency::create(kCurrencyName, "", kCurrencyItemId));
    for (int i = 0; i < kPackCount; ++i) {
        auto* market = platform::iap::MarketItem::create(item_shopCodes[i], item_prices[i]);
        // Index 2 becomes 55 cocoa at 3.99 under ITEM_ID_cocoa3. kCurrencyItemId must match the
        // currency registered above.
        packs_->addObject(platform::iap::VirtualCurrencyPack::create(item_names[i], item_descs[i], item_IDs[i],
                                                                     item_nums[i], kCurrencyItemId, market));
    }
    return true;
}

IAPStore::~IAPStore() = default;

// One above the build number: build 41 reports 42.
int IAPStore::getVersion() { return Version::getBuild() + 1; }

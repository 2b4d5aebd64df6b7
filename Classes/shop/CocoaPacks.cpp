// Pack look-ups and purchases through the framework.
#include "shop/CocoaPacks.h"

#include "app/HostBridge.h"
#include "engine/base/Log.h"
#include "platform/iap/StoreAssets.h"
#include "platform/iap/Store.h"
#include "shop/IAPStore.h"

namespace {
// Maps a pack index through IAPStore::item_IDs to the framework's item and answers the cocoa
// screens from it. isSold and priceText share one look-up, null for an index out of range, an
// unknown item or an item without a market side, while buy checks the range itself and passes the
// id straight to the store.
platform::iap::MarketItem* marketItemOf(int index) {
    if (index < 0 || index >= IAPStore::kPackCount) return nullptr;
    platform::iap::VirtualItem* item = platform::iap::Store::getInstance()->getItemByItemId(IAPStore::item_IDs[index]);
    return item ? item->getMarketItem() : nullptr;
}
}  // namespace

namespace CocoaPacks {

bool isSold(int index) { return marketItemOf(index) != nullptr; }

std::string priceText(int index) {
    platform::iap::MarketItem* market = marketItemOf(index);
    if (!market || market->getMarketPriceAndCurrency().empty()) return "loading";
    return market->getMarketPriceAndCurrency();
}

bool buy(int index) {
    if (index < 0 || index >= IAPStore::kPackCount) {
        engine::log("cocoa packs: no pack %d", index);
        return false;
    }
    // Logged before the store is asked, so the event counts attempts, refused ones included.
    Ovantis::logEvent("buy_Coins", index);
    if (platform::iap::Store::getInstance()->buyItem(IAPStore::item_IDs[index])) return true;
    engine::log("cocoa packs: the purchase of %s was not started", IAPStore::item_IDs[index]);
    return false;
}

}  // namespace CocoaPacks

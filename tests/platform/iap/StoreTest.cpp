// The purchase framework stand-in with the game's store: the declared assets, the start with
// the build settings' keys, purchases through a scripted market and through the desktop's
// confirmation overlay, gifts, persisted balances, price texts, and the cocoa mirror into the
// player's profile.
#include <gtest/gtest.h>

#include "app/HostSetup.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/StoreFixture.h"
#include "game/data/GameDataFixture.h"
#include "platform/host/DesktopOverlay.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "platform/iap/StoreAssets.h"
#include "platform/iap/StoreEvents.h"
#include "profile/PlayerInfo.h"
#include "shop/EventHandler.h"
#include "shop/IAPStore.h"

using platform::iap::PurchaseOutcome;
using platform::iap::ScriptedMarket;
using platform::iap::Store;

namespace {

// Gives each test a running scene, a store wired to a scripted market, and a record of the
// balances posted as notifications. Tests call start() themselves, which lets them change settings
// or the market beforehand.
class StoreTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        // The desktop overlay is looked up among the running scene's children, so a scene has to
        // exist before question() is used.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        market_ = std::make_shared<ScriptedMarket>();
        Store::getInstance()->setMarket(market_);
        engine::NotificationCenter::getInstance()->addObserver(
            this, "onCurrencyBalanceChanged", [this](engine::Ref* o) {
                auto* balance = dynamic_cast<engine::Integer*>(o);
                // A payload that is no Integer is stored as -1, so it breaks the comparison with
                // the expected list instead of going unnoticed.
                posted_.push_back(balance ? balance->getValue() : -1);
            });
    }
    // The observer's lambda captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    bool start() { return HostSetup::startPurchaseFramework(&handler_); }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Finds the first overlay directly under the running scene, or null. After a scene change it
    // sees only the new scene's children.
    platform::host::DesktopOverlay* question() const {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* overlay = dynamic_cast<platform::host::DesktopOverlay*>(child)) return overlay;
        return nullptr;
    }

    EventHandler handler_;
    // Shared with the store, so a test can steer outcomes and read the recorded purchases while
    // the store uses the same market.
    std::shared_ptr<ScriptedMarket> market_;
    // Balances in the order they were posted. They are new totals, not the amounts added.
    std::vector<int> posted_;
};

TEST_F(StoreTest, AssetsDeclareOneCurrencyAndFourPacks) {
    IAPStore* assets = IAPStore::create();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->getVersion(), 1024);
    ASSERT_EQ(assets->getCurrencies()->count(), 1u);
    // The collection hands out a base type, so the cast also checks that the right kind of item
    // was declared.
    auto* currency = dynamic_cast<platform::iap::VirtualCurrency*>(assets->getCurrencies()->objectAtIndex(0));
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->getName(), "CocoaCoins");
    EXPECT_EQ(currency->getDescription(), "");
    EXPECT_EQ(currency->getItemId(), "cocoa_coins");
    EXPECT_EQ(assets->getGoods()->count(), 0u);
    EXPECT_EQ(assets->getCategories()->count(), 0u);
    EXPECT_EQ(assets->getNonConsumableItems()->count(), 0u);

    const struct {
        const char* id;
        const char* name;
        const char* desc;
        int amount;
        const char* product;
        double price;
    } packs[] = {
        {"ITEM_ID_cocoa1", "10 Cocoa Coins", "Virtual currency of 10 cocoa.", 10, "com.quorvel.morvax.cocoapack1",
         0.99},
        {"ITEM_ID_cocoa2", "25 Cocoa Coins", "Virtual currency of 25 cocoa.", 25, "com.quorvel.morvax.cocoapack2",
         1.99},
        {"ITEM_ID_cocoa3", "55 Cocoa Coins", "Virtual currency of 55 cocoa.", 55, "com.quorvel.morvax.cocoapack3",
         3.99},
        {"ITEM_ID_cocoa4", "130 Cocoa Coins", "Virtual currency of 130 cocoa.", 130, "com.quorvel.morvax.cocoapack4",
         7.99},
    };
    ASSERT_EQ(assets->getCurrencyPacks()->count(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* pack = dynamic_cast<platform::iap::VirtualCurrencyPack*>(assets->getCurrencyPacks()->objectAtIndex(i));
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->getItemId(), packs[i].id);
        // item_IDs must keep the order of the declared packs, because callers pick a pack by its
        // index in that array.
        EXPECT_EQ(pack->getItemId(), IAPStore::item_IDs[i]);
        EXPECT_EQ(pack->getName(), packs[i].name);
        EXPECT_EQ(pack->getDescription(), packs[i].desc);
        EXPECT_EQ(pack->getCurrencyAmount(), packs[i].amount);
        // This id has to match the currency's own item id above, as it names the balance a pack
        // adds to.
        EXPECT_EQ(pack->getCurrencyItemId(), "cocoa_coins");
        ASSERT_NE(pack->getMarketItem(), nullptr);
        EXPECT_EQ(pack->getMarketItem()->getProductId(), packs[i].product);
        EXPECT_DOUBLE_EQ(pack->getMarketItem()->getPrice(), packs[i].price);
    }
}

TEST_F(StoreTest, StartsWithTheBuildSettingsKeysAndNeverLogsThem) {
    // The capture has to exist before start(), or lines written during the start would be missed.
    fixtures::LogCapture log;
    ASSERT_TRUE(start());
    EXPECT_TRUE(Store::getInstance()->isInitialized());
    EXPECT_TRUE(log.contains("store step 1"));
    EXPECT_TRUE(log.contains("store step 3"));
    const std::string secret = engine::BuildSettings::get("customSecret");
    const std::string key = engine::BuildSettings::get("androidPublicKey");
    // An empty text is found in every line, so without these two checks the searches below would
    // fail for the wrong reason.
    ASSERT_FALSE(secret.empty());
    ASSERT_FALSE(key.empty());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Only the first 40 characters are searched for, so a line with a shortened key is caught
        // as well.
        EXPECT_EQ(line.find(key.substr(0, 40)), std::string::npos) << line;
    }
}

TEST_F(StoreTest, RefusesToStartWithoutThePublicKey) {
    // Emptying the setting before start() makes the start itself fail, and the store then refuses
    // purchases too.
    engine::BuildSettings::override("androidPublicKey", "");
    fixtures::LogCapture log;
    EXPECT_FALSE(start());
    EXPECT_FALSE(Store::getInstance()->isInitialized());
    EXPECT_FALSE(Store::getInstance()->buyItem("ITEM_ID_cocoa1"));
    EXPECT_TRUE(log.contains("no androidPublicKey"));
}

TEST_F(StoreTest, BuyingPackTwoAddsExactly55CocoaAndPostsOnce) {
    ASSERT_TRUE(start());
    // Cocoa already in the profile shows that a purchase adds to it: 7 + 55 = 62. The framework
    // keeps its own balance, which starts at 0 and so ends at 55.
    PlayerInfo::sharedPlayerInfo()->addCocoa(7);
    // The index counts from zero, so 2 is the third pack, the one with 55 coins.
    ASSERT_TRUE(Store::getInstance()->buyItem(IAPStore::item_IDs[2]));
    // The market is asked by product id, while the store's callers use item ids.
    EXPECT_EQ(market_->purchases(), std::vector<std::string>{"com.quorvel.morvax.cocoapack3"});
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 62);
    EXPECT_EQ(posted_, std::vector<int>{55});  // the framework's new balance
    EXPECT_EQ(Store::getInstance()->getItemBalance("cocoa_coins"), 55);
    // The profile saved the change: a fresh load sees it.
    PlayerInfo::purgeSharedPlayerInfo();
    // Purging drops the profile held in memory, so 62 can only come from what was saved.
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 62);
}

TEST_F(StoreTest, CancelledOrFailedPurchasesAddNothing) {
    ASSERT_TRUE(start());
    for (PurchaseOutcome outcome : {PurchaseOutcome::Cancelled, PurchaseOutcome::Failed}) {
        market_->setOutcome(outcome);
        // True means the order went to the market, not that it was paid: it is returned for a
        // cancelled and a failed purchase alike.
        EXPECT_TRUE(Store::getInstance()->buyItem("ITEM_ID_cocoa4"));
        // Both outcomes must release the store, otherwise the next buyItem would be refused as a
        // second purchase.
        EXPECT_FALSE(Store::getInstance()->isPurchaseInProgress());
    }
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 0);
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(Store::getInstance()->getItemBalance("cocoa_coins"), 0);
}

TEST_F(StoreTest, OnePurchaseAtATimeAndUnknownItemsRefused) {
    ASSERT_TRUE(start());
    // A deferred market holds its answer until finishPending(), which keeps the first purchase
    // open while the others are tried.
    market_->setDeferred(true);
    EXPECT_TRUE(Store::getInstance()->buyItem("ITEM_ID_cocoa1"));
    EXPECT_FALSE(Store::getInstance()->buyItem("ITEM_ID_cocoa2"));  // the first is still with the market
    EXPECT_FALSE(Store::getInstance()->buyItem("cocoa_coins"));     // a currency has no market side
    EXPECT_FALSE(Store::getInstance()->buyItem("ITEM_ID_nothing"));
    EXPECT_TRUE(posted_.empty());
    market_->finishPending();
    EXPECT_EQ(posted_, std::vector<int>{10});
    // The refused items never got as far as the market, so only the first purchase is recorded.
    EXPECT_EQ(market_->purchases().size(), 1u);
}

TEST_F(StoreTest, GiftsAddWithoutPaymentAndBalancesPersist) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(Store::getInstance()->giveItem("cocoa_coins", 1));
    EXPECT_TRUE(Store::getInstance()->giveItem("ITEM_ID_cocoa2", 2));  // two packs' worth
    EXPECT_FALSE(Store::getInstance()->giveItem("cocoa_coins", 0));
    EXPECT_FALSE(Store::getInstance()->giveItem("cocoa_coins", -4));
    EXPECT_FALSE(Store::getInstance()->giveItem("unknown", 1));
    // The second entry is 1 + 2 * 25 = 51, as the amount given for a pack counts packs, not coins.
    // The refused gifts posted nothing.
    EXPECT_EQ(posted_, (std::vector<int>{1, 51}));
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 51);
    EXPECT_TRUE(market_->purchases().empty());

    // Reopening the settings store and restarting the framework keeps the balance.
    engine::UserDefault::reopenAt(engine::UserDefault::getInstance()->filePath().substr(
        0, engine::UserDefault::getInstance()->filePath().rfind('/')));
    // Reset drops the running store's state, so the balance read below has to come from the
    // reopened settings. The market is set again before the start, in the same order as in SetUp.
    Store::getInstance()->reset();
    Store::getInstance()->setMarket(market_);
    ASSERT_TRUE(start());
    EXPECT_EQ(Store::getInstance()->getItemBalance("cocoa_coins"), 51);
}

TEST_F(StoreTest, ANonConsumableIsBoughtOnceAndKept) {
    using storetest::TestStoreAssets;
    Store* store = Store::getInstance();
    // The store is started directly with the test's own assets instead of through start(), since
    // the game's assets declare no non-consumable item.
    ASSERT_TRUE(store->initialize(TestStoreAssets::create(), TestStoreAssets::storeParams()));
    ASSERT_NE(dynamic_cast<platform::iap::NonConsumableItem*>(store->getItemByItemId("remove_ads")), nullptr);
    EXPECT_EQ(store->getItemBalance("remove_ads"), 0);
    ASSERT_TRUE(store->buyItem("remove_ads"));
    EXPECT_EQ(market_->purchases(), std::vector<std::string>{"test.removeads"});
    EXPECT_EQ(store->getItemBalance("remove_ads"), 1);
    // A balance is saved under "iap_balance_" followed by the item id. Changing that prefix would
    // lose the balances players already have.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("iap_balance_remove_ads"), 1);
    // Owned for good: a second purchase is refused before the market is asked, a gift keeps 1.
    EXPECT_FALSE(store->buyItem("remove_ads"));
    EXPECT_EQ(market_->purchases().size(), 1u);
    // The gift is accepted, yet the count stays at 1 instead of rising to 4.
    EXPECT_TRUE(store->giveItem("remove_ads", 3));
    EXPECT_EQ(store->getItemBalance("remove_ads"), 1);
    EXPECT_TRUE(posted_.empty()) << "no currency changed";
}

TEST_F(StoreTest, BalanceNeverOverflows) {
    ASSERT_TRUE(start());
    // The balance is written straight into the settings, close to the int limit of 2147483647.
    // Adding 100 would give 2147483700, which is 53 too many.
    engine::UserDefault::getInstance()->setIntegerForKey("iap_balance_cocoa_coins", 2147483600);
    EXPECT_FALSE(Store::getInstance()->giveItem("cocoa_coins", 100));
    EXPECT_EQ(Store::getInstance()->getItemBalance("cocoa_coins"), 2147483600);
    // A refused gift must not be announced either, or listeners would add cocoa the store never
    // granted.
    EXPECT_TRUE(posted_.empty());
}

TEST_F(StoreTest, MarketPriceTextsArriveOnRefresh) {
    ASSERT_TRUE(start());
    // The market won't know this product, so the refresh has one item without an answer next to
    // those it can price.
    market_->setUnknown("com.quorvel.morvax.cocoapack4");
    auto* pack = Store::getInstance()->getItemByItemId("ITEM_ID_cocoa3");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getMarketItem()->getMarketPriceAndCurrency(), "");  // not asked yet: "loading"
    Store::getInstance()->refreshMarketItemsDetails();
    EXPECT_EQ(pack->getMarketItem()->getMarketPriceAndCurrency(), "US$3.99");
    // An item the market doesn't know keeps its empty text, and the declared price of 7.99 is not
    // filled in for it.
    EXPECT_EQ(Store::getInstance()->getItemByItemId("ITEM_ID_cocoa4")->getMarketItem()->getMarketPriceAndCurrency(),
              "");
    EXPECT_EQ(Store::getInstance()->getItemByItemId("nothing"), nullptr);
}

TEST_F(StoreTest, DesktopPurchaseAsksOnAnOverlayFirst) {
    fixtures::TempDir data;
    platform::host::DesktopHostOptions options;
    options.dataDir = data.path();
    options.settingsPath = data.file("none.json");
    options.servicesUrl = "http://127.0.0.1:1/";
    // This comes before start() and after SetUp, so the purchases below go to the confirming
    // market and market_ no longer sees them.
    auto host = HostSetup::useDesktopHost(options);  // the confirming market replaces the scripted one
    ASSERT_TRUE(start());

    ASSERT_TRUE(Store::getInstance()->buyItem("ITEM_ID_cocoa1"));
    // One frame runs before the overlay is looked for. Nothing may be posted yet, because the
    // player hasn't answered.
    runFrames(1);
    ASSERT_NE(question(), nullptr);
    EXPECT_TRUE(question()->isQuestion());
    EXPECT_TRUE(posted_.empty());
    // Tapping the yes button, as a player would.
    engine::Node* menu = question()->getChildren().back();
    // The button is found by its tag in the overlay's last child, so the menu has to stay the last
    // one added.
    engine::Node* yes = menu->getChildByTag(platform::host::DesktopOverlay::kYesTag);
    ASSERT_NE(yes, nullptr);
    const engine::Vec2 at = yes->getPosition();
    auto& touches = engine::Director::getInstance()->getTouchDispatcher();
    // Began and ended share the touch id 1 and the same point, which makes them one tap on the
    // button.
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
    runFrames(1);
    EXPECT_EQ(question(), nullptr);
    // Only the confirmed purchase posts, with the first pack's 10 coins as the new balance.
    EXPECT_EQ(posted_, std::vector<int>{10});

    // The no button cancels.
    ASSERT_TRUE(Store::getInstance()->buyItem("ITEM_ID_cocoa2"));
    runFrames(1);
    ASSERT_NE(question(), nullptr);
    // Answering directly skips the touch path. The list stays as it was and the store is free
    // again without another frame.
    question()->answer(false);
    EXPECT_EQ(posted_, std::vector<int>{10});
    EXPECT_FALSE(Store::getInstance()->isPurchaseInProgress());

    // A scene change while the question shows is a no, and the store takes the next purchase.
    ASSERT_TRUE(Store::getInstance()->buyItem("ITEM_ID_cocoa3"));
    runFrames(1);
    // The old scene takes the open question with it. If that didn't count as an answer, the
    // purchase would stay in progress and block every later one.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(2);
    EXPECT_FALSE(Store::getInstance()->isPurchaseInProgress());
    // Of the three purchases only the first was confirmed, so the profile holds 10 and nothing
    // from the packs of 25 and 55.
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 10);
    // Takes the desktop backend out again, so that tests run later don't call into it.
    platform::host::setBackend(nullptr);
}

}  // namespace

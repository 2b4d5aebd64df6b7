// A cocoa pack bought is one write: the purchase framework's balance of "cocoa_coins" and the
// player's cocoa reach the disk together. A child process buys the packs in turn through the
// scripted market, the way the shop's screens buy them, and is killed with SIGKILL at random
// moments; every restart must find the player's cocoa grown by exactly what the framework's
// balance grew, and that by whole packs: those the child reported bought, or one more whose
// write had landed when the kill came.
#include <gtest/gtest.h>

#include <memory>

#include "app/HostSetup.h"
#include "app/SettingsKeys.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/KillLoop.h"
#include "fixtures/TempDir.h"
#include "game/data/GameDataFixture.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "profile/PlayerInfo.h"
#include "shop/CocoaPacks.h"
#include "shop/EventHandler.h"
#include "shop/IAPStore.h"

namespace {

constexpr int kStartCocoa = 7;

// The cocoa of the first `packs` packs bought in turn (0, 1, 2, 3, 0, ...).
int cocoaOfPacks(int packs) {
    int cocoa = 0;
    for (int n = 0; n < packs; ++n) cocoa += IAPStore::item_nums[n % IAPStore::kPackCount];
    return cocoa;
}

// Buys pack after pack, in turn from the next one after `packsBefore`, for ever; reports each.
[[noreturn]] void buyForever(const std::string& directory, int packsBefore, int channel) {
    engine::UserDefault::reopenAt(directory);
    PlayerInfo::purgeSharedPlayerInfo();
    for (int n = packsBefore;; ++n) {
        if (!CocoaPacks::buy(n % IAPStore::kPackCount)) _exit(5);
        fixtures::reportStep(channel, n);
    }
}

class CocoaPackKillTest : public gametest::GameDataTest {};

TEST_F(CocoaPackKillTest, KilledAtRandomMomentsOfPackPurchasesTheCocoaAlwaysMatchesThePacks) {
    fixtures::TempDir dir;
    {
        engine::UserDefault fresh(dir.path(), engine::FileLayer::posix());
        fresh.setIntegerForKey(SettingsKeys::kCocoa, kStartCocoa);
        ASSERT_TRUE(fresh.flush());
    }
    EventHandler handler;
    platform::iap::Store::getInstance()->setMarket(std::make_shared<platform::iap::ScriptedMarket>());
    ASSERT_TRUE(HostSetup::startPurchaseFramework(&handler));

    int packs = 0;  // the packs on disk after the last kill
    int inFlight = 0;
    int killsMidSave = 0;
    fixtures::killAtRandomMoments(
        {.rounds = 200, .seed = 20261225, .maxDelayMicros = 4000},
        [&](int channel) { buyForever(dir.path(), packs, channel); },
        [&](int, const std::vector<int>& reports) {
            if (fixtures::killedMidSave(dir.path())) ++killsMidSave;
            const int confirmed = packs + static_cast<int>(reports.size());
            // What the next start of the game reads.
            engine::UserDefault::reopenAt(dir.path());
            PlayerInfo::purgeSharedPlayerInfo();
            const int framework = platform::iap::Store::getInstance()->getItemBalance(IAPStore::kCurrencyItemId);
            const int cocoa = PlayerInfo::sharedPlayerInfo()->getCocoa();
            SCOPED_TRACE(std::to_string(confirmed) + " packs confirmed; the framework holds " +
                         std::to_string(framework) + ", the player " + std::to_string(cocoa));
            ASSERT_TRUE(framework == cocoaOfPacks(confirmed) || framework == cocoaOfPacks(confirmed + 1));
            ASSERT_EQ(cocoa, kStartCocoa + framework);
            packs = framework == cocoaOfPacks(confirmed) ? confirmed : confirmed + 1;
            if (packs > confirmed) ++inFlight;
        });
    RecordProperty("packs", packs);
    RecordProperty("kills_mid_save", killsMidSave);
    RecordProperty("packs_landed_unreported", inFlight);
    EXPECT_GE(packs, 50);
    EXPECT_GT(killsMidSave, 0);
}

}  // namespace

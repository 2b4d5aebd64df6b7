// A purchase is one change of the profile: the cocoa and the item are saved together or not at
// all. The cases a purchase refuses, and a child process killed with SIGKILL at random moments of
// its purchases, after which the store must always hold a balance that matches its items.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "GameDatas.h"
#include "app/SettingsKeys.h"
#include "data/ItemData.h"
#include "engine/base/Values.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/KillLoop.h"
#include "fixtures/TempDir.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"

namespace {

class PlayerPurchaseTest : public gametest::GameDataTest {
protected:
    static PlayerItem* itemOf(int id) { return PlayerItem::create(GameData::itemDataMap.at(id)); }
    static engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }
};

TEST_F(PlayerPurchaseTest, APurchaseTakesTheCocoaAndAddsTheItemOrChangesNothing) {
    const struct {
        const char* what;
        int cocoa;
        int price;
        bool owned;
        bool bought;
    } cases[] = {
        {"enough cocoa", 10, 4, false, true},  {"the whole balance", 4, 4, false, true},
        {"free", 0, 0, false, true},           {"one cocoa short", 3, 4, false, false},
        {"already owned", 10, 4, true, false}, {"a negative price", 10, -5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey(SettingsKeys::kCocoa, c.cocoa);
        store().setStringForKey(SettingsKeys::kItems, c.owned ? "2" : "");
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
        const size_t itemsBefore = player->getItems()->count();

        EXPECT_EQ(player->buyItem(itemOf(2), c.price), c.bought);
        EXPECT_EQ(player->getCocoa(), c.bought ? c.cocoa - c.price : c.cocoa);
        EXPECT_EQ(player->getItems()->count(), itemsBefore + (c.bought ? 1 : 0));
        // What the store holds after the purchase is what a fresh load finds.
        PlayerInfo::purgeSharedPlayerInfo();
        EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), c.bought ? c.cocoa - c.price : c.cocoa);
        EXPECT_EQ(store().getStringForKey(SettingsKeys::kItems), c.owned || c.bought ? "2" : "");
    }
    PlayerInfo::purgeSharedPlayerInfo();
}

constexpr int kStartCocoa = 1000;
// Items 1 and 2 are the starting equipment every fresh profile gets for nothing; 3 and 4 are sold.
constexpr int kSold[] = {3, 4};
bool isSold(int itemId) { return std::find(std::begin(kSold), std::end(kSold), itemId) != std::end(kSold); }
int priceOf(int itemId) { return 10 * itemId + 3; }

// The cocoa spent on the items an item list names; -1 for an id bought twice or unknown.
int spentOn(const std::string& items) {
    int spent = 0;
    std::vector<int> seen;
    std::stringstream in(items);
    for (std::string id; std::getline(in, id, ',');) {
        if (id.empty()) continue;
        const int n = std::stoi(id);
        if (std::find(seen.begin(), seen.end(), n) != seen.end() || !GameData::itemDataMap.count(n)) return -1;
        seen.push_back(n);
        if (isSold(n)) spent += priceOf(n);
    }
    return spent;
}

// Buys the sold items, each at its own price, then starts over from a fresh profile
// (written in one flush too), for ever; reports every purchase made.
[[noreturn]] void buyForever(const std::string& directory, int channel) {
    engine::UserDefault::reopenAt(directory);
    for (;;) {
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
        for (int id : kSold) {
            if (player->buyItem(PlayerItem::create(GameData::itemDataMap.at(id)), priceOf(id)))
                fixtures::reportStep(channel, id);
        }
        engine::UserDefault* s = engine::UserDefault::getInstance();
        s->setIntegerForKey(SettingsKeys::kCocoa, kStartCocoa);
        s->setStringForKey(SettingsKeys::kItems, "");
        s->flush();
    }
}

TEST_F(PlayerPurchaseTest, KilledAtRandomMomentsOfPurchasesTheBalanceAlwaysMatchesTheItems) {
    fixtures::TempDir dir;
    {
        engine::UserDefault fresh(dir.path(), engine::FileLayer::posix());
        fresh.setIntegerForKey(SettingsKeys::kCocoa, kStartCocoa);
        ASSERT_TRUE(fresh.flush());
    }
    int purchases = 0;
    int killsMidSave = 0;
    int partlySpent = 0;  // states found between a fresh profile and every item bought
    fixtures::killAtRandomMoments(
        {.rounds = 200, .seed = 20261224, .maxDelayMicros = 4000},
        [&](int channel) { buyForever(dir.path(), channel); },
        [&](int, const std::vector<int>& reports) {
            purchases += static_cast<int>(reports.size());
            if (fixtures::killedMidSave(dir.path())) ++killsMidSave;
            engine::UserDefault saved(dir.path(), engine::FileLayer::posix());
            const int cocoa = saved.getIntegerForKey(SettingsKeys::kCocoa, -1);
            const std::string items = saved.getStringForKey(SettingsKeys::kItems);
            SCOPED_TRACE("cocoa " + std::to_string(cocoa) + ", items '" + items + "'");
            const int spent = spentOn(items);
            ASSERT_GE(spent, 0);
            ASSERT_EQ(cocoa + spent, kStartCocoa);
            if (spent > 0) ++partlySpent;
        });
    RecordProperty("purchases", purchases);
    RecordProperty("kills_mid_save", killsMidSave);
    EXPECT_GE(purchases, 50);
    EXPECT_GT(killsMidSave, 0);
    EXPECT_GT(partlySpent, 0);
}

}  // namespace

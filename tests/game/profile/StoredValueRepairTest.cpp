// Saved states no play can make (a negative balance, a save time a year ahead, item lists from
// another build or hand-edited) load into a profile the game can play on: each value repaired
// into range with a log line, and nothing the player owns lost at the next save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/LogCapture.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"

namespace {

constexpr int kNow = 1700000000;
constexpr int kYear = 365 * 86400;

std::vector<int> ids(const engine::Array* items) {
    std::vector<int> out;
    for (engine::Ref* item : items->items()) out.push_back(static_cast<PlayerItem*>(item)->getItemId());
    return out;
}

class StoredValueRepair : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        engine::Clock::setVirtual(kNow);
    }
    void TearDown() override { PlayerInfo::purgeSharedPlayerInfo(); }
    // Fills the store from a saved state (the form dump-settings writes).
    void loadState(const std::string& json) {
        engine::UserDefault::Entries entries;
        std::string error;
        ASSERT_TRUE(engine::UserDefault::entriesFromJson(json, entries, error)) << error;
        entries["ovantis_analytics_ip_geo"] = {'s', "ID"};
        engine::UserDefault::getInstance()->setEntries(entries);
    }
};

TEST_F(StoredValueRepair, ImpossibleStoredValuesAreRepairedAtLoad) {
    const struct Case {
        const char* state;
        int cocoa, stamina, saveTime;
        std::vector<int> owned, equipped;
        const char* storedItemsAfterSave;
        const char* logged;
    } cases[] = {
        {R"({"level": 8, "cocoa": -40, "stamina": 5, "savetime": 1700000000})", 0, 5, kNow, {1, 2}, {1, 2}, "1,2",
         "stored cocoa -40 is below 0; repaired to 0"},
        {R"({"level": 8, "cocoa": 3, "stamina": -2, "savetime": 1700000000})", 3, 0, kNow, {1, 2}, {1, 2}, "1,2",
         "stored stamina -2 is below 0; repaired to 0"},
        {R"({"level": 8, "cocoa": 3, "stamina": 5, "savetime": 1731536000})", 3, 5, kNow, {1, 2}, {1, 2}, "1,2",
         "after now"},
        {R"({"level": 8, "cocoa": 0, "stamina": 5, "savetime": 1700000000, "items": "1,2,77,3,3", "equipedItems": "3,3"})", 0, 5,
         kNow, {1, 2, 3}, {3, 1}, "1,2,3,77", "stored item 3 is listed twice; owned once"},
        {R"({"level": 8, "cocoa": 0, "stamina": 5, "savetime": 1700000000, "items": "1,2,4", "equipedItems": "5,9"})", 0, 5, kNow,
         {1, 2, 4}, {1, 2}, "1,2,4", "repaired to \"1,2\""},
        {R"({"level": 8, "cocoa": 0, "stamina": 5, "savetime": 1700000000, "items": "1,2,4", "equipedItems": "4"})", 0, 5, kNow,
         {1, 2, 4}, {4, 1}, "1,2,4", "repaired to \"4,1\""},
        {R"({"level": 8, "cocoa": 0, "stamina": 5, "savetime": 1700000000, "items": "4,2,3", "equipedItems": "2,3,4"})", 0, 5, kNow,
         {4, 2, 3}, {2, 3}, "4,2,3", "repaired to \"2,3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        loadState(c.state);
        fixtures::LogCapture log;
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
        EXPECT_EQ(profile->getCocoa(), c.cocoa);
        EXPECT_EQ(profile->getStamina(), c.stamina);
        EXPECT_EQ(profile->getLastRecoverTime(), c.saveTime);
        EXPECT_EQ(ids(profile->getItems()), c.owned);
        EXPECT_EQ(ids(profile->getEquipedItems()), c.equipped);
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        ASSERT_TRUE(profile->save());
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("items"), c.storedItemsAfterSave);
        engine::UserDefault::getInstance()->deleteValueForKey("items");
        engine::UserDefault::getInstance()->deleteValueForKey("equipedItems");
    }
}

// Stamina above the level's maximum (a gift, a refill of a higher level) stays until it is
// spent; a save time a year ahead lets stamina recover from now on.
TEST_F(StoredValueRepair, StaminaAboveTheMaximumIsKeptAndAFutureSaveTimeRecoversFromNow) {
    loadState(R"({"level": 8, "stamina": 40, "savetime": 1700000000})");
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    const int maximum = profile->getCurrentLevelData()->getStamina();
    ASSERT_LT(maximum, 40);
    engine::Clock::setVirtual(kNow + 3 * PlayerInfo::kStaminaRecoverySeconds);
    profile->recoverStamina(10);
    EXPECT_EQ(profile->getStamina(), 40);
    EXPECT_TRUE(profile->addStamina(-38));
    engine::Clock::setVirtual(kNow + 4 * PlayerInfo::kStaminaRecoverySeconds);
    profile->recoverStamina(10);
    EXPECT_EQ(profile->getStamina(), 3);

    PlayerInfo::purgeSharedPlayerInfo();
    engine::Clock::setVirtual(kNow);
    loadState(R"({"level": 8, "stamina": 2, "savetime": 2147000000})");
    profile = PlayerInfo::sharedPlayerInfo();
    engine::Clock::setVirtual(kNow + 2 * PlayerInfo::kStaminaRecoverySeconds);
    profile->recoverStamina(10);
    EXPECT_EQ(profile->getStamina(), 4);
}

}  // namespace

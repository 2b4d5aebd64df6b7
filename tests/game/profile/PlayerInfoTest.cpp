// The player profile: loading a stored (or absent) profile, the level rules, stamina recovery on
// the wall clock, cocoa and stamina changes, item lists, and that every change reaches the store.
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/ProcessState.h"
#include "fixtures/TempDir.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"
#include "online/Analytics.h"
#include "profile/PlayerItem.h"

using fixtures::LogCapture;

namespace {

// Checks the player profile against a real key-value store: a case writes the stored keys, makes a
// PlayerInfo, changes it, then compares its getters with what the store or the file on disk holds.
// Keys have to be in place before the profile is made, because it reads them while loading.
// PlayerInfo::create() gives a separate profile, whereas sharedPlayerInfo() gives the one that
// also recovers stamina and resets the mode. The cases lean on process-wide state: the store, the
// clock, the GameData tables, the static hardMode and the shared profile. A case that needs a
// second load therefore purges the shared profile or reopens the store first.
class PlayerInfoTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        // A known country: the analytics client then asks no server for it.
        store().setStringForKey("ovantis_analytics_ip_geo", "ID");
    }
    // Looks the instance up on each call instead of keeping a reference, so a case that calls
    // reopenAt goes on with whatever instance is current afterwards.
    engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }
    // A stored profile at `level` with `exp` and `stamina`, its recovery period started `ago` seconds back.
    void storeProfile(int level, int exp, int stamina, int ago) {
        store().setIntegerForKey("level", level);
        store().setIntegerForKey("exp", exp);
        store().setIntegerForKey("stamina", stamina);
        // The store keeps the start of the recovery period in whole seconds, not the time elapsed.
        // A negative `ago` puts that start in the future, which one recovery case relies on.
        store().setIntegerForKey("savetime", static_cast<int>(engine::Clock::now()) - ago);
    }
    // Reduces a list to its item ids, keeping order and duplicates, so that lists can be compared
    // by value. The downcast is unchecked: pass only lists that hold PlayerItem objects, and not a
    // null list.
    std::vector<int> ids(const engine::Array* items) {
        std::vector<int> out;
        for (engine::Ref* item : items->items()) out.push_back(static_cast<PlayerItem*>(item)->getItemId());
        return out;
    }
};

// With no keys stored, the profile takes level 1 and its table values, owns and equips items 1 and
// 2, and starts its recovery period at the moment of loading.
TEST_F(PlayerInfoTest, NoStoredProfileStartsFresh) {
    PlayerInfo* profile = PlayerInfo::create();
    EXPECT_EQ(profile->getLevel(), 1);
    EXPECT_EQ(profile->getExp(), 0);
    EXPECT_EQ(profile->getStamina(), 10);  // level 1's maximum
    EXPECT_EQ(profile->getCocoa(), 0);
    EXPECT_EQ(profile->getSpin(), 5);
    EXPECT_EQ(profile->getSpinRecover(), 1);
    EXPECT_EQ(profile->getAttackDamage(), 11);
    EXPECT_EQ(ids(profile->getItems()), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(profile->getEquipedItems()), (std::vector<int>{1, 2}));
    EXPECT_EQ(profile->getLastRecoverTime(), engine::Clock::now());
    EXPECT_EQ(profile->getReferralid(), "");
    EXPECT_TRUE(profile->getShowReferralInput());
    EXPECT_FALSE(profile->getReferralCocoa(1));
    EXPECT_FALSE(PlayerInfo::hardMode);
}

// Level 1 with zero experience counts as a profile that has not been played, so the stored 2 is
// replaced by the maximum of 10. Cases that need a low stamina to survive loading at level 1
// therefore store some experience.
TEST_F(PlayerInfoTest, LevelOneWithNoExperienceIsRefilledAtEveryStart) {
    storeProfile(1, 0, 2, 0);
    EXPECT_EQ(PlayerInfo::create()->getStamina(), 10);
    storeProfile(1, 3, 2, 0);  // any experience: the stored stamina stands
    EXPECT_EQ(PlayerInfo::create()->getStamina(), 2);
}

TEST_F(PlayerInfoTest, AddExpClimbsSeveralLevelsAndRefillsStamina) {
    storeProfile(3, 90, 1, 0);
    PlayerInfo* profile = PlayerInfo::create();
    // The carry-over works level by level: 90 + 250 = 340, level 3 takes 100 and leaves 240, level
    // 4 takes 200 and leaves 40. The stamina of 1 jumps to the maximum of the level reached at the
    // end.
    profile->addExp(250);  // 340: level 4 with 240, level 4 needs 200: level 5 with 40
    EXPECT_EQ(profile->getLevel(), 5);
    EXPECT_EQ(profile->getExp(), 40);
    EXPECT_EQ(profile->getStamina(), 14);  // level 5's maximum
    EXPECT_EQ(profile->getAttackDamage(), 15);
    EXPECT_EQ(store().getIntegerForKey("level", 0), 5);
    EXPECT_EQ(store().getIntegerForKey("exp", 0), 40);
}

TEST_F(PlayerInfoTest, HighestLevelKeepsGatheringExperience) {
    storeProfile(30, 4000, 5, 0);
    PlayerInfo* profile = PlayerInfo::create();
    // At the last level there is nothing to climb to, so experience just adds up: 4000 + 2000 =
    // 6000. It may pass the 5000 that a profile brought down from a higher level receives; only
    // the display texts switch to MAX.
    profile->addExp(2000);
    EXPECT_EQ(profile->getLevel(), 30);
    EXPECT_EQ(profile->getExp(), 6000);
    EXPECT_EQ(profile->getDisplayLevel(), "MAX");
    EXPECT_EQ(profile->getDisplayExp(), "MAX");
}

TEST_F(PlayerInfoTest, StoredLevelAboveTheTableIsBroughtBack) {
    // All three values are out of range for the table, which ends at level 30. The level drops
    // from 40 to 30, experience from 9999 to 5000 and stamina from 999 to that level's maximum of
    // 39.
    storeProfile(40, 9999, 999, 0);
    PlayerInfo* profile = PlayerInfo::create();
    EXPECT_EQ(profile->getLevel(), 30);
    EXPECT_EQ(profile->getExp(), 5000);
    EXPECT_EQ(profile->getStamina(), 39);
}

TEST_F(PlayerInfoTest, DisplayTextsBelowTheTop) {
    storeProfile(5, 12, 5, 0);
    PlayerInfo* profile = PlayerInfo::create();
    EXPECT_EQ(profile->getDisplayLevel(), "5");
    EXPECT_EQ(profile->getDisplayExp(), "12");
}

TEST_F(PlayerInfoTest, AStoredLevelBelowTheFirstIsRepairedToIt) {
    storeProfile(0, 5, 5, 0);
    // The capture has to exist before the profile is made, because the repair is logged during
    // loading.
    LogCapture log;
    PlayerInfo* profile = PlayerInfo::create();
    EXPECT_TRUE(log.contains("stored level 0 is below 1; repaired to 1"));
    EXPECT_EQ(profile->getLevel(), 1);
    // The level's table row must follow the repaired level too, as level 0 has no row of its own.
    EXPECT_EQ(profile->getCurrentLevelData()->getLevel(), 1);
}

TEST_F(PlayerInfoTest, StaminaRecoversOnePointPerPeriodAndKeepsTheRemainder) {
    struct Case {
        int stamina;
        int ago;
        int expectedStamina;
        int advanced;
    };
    // One period is 1800 s. After 5000 s two periods are over: stamina goes from 4 to 6, the start
    // moves 3600 s and 1400 s stay counted. After 7200 s four are over, but stamina stops at 10
    // while the start still moves the full 7200 s, so time spent at the maximum is not saved up
    // for later. At 1799 s nothing moves.
    for (const Case& c : {Case{4, 5000, 6, 3600}, Case{9, 7200, 10, 7200}, Case{4, 1799, 4, 0},
                          Case{10, 3600, 10, 3600}, Case{4, -4000, 4, 0}}) {
        // The 5 points of experience keep the level 1 refill from hiding the recovery result.
        storeProfile(1, 5, c.stamina, c.ago);
        // Worked out from the clock before loading, since loading may already move the stored
        // start forward.
        const int before = static_cast<int>(engine::Clock::now()) - c.ago;
        PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();  // recovers at once when loaded
        EXPECT_EQ(profile->getStamina(), c.expectedStamina) << "stamina " << c.stamina << " ago " << c.ago;
        // A period that would start in the future starts now.
        const int start = c.ago < 0 ? static_cast<int>(engine::Clock::now()) : before + c.advanced;
        EXPECT_EQ(profile->getLastRecoverTime(), start) << "ago " << c.ago;
        EXPECT_EQ(store().getIntegerForKey("stamina", -1), c.advanced ? c.expectedStamina : c.stamina);
        // Without the purge the next round would get this same object back and not read the newly
        // stored values.
        PlayerInfo::purgeSharedPlayerInfo();
    }
}

TEST_F(PlayerInfoTest, RecoveryRunsOnTheSchedulerEveryTenSeconds) {
    storeProfile(1, 5, 4, 1000);
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    EXPECT_EQ(profile->getStamina(), 4);
    engine::Director* director = engine::Director::getInstance();
    auto runSeconds = [&](double seconds) {
        // Feeds the director frames of 1/60 s. For 10.5 s that makes 630 frames, half a second
        // more than the ten-second schedule needs, so a tick falls inside the run.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) director->mainLoop(1.0 / 60);
    };
    runSeconds(10.5);
    EXPECT_EQ(profile->getStamina(), 4);  // the period is not over yet
    engine::Clock::advance(800);          // 1800 s since the period began
    runSeconds(10.5);                     // at least one tick of the 10 s schedule
    EXPECT_EQ(profile->getStamina(), 5);
    EXPECT_EQ(store().getIntegerForKey("stamina", 0), 5);
    // After the stop, another full period passes and the scheduler runs on, yet stamina stays at
    // 5. This shows that the earlier point came from the scheduled tick and not from the getter.
    profile->stopRecoverStaminaTimer();
    engine::Clock::advance(1800);
    runSeconds(10.5);
    EXPECT_EQ(profile->getStamina(), 5);
}

TEST_F(PlayerInfoTest, CocoaAndStaminaNeverGoNegativeOrOverflow) {
    store().setIntegerForKey("cocoa", 3);
    storeProfile(2, 1, 5, 0);
    PlayerInfo* profile = PlayerInfo::create();
    // A change that would go below zero is refused as a whole, not cut down to what is there: 3 -
    // 5 leaves 3. Taking exactly 3 is allowed and leaves 0.
    EXPECT_FALSE(profile->addCocoa(-5));
    EXPECT_EQ(profile->getCocoa(), 3);
    EXPECT_FALSE(store().hasKey("items"));  // nothing was saved
    EXPECT_TRUE(profile->addCocoa(-3));
    EXPECT_EQ(profile->getCocoa(), 0);
    EXPECT_TRUE(profile->addCocoa(7));
    // 7 + INT_MAX does not fit in an int, so the addition is refused and the 7 stays, both in the
    // profile and in the store.
    EXPECT_FALSE(profile->addCocoa(INT_MAX));
    EXPECT_EQ(profile->getCocoa(), 7);
    EXPECT_EQ(store().getIntegerForKey("cocoa", 0), 7);

    EXPECT_FALSE(profile->addStamina(-6));
    EXPECT_EQ(profile->getStamina(), 5);
    EXPECT_TRUE(profile->addStamina(-5));
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store().getIntegerForKey("stamina", -1), 0);
}

TEST_F(PlayerInfoTest, StaminaRefills) {
    store().setIntegerForKey("cocoa", 1);
    storeProfile(2, 1, 3, 0);
    PlayerInfo* profile = PlayerInfo::create();
    // The paid refill costs 2 cocoa. With 1 it is refused and neither value changes; with 3 it
    // leaves 1 and fills stamina to 11, the maximum of level 2.
    EXPECT_FALSE(profile->recoverStaminaByCocoa());
    EXPECT_EQ(profile->getStamina(), 3);
    EXPECT_EQ(profile->getCocoa(), 1);
    profile->addCocoa(2);
    EXPECT_TRUE(profile->recoverStaminaByCocoa());
    EXPECT_EQ(profile->getCocoa(), 1);
    EXPECT_EQ(profile->getStamina(), 11);
    profile->addStamina(-11);
    profile->recoverStaminaFree();
    EXPECT_EQ(store().getIntegerForKey("stamina", 0), 11);
}

TEST_F(PlayerInfoTest, ChangesSavedTogetherReachTheDiskInOneWrite) {
    PlayerInfo* profile = PlayerInfo::create();
    // Saving first gives the file a known content, which the later comparisons with the file and
    // its backup need.
    ASSERT_TRUE(profile->save());
    const std::string before = fixtures::readFile(store().filePath());
    {
        PlayerInfo::SaveTogether outer(profile);
        profile->addCocoa(5);
        {
            // A nested group must leave the writing to the outer one, so code that groups its own
            // changes can be called from inside a larger group.
            PlayerInfo::SaveTogether inner(profile);
            profile->addItemById(3);
        }
        profile->addExp(1);
        // Nothing is written before the outermost ends; the store already answers with the changes.
        EXPECT_EQ(fixtures::readFile(store().filePath()), before);
        EXPECT_EQ(store().getIntegerForKey("cocoa", 0), 5);
        // Ends the group while it is still in scope, so the result of the write can be checked.
        // The closing brace must not write again, or the backup compared below would already hold
        // the new state.
        EXPECT_TRUE(outer.finish());
    }
    // One write: the generation before the newest is the store from before the changes.
    EXPECT_EQ(fixtures::readFile(store().backupPath()), before);
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    PlayerInfo* again = PlayerInfo::create();
    EXPECT_EQ(again->getCocoa(), 5);
    EXPECT_EQ(ids(again->getItems()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(again->getExp(), profile->getExp());

    // A paid refill is one such change: its price and its stamina go to disk together.
    const std::string beforeRefill = fixtures::readFile(store().filePath());
    // Empties the stamina as a separate saved change, which becomes the generation expected in the
    // backup. Were price and stamina written one after the other, the backup would hold the state
    // between them instead.
    again->addStamina(-again->getStamina());
    const std::string emptied = fixtures::readFile(store().filePath());
    ASSERT_NE(emptied, beforeRefill);
    EXPECT_TRUE(again->recoverStaminaByCocoa());
    EXPECT_EQ(fixtures::readFile(store().backupPath()), emptied);
}

TEST_F(PlayerInfoTest, ItemListTexts) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    };
    // Parsing keeps order and duplicates, accepts a leading space and reads the digits at the
    // front of an entry, so "4x" gives 4. Entries that are empty, have no number, are too large or
    // name no known item are dropped without losing the ones after them.
    for (const Case& c : {Case{"1,2,99", {1, 2}}, Case{"", {}}, Case{" 3, 1", {3, 1}}, Case{"1,1", {1, 1}},
                          Case{"abc,2,", {2}}, Case{"4x,,3", {4, 3}}, Case{"99999999999999,2", {2}}}) {
        engine::Array* items = PlayerInfo::userRecordStringToItems(c.text);
        EXPECT_EQ(ids(items), c.ids) << c.text;
    }
    EXPECT_EQ(PlayerInfo::userRecordStringFromItems(PlayerInfo::userRecordStringToItems("3,1,2")), "3,1,2");
    EXPECT_EQ(PlayerInfo::userRecordStringFromItems(engine::Array::create()), "");
}

TEST_F(PlayerInfoTest, StoredItemsFromAnotherBuild) {
    store().setStringForKey("items", "1,2,99");
    store().setStringForKey("equipedItems", "");
    store().setStringForKey("someOtherBuildsKey", "x");
    PlayerInfo* profile = PlayerInfo::create();
    // Item 99 is not in the table, so it is missing from the loaded list. Saving must still write
    // it back, so the stored text cannot be rebuilt from the loaded items alone.
    EXPECT_EQ(ids(profile->getItems()), (std::vector<int>{1, 2}));
    // Another build's item stays stored; the empty equipped list becomes the owned pair.
    EXPECT_EQ(ids(profile->getEquipedItems()), (std::vector<int>{1, 2}));
    ASSERT_TRUE(profile->save());
    EXPECT_EQ(store().getStringForKey("items"), "1,2,99");
}

TEST_F(PlayerInfoTest, AddingItemsOnceEachAndSaving) {
    PlayerInfo* profile = PlayerInfo::create();
    profile->addItemById(3);
    profile->addItemById(3);
    profile->addItemById(42);  // not an item
    // A newly created object for an item already owned: duplicates are recognised by the item, not
    // by the object's address. The null and the unknown id 42 are ignored as well.
    profile->addItem(PlayerItem::create(GameData::itemDataMap.at(1)));
    profile->addItem(nullptr);
    EXPECT_EQ(ids(profile->getItems()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(profile->hasItem(PlayerItem::create(GameData::itemDataMap.at(3))));
    EXPECT_FALSE(profile->hasItem(PlayerItem::create(GameData::itemDataMap.at(4))));
    EXPECT_EQ(store().getStringForKey("items", ""), "1,2,3");
    EXPECT_EQ(store().getStringForKey("equipedItems", ""), "1,2");

    PlayerItem* a = PlayerItem::create(GameData::itemDataMap.at(4));
    PlayerItem* b = PlayerItem::create(GameData::itemDataMap.at(2));
    // The order puts item 2 before item 4, and the swapped call must be false, as a comparison
    // used for sorting requires.
    EXPECT_TRUE(PlayerInfo::sortItems(b, a));
    EXPECT_FALSE(PlayerInfo::sortItems(a, b));
}

TEST_F(PlayerInfoTest, StageProgressFollowsTheModeBeingPlayed) {
    PlayerInfo* profile = PlayerInfo::create();
    profile->setStageNumber_(4);
    // One getter and setter pair serves both modes, with the static flag choosing the value:
    // "stageNumber" normally and "stageNumber2" in hard mode. The 4 set before the switch must
    // survive setting 2 after it.
    PlayerInfo::hardMode = true;
    EXPECT_EQ(profile->getStageNumber_(), 0);
    profile->setStageNumber_(2);
    EXPECT_EQ(profile->getStageNumber_(), 2);
    PlayerInfo::hardMode = false;
    EXPECT_EQ(profile->getStageNumber_(), 4);
    EXPECT_EQ(store().getIntegerForKey("stageNumber", 0), 4);
    EXPECT_EQ(store().getIntegerForKey("stageNumber2", 0), 2);
}

TEST_F(PlayerInfoTest, EveryChangeIsDurableAcrossARestart) {
    store().setIntegerForKey("clearNumber", 8);  // kept and written back unchanged
    PlayerInfo* profile = PlayerInfo::create();
    profile->addCocoa(9);
    profile->addItemById(3);
    profile->setReferralid("ABC123");
    profile->setReferral(2);
    profile->setReferralCocoa(1, true);
    profile->setShowReferralInput(false);
    // The referral setters above are followed by this explicit save, so it has to come before the
    // store is reopened.
    profile->saveReferralData();
    profile->setReferralCocoa(4, true);  // no such tier
    EXPECT_FALSE(profile->getReferralCocoa(4));

    // A new process: the store is read back from disk.
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    PlayerInfo* again = PlayerInfo::create();
    EXPECT_EQ(again->getCocoa(), 9);
    EXPECT_EQ(ids(again->getItems()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(again->getReferralid(), "ABC123");
    EXPECT_EQ(again->getReferral(), 2);
    EXPECT_TRUE(again->getReferralCocoa(1));
    EXPECT_FALSE(again->getReferralCocoa(2));
    EXPECT_FALSE(again->getShowReferralInput());
    EXPECT_EQ(again->getClearNumber1(), 8);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("clearNumber", 0), 8);
}

TEST_F(PlayerInfoTest, ProfileLoadedBeforeTheItemTableKeepsItsStoredItems) {
    store().setStringForKey("items", "1,2,3");
    store().setStringForKey("equipedItems", "3,1");
    // With the tables empty, the stored ids cannot be turned into items. The save made by addCocoa
    // must then leave the list texts as they are, or it would replace the player's items with
    // empty lists.
    GameData::clearData();
    LogCapture log;
    PlayerInfo* early = PlayerInfo::create();
    EXPECT_TRUE(early->addCocoa(4));  // saves
    EXPECT_TRUE(log.contains("item lists are kept as stored"));
    EXPECT_EQ(store().getStringForKey("items", ""), "1,2,3");
    EXPECT_EQ(store().getStringForKey("equipedItems", ""), "3,1");
    GameData::loadData();
    PlayerInfo* later = PlayerInfo::create();
    EXPECT_EQ(ids(later->getItems()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(later->getCocoa(), 4);
}

TEST_F(PlayerInfoTest, AProfileMadeBeforeTheTablesGetsItsLevelValuesOnceTheyLoad) {
    // A host callback that adds cocoa can reach the profile before launch loads the tables.
    store().setIntegerForKey("level", 2);
    store().setIntegerForKey("exp", 3);
    store().setIntegerForKey("stamina", 7);
    store().setStringForKey("items", "1,2,3");
    GameData::clearData();
    PlayerInfo* early = PlayerInfo::sharedPlayerInfo();
    EXPECT_TRUE(early->addCocoa(5));
    GameData::loadData();
    // The same object is asked again after the tables arrive, without a reload. Its stored stamina
    // of 7 stands and is not raised to level 2's maximum of 11, and the 5 cocoa added early are
    // kept.
    EXPECT_EQ(early->getLevel(), 2);
    EXPECT_EQ(early->getExp(), 3);
    EXPECT_EQ(early->getAttackDamage(), 12);
    EXPECT_EQ(early->getSpin(), 5);
    EXPECT_EQ(early->getSpinRecover(), 1);
    EXPECT_EQ(early->getStamina(), 7);
    EXPECT_EQ(early->getCocoa(), 5);
    EXPECT_EQ(ids(early->getItems()), (std::vector<int>{1, 2, 3}));

    // A first run: the fresh profile fills its stamina once it knows the level's maximum.
    PlayerInfo::purgeSharedPlayerInfo();
    // Removes the stored progress so that the next profile counts as a first run; otherwise it
    // would load level 2 again and keep the stored stamina.
    for (const char* key : {"level", "exp", "stamina", "items"}) store().deleteValueForKey(key);
    GameData::clearData();
    PlayerInfo* fresh = PlayerInfo::sharedPlayerInfo();
    GameData::loadData();
    EXPECT_EQ(fresh->getAttackDamage(), 11);
    EXPECT_EQ(fresh->getStamina(), 10);
}

// Only the shared profile runs the recovery and sets the mode at load; a profile made on the side
// (to read the store) leaves both alone.
TEST_F(PlayerInfoTest, AProfileOnTheSideLeavesTheModeAndTheStoreAlone) {
    storeProfile(1, 5, 4, 5000);  // two points of recovery due
    const int savedTime = store().getIntegerForKey("savetime", 0);
    PlayerInfo::hardMode = true;
    PlayerInfo* aside = PlayerInfo::create();
    // Holds the profile through the frames run below; the release further down gives this
    // reference back.
    aside->retain();
    EXPECT_TRUE(PlayerInfo::hardMode);
    EXPECT_EQ(aside->getStamina(), 4);
    // Eleven seconds of frames, long enough for a ten-second schedule to fire if the profile had
    // registered one.
    for (int frame = 0; frame < 11 * 60; ++frame) engine::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_EQ(store().getIntegerForKey("stamina", 0), 4);
    EXPECT_EQ(store().getIntegerForKey("savetime", 0), savedTime);
    aside->release();

    // Loading the same stored values as the shared profile does both things at once: the mode goes
    // back to normal, and the 5000 s give two points, 4 + 2 = 6, which are also saved.
    PlayerInfo* shared = PlayerInfo::sharedPlayerInfo();
    EXPECT_FALSE(PlayerInfo::hardMode);
    EXPECT_EQ(shared->getStamina(), 6);
    EXPECT_EQ(store().getIntegerForKey("stamina", 0), 6);
}

TEST_F(PlayerInfoTest, LoadingTellsAnalyticsTheLevelProgressAndCocoa) {
    storeProfile(7, 3, 5, 0);
    store().setIntegerForKey("cocoa", 42);
    store().setIntegerForKey("stageNumber", 12);
    store().setIntegerForKey("stageNumber2", 4);
    // Only the loading matters here, so the result is not kept. A profile made with create()
    // reports too, with "stageNumber" sent as mode1 and "stageNumber2" as mode2.
    PlayerInfo::create();
    const std::string data = Ovantis::Analytics::sharedInstance()->dataText();
    for (const char* expected : {"\"level\" : 7", "\"mode1\" : 12", "\"mode2\" : 4", "\"cocoa\" : 42"})
        EXPECT_NE(data.find(expected), std::string::npos) << expected << " in " << data;
}

TEST_F(PlayerInfoTest, SharedProfileIsOneObject) {
    PlayerInfo* shared = PlayerInfo::sharedPlayerInfo();
    EXPECT_EQ(shared, PlayerInfo::sharedPlayerInfo());
    // The change is made through one pointer and read through a fresh call, so both must reach the
    // same state.
    EXPECT_TRUE(shared->addCocoa(1));
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 1);
}

}  // namespace

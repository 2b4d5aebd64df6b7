// A returning player loses a battle and revives it with cocoa: from the hub the player takes
// mission 13 through its confirmation, plays its nine turns out without completing a line (every
// drop goes to the top-left cell, whose lines the stage's layout never lets close), and the
// defeat popup offers the revive for one cocoa of the three the popup shows. The player takes it
// (a hurried second tap charges nothing more): the cocoa is one less, stored, the popup is gone
// and the battle counts its turns again from five. One more turn is played; the three enemies'
// 215 hit points are more than a few turns of play can take, so the tester's end-battle step wins
// it, and the result's grants (the first clear's two cocoa, the stage count, the experience and
// the reward item) are stored before the result is shown. The shop's cocoa panel shows the
// balance afterwards. A player without cocoa is offered the packs instead: the revive opens the
// purchase popup over the defeat popup, which stays (the battle does not go on without turns), a
// pack bought on the desktop's market brings its cocoa, which the defeat popup shows once the
// purchase popup is closed, and the revive is then paid from the pack. Killed at any moment, the next start finds each revive paid or not,
// each pack's cocoa whole or absent, and the result's grants whole or absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Story.h"
#include "fixtures/SavedStates.h"

namespace {

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
// The front icon of the left queue dropped on the board's top-left cell (301, 1070); stage 13's
// layout keeps every line through that cell open, so the turn deals no damage. A turn resolves
// within ten seconds.
const std::string kEmptyTurn = "drag 451 150 301 1070 0.5\nwait 10";
constexpr int kTurns = 9;                   // stage 13's turns
const std::string kRevive = "tap 926 250";  // the defeat popup's "1 cocoa" button

constexpr int kCocoaAtStart = 3;
constexpr int kStage = 13;
constexpr int kPackCocoa = 10;  // the first pack of the purchase popup
const char* const kMarketBalance = "iap_balance_cocoa_coins";

double number(const story::SceneDump& dump, const char* className, const char* field) {
    const rapidjson::Value* found = dump.find(className);
    return found && found->HasMember(field) && (*found)[field].IsNumber() ? (*found)[field].GetDouble() : -1;
}

std::string text(const story::SceneDump& dump, const char* className, const char* field) {
    const rapidjson::Value* found = dump.find(className);
    return found && found->HasMember(field) && (*found)[field].IsString() ? (*found)[field].GetString() : "";
}

struct Beats {
    size_t confirmation, battle, firstTurn, lost;
    size_t revived, turnAfterRevive, won, shop;                          // with cocoa
    size_t purchase, asked, bought, closed, revivedFromPack;  // without
};

// From the splash to the defeat popup of mission 13, every turn played without a line.
story::Launch missionLost(Beats& at) {
    story::Launch launch;
    launch.add(story::kToTheHub, "StageSelectScene");
    launch.add("back\nwait 0.5", "StageSelectScene");                          // the deal of the day greets the player
    at.confirmation = launch.add("tap 400 1650\nwait 1", "StageSelectScene");  // mission 13, the top row
    at.battle = launch.add("tap 840 880\nwait 6", "GameSceneTTT");             // the confirmation's yes
    at.firstTurn = launch.add(kEmptyTurn, "GameSceneTTT");
    for (int turn = 2; turn < kTurns; ++turn) launch.add(kEmptyTurn, "GameSceneTTT");
    at.lost = launch.add(kEmptyTurn, "GameSceneTTT");
    return launch;
}

// The way to the defeat as the player saw it and as it was stored.
void expectMissionLost(const story::Played& played, const Beats& at, int cocoa) {
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const int stamina = played.settingsAtStart(0).integer("stamina");
    ASSERT_EQ(played.settingsAtStart(0).integer("cocoa"), cocoa);
    // The mission row's confirmation, then the battle of stage 13 for its three stamina.
    EXPECT_EQ(scene(at.confirmation).count("ConfirmPopupLayer"), 1);
    EXPECT_EQ(number(scene(at.battle), "GameSceneTTT", "stageId"), kStage);
    EXPECT_EQ(played.settings(0, at.battle).integer("stamina"), stamina - 3);
    EXPECT_EQ(number(scene(at.firstTurn), "GameLayer", "turnsRemain"), kTurns - 1);
    // The last turn played out: the defeat popup, over a lost battle, with the player's cocoa.
    const story::SceneDump& lost = scene(at.lost);
    ASSERT_NE(lost.find("ResultFailLayer"), nullptr) << "no defeat popup after " << kTurns << " turns";
    EXPECT_EQ(text(lost, "GameSceneTTT", "outcome"), "lost");
    EXPECT_EQ(number(lost, "GameLayer", "turnsRemain"), 0);
    EXPECT_TRUE(lost.showsText("You have " + std::to_string(cocoa)));
    EXPECT_EQ(played.settings(0, at.lost).integer("cocoa"), cocoa);
}

story::Story revivedBattle(Beats& at) {
    story::Story revived;
    revived.settingsFrom = fixtures::savedState("past-tutorial-stage-12");
    story::Launch launch = missionLost(at);
    // Leaving, the popup may show a full-screen ad (two seconds over the battle) before play goes on.
    at.revived = launch.add(kRevive + "\n" + kRevive + "\nwait 3", "GameSceneTTT");
    at.turnAfterRevive = launch.add(kEmptyTurn, "GameSceneTTT");
    at.won = launch.add("end-battle won\nwait 2", "GameSceneTTT");
    // The result closes on a tap (no level is gained), then the shop button.
    launch.add("tap 100 1000\nwait 3", "StageSelectScene");
    at.shop = launch.add("tap 806 150\nwait 3", "GizmekScene2");
    revived.launches = {launch};
    return revived;
}

story::Story revivedFromAPack(Beats& at) {
    story::Story revived;
    revived.settingsFrom = fixtures::savedState("no-cocoa");
    revived.keptKeys.push_back(kMarketBalance);
    story::Launch launch = missionLost(at);
    at.purchase = launch.add(kRevive + "\nwait 3", "GameSceneTTT");
    at.asked = launch.add("tap 576 1563\nwait 0.5", "GameSceneTTT");    // the ten-cocoa pack
    at.bought = launch.add("tap 276 717\nwait 1", "GameSceneTTT");      // the market's "Buy"
    at.closed = launch.add("tap 1031 1788\nwait 0.5", "GameSceneTTT");  // the purchase popup's cross
    at.revivedFromPack = launch.add(kRevive + "\nwait 3", "GameSceneTTT");
    at.turnAfterRevive = launch.add(kEmptyTurn, "GameSceneTTT");
    revived.launches = {launch};
    return revived;
}

TEST(RevivedBattleStory, ALostBattleRevivedForOneCocoaGoesOnAndItsVictoryIsStored) {
    Beats at{};
    const story::Story revived = revivedBattle(at);
    const story::Played played = story::play(revived);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const auto stored = [&played](size_t beat) -> const story::SettingsDump& { return played.settings(0, beat); };
    expectMissionLost(played, at, kCocoaAtStart);

    // The revive: one cocoa, once, stored; the popup gone and the battle on again with five turns.
    const story::SceneDump& back = scene(at.revived);
    EXPECT_EQ(back.find("ResultFailLayer"), nullptr);
    EXPECT_EQ(back.find("PurchasePopupLayer"), nullptr);
    EXPECT_EQ(text(back, "GameSceneTTT", "outcome"), "fighting");
    EXPECT_EQ(number(back, "GameLayer", "turnsRemain"), 5);
    EXPECT_EQ(stored(at.revived).integer("cocoa"), kCocoaAtStart - 1);
    // The battle takes its turns again: one is played, and no defeat follows it.
    const story::SceneDump& playing = scene(at.turnAfterRevive);
    EXPECT_EQ(number(playing, "GameLayer", "turnsRemain"), 4);
    EXPECT_EQ(number(playing, "GameLayer", "resolvedTurns"), kTurns + 1);
    EXPECT_EQ(playing.find("ResultFailLayer"), nullptr);
    EXPECT_EQ(stored(at.turnAfterRevive).integer("cocoa"), kCocoaAtStart - 1);

    // The victory: the result shows the first clear's bonus, and every grant is stored with it.
    const story::SceneDump& won = scene(at.won);
    ASSERT_NE(won.find("ResultLayer2"), nullptr);
    EXPECT_TRUE(won.showsText("+2"));
    const story::SettingsDump& before = stored(at.turnAfterRevive);
    const story::SettingsDump& after = stored(at.won);
    EXPECT_EQ(after.integer("cocoa"), kCocoaAtStart - 1 + 2);
    EXPECT_EQ(after.integer("stageNumber"), kStage);
    EXPECT_TRUE(after.integer("exp") != before.integer("exp") || after.integer("level") > before.integer("level"));
    EXPECT_NE(after.text("items"), before.text("items"));
    // The shop's cocoa panel shows what is stored.
    EXPECT_TRUE(scene(at.shop).showsText("X " + std::to_string(kCocoaAtStart - 1 + 2)));

    EXPECT_TRUE(story::survivesKill(revived, played));
}

TEST(RevivedBattleStory, WithoutCocoaTheReviveOffersAPackThatPaysForTheNextRevive) {
    Beats at{};
    const story::Story revived = revivedFromAPack(at);
    const story::Played played = story::play(revived);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const auto stored = [&played](size_t beat) -> const story::SettingsDump& { return played.settings(0, beat); };
    expectMissionLost(played, at, 0);

    // No cocoa: the packs instead of the turns, over the defeat popup; the battle stays lost.
    const story::SceneDump& offered = scene(at.purchase);
    EXPECT_NE(offered.find("ResultFailLayer"), nullptr);
    ASSERT_NE(offered.find("PurchasePopupLayer"), nullptr);
    EXPECT_TRUE(offered.showsText("US$0.99"));
    EXPECT_EQ(text(offered, "GameSceneTTT", "outcome"), "lost");
    EXPECT_EQ(number(offered, "GameLayer", "turnsRemain"), 0);
    EXPECT_EQ(stored(at.purchase).integer("cocoa"), 0);
    // The market asks over the battle; the pack's ten cocoa arrive, stored with the framework's own.
    EXPECT_TRUE(scene(at.asked).showsText("Buy com.quorvel.morvax.cocoapack1 for US$0.99?"));
    EXPECT_EQ(scene(at.bought).find("DesktopOverlay"), nullptr);
    EXPECT_EQ(stored(at.bought).integer("cocoa"), kPackCocoa);
    EXPECT_EQ(stored(at.bought).integer(kMarketBalance), kPackCocoa);
    // Closed, the purchase popup leaves the defeat popup showing the pack's cocoa.
    const story::SceneDump& closed = scene(at.closed);
    EXPECT_EQ(closed.find("PurchasePopupLayer"), nullptr);
    ASSERT_NE(closed.find("ResultFailLayer"), nullptr);
    EXPECT_EQ(text(closed, "GameSceneTTT", "outcome"), "lost");
    EXPECT_EQ(number(closed, "GameLayer", "turnsRemain"), 0);
    EXPECT_TRUE(closed.showsText("You have " + std::to_string(kPackCocoa)));
    // The revive is paid from it, once, and the battle takes five turns again.
    const story::SceneDump& back = scene(at.revivedFromPack);
    EXPECT_EQ(back.find("ResultFailLayer"), nullptr);
    EXPECT_EQ(back.find("PurchasePopupLayer"), nullptr);
    EXPECT_EQ(number(back, "GameLayer", "turnsRemain"), 5);
    EXPECT_EQ(stored(at.revivedFromPack).integer("cocoa"), kPackCocoa - 1);
    EXPECT_EQ(number(scene(at.turnAfterRevive), "GameLayer", "turnsRemain"), 4);
    EXPECT_EQ(stored(at.turnAfterRevive).integer("cocoa"), kPackCocoa - 1);
    EXPECT_EQ(stored(at.turnAfterRevive).integer(kMarketBalance), kPackCocoa);

    EXPECT_TRUE(story::survivesKill(revived, played));
}

}  // namespace

// The hub played by the real program from a saved state: the splash and the title lead a
// returning player to the mission lists, a row's confirmation starts the battle and pays its
// stamina once, and the player bar's buttons reach the equipment and status screens.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::TempDir;

// From the splash (its referral answer given the real time it needs) through the title: the
// first touch skips the intro, the second goes into the game.
const std::string kToTheHub = "wait 6.5\nwait-network 10\nwait 1\ntap 576 1024\nwait 0.2\ntap 576 1024\nwait 2\n";

fixtures::ProcessResult play(const TempDir& dir, const std::string& steps) {
    return fixtures::runProcess(ZV_ZOLVARA, {"--headless", "--script", dir.write("play.txt", steps), "--frame",
                                             "720x1280", "--data-dir", dir.file("data"), "--clock", "1700000000",
                                             "--settings-from", fixtures::savedState("past-tutorial-stage-12")});
}

struct Dump {
    rapidjson::Document doc;
    explicit Dump(const std::string& text) { doc.Parse(text.c_str()); }
    bool ok() const { return doc.IsObject() && doc.HasMember("tree"); }
    int count(const std::string& className) const { return ok() ? countIn(doc["tree"], className) : 0; }

private:
    static int countIn(const rapidjson::Value& node, const std::string& className) {
        int n = className == node["class"].GetString() ? 1 : 0;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray()) n += countIn(child, className);
        return n;
    }
};

int settingInt(const std::string& settingsJson, const char* key) {
    rapidjson::Document doc;
    doc.Parse(settingsJson.c_str());
    return doc.IsObject() && doc.HasMember(key) && doc[key].IsInt() ? doc[key].GetInt() : -1;
}

TEST(HubRunTest, TheTitleLeadsToTheHubWhoseRowStartsTheBattleForItsStamina) {
    TempDir dir;
    auto run = play(dir, kToTheHub + "dump-scene " + dir.file("hub.json") +
                             "\n"
                             // The deal of the day greets the player; the back key closes it.
                             "back\nwait 0.5\n"
                             // Mission 13 at the top of the list, then the confirmation's yes, twice.
                             "tap 400 1650\nwait 1\ntap 840 880\ntap 840 880\nwait 3\n"
                             "dump-scene " +
                             dir.file("battle.json") + "\ndump-settings " + dir.file("settings.json") + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    Dump hub(dir.read("hub.json"));
    ASSERT_TRUE(hub.ok());
    ASSERT_STREQ(hub.doc["scene"].GetString(), "StageSelectScene") << run.standardError;
    EXPECT_EQ(hub.count("StageSelectScene"), 1);
    EXPECT_GE(hub.count("MissionTableCellLayer"), 6);
    EXPECT_EQ(hub.count("PlayerBarLayer"), 1);
    EXPECT_EQ(hub.count("PromotionLayer"), 1);

    Dump battle(dir.read("battle.json"));
    EXPECT_EQ(battle.count("GameSceneTTT"), 1);
    // Stage 13 costs 3 of the player's 17 stamina, paid once.
    EXPECT_EQ(settingInt(dir.read("settings.json"), "stamina"), 14);
}

TEST(HubRunTest, ThePlayerBarReachesTheEquipmentAndStatusScreens) {
    TempDir dir;
    auto run = play(dir, kToTheHub +
                             // The deal of the day greets the player and keeps the bar below
                             // from touches until it is closed (the back key). Then the
                             // equipment button (second of five), then the status button.
                             "back\nwait 0.5\ntap 345 110\nwait 1.5\ndump-scene " + dir.file("inventory.json") +
                             "\ntap 576 110\nwait 1.5\ndump-scene " + dir.file("status.json") + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(Dump(dir.read("inventory.json")).count("InventoryLayer"), 1);
    EXPECT_EQ(Dump(dir.read("status.json")).count("PlayerInfoScene2"), 1);
}

// The settings menu's log-in row, then three back keys 0.1 s apart: each starts a transition that
// replaces the one before. The log-in answer a second later must reach no screen that went
// (under the sanitizers a freed settings menu would be a use after free), and the run goes on.
TEST(HubRunTest, ALogInAnswerAfterRapidBackKeysReachesNoScreenThatWent) {
    TempDir dir;
    auto run = play(dir, "show-screen Settings\nwait 1.5\ntap 576 608\n"
                         "back\nwait 0.1\nback\nwait 0.1\nback\nwait 1\n"
                         "host QuorvLoginstatusChangedCallback \"ok\"\nwait 1\n"
                         "dump-scene " + dir.file("after.json") + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.standardError.substr(
        run.standardError.size() > 4000 ? run.standardError.size() - 4000 : 0);
    EXPECT_TRUE(Dump(dir.read("after.json")).ok());
}

}  // namespace

// The layers on top played by the real program, as a player with real fingers meets them: the
// back key and the return to the foreground never open the pause menu under another layer, quick
// double and triple taps start no purchase and no battle, the ranking's and the log-in's back
// keys close only them, the tutorial's last step leaves the hub's back key to the daily bonus, a
// drag cut by the pause menu or a second finger drops nothing, and a revive that cannot be paid
// never lets the battle go on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::TempDir;

// 720 x 1280: the visible area is 1152 x 2048. From the splash through the title to the hub,
// where the deal of the day greets the player; the back key closes it.
const std::string kToTheHub =
    "wait 6.5\nwait-network 10\nwait 1\ntap 576 1024\nwait 0.2\ntap 576 1024\nwait 2\nback\nwait 0.5\n";
const std::string kTopMission = "tap 400 1650\nwait 1\n";  // the newest mission's row
const std::string kYes = "840 880";                          // a question's "yes" (the right button)
const std::string kRevive = "926 250";                       // the defeat popup's "1 cocoa" button
const std::string kLeftIcon = "451 150";                     // the left queue's front icon

struct Node {
    const rapidjson::Value* v = nullptr;
    explicit operator bool() const { return v != nullptr; }
    double number(const char* field) const {
        return v && v->HasMember(field) && (*v)[field].IsNumber() ? (*v)[field].GetDouble() : -1;
    }
    std::string text(const char* field) const {
        return v && v->HasMember(field) && (*v)[field].IsString() ? (*v)[field].GetString() : "";
    }
    bool flag(const char* field) const { return v && v->HasMember(field) && (*v)[field].IsTrue(); }
};

struct Dump {
    rapidjson::Document doc;
    explicit Dump(const std::string& text) { doc.Parse(text.c_str()); }
    bool ok() const { return doc.IsObject() && doc.HasMember("tree"); }
    std::string scene() const { return ok() ? doc["scene"].GetString() : ""; }
    int count(const std::string& className) const { return ok() ? countIn(doc["tree"], className) : 0; }
    Node find(const std::string& className, int tag = -2) const {
        return Node{ok() ? findIn(doc["tree"], className, tag) : nullptr};
    }

private:
    static int countIn(const rapidjson::Value& node, const std::string& className) {
        int n = className == node["class"].GetString() ? 1 : 0;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray()) n += countIn(child, className);
        return n;
    }
    static const rapidjson::Value* findIn(const rapidjson::Value& node, const std::string& className, int tag) {
        if (className == node["class"].GetString() && (tag == -2 || node["tag"].GetInt() == tag)) return &node;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray())
                if (const rapidjson::Value* found = findIn(child, className, tag)) return found;
        return nullptr;
    }
};

int setting(const std::string& settingsJson, const char* key) {
    rapidjson::Document doc;
    doc.Parse(settingsJson.c_str());
    return doc.IsObject() && doc.HasMember(key) && doc[key].IsInt() ? doc[key].GetInt() : -1;
}

struct Played {
    fixtures::ProcessResult result;
    TempDir dir;
};

// Plays `steps` from the saved state `state` (a name of the fixtures, or a file) with `flags`;
// "dump NAME" in the steps writes the scene to NAME.json and "settings NAME" the store.
void play(Played& run, const std::string& state, const std::vector<std::string>& flags, std::string steps) {
    for (const char* step : {"dump ", "settings "}) {
        for (size_t at = steps.find(step); at != std::string::npos; at = steps.find(step, at)) {
            const size_t end = steps.find('\n', at);
            const std::string name = steps.substr(at + std::strlen(step), end - at - std::strlen(step));
            const std::string line = std::string(step[0] == 'd' ? "dump-scene " : "dump-settings ") +
                                     run.dir.file(name + ".json");
            steps.replace(at, end - at, line);
            at += line.size();
        }
    }
    std::vector<std::string> args = {"--headless", "--script", run.dir.write("play.txt", steps), "--frame", "720x1280",
                                      "--data-dir", run.dir.file("data"), "--clock", "1700000000",
                                      "--settings-from", state.find('/') == std::string::npos ? fixtures::savedState(state) : state};
    args.insert(args.end(), flags.begin(), flags.end());
    run.result = fixtures::runProcess(ZV_ZOLVARA, args);
}

// A saved state of the fixtures with some keys set to JSON values; the file written for `run`.
std::string edited(const Played& run, const std::string& name,
                   const std::vector<std::pair<const char*, std::string>>& values) {
    rapidjson::Document doc;
    doc.Parse(fixtures::readFile(fixtures::savedState(name)).c_str());
    for (const auto& [key, json] : values) {
        rapidjson::Document value(&doc.GetAllocator());
        value.Parse(json.c_str());
        if (doc.HasMember(key)) doc.RemoveMember(key);
        doc.AddMember(rapidjson::Value(key, doc.GetAllocator()), rapidjson::Value(value, doc.GetAllocator()),
                      doc.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return run.dir.write(name + "-edited.json", buffer.GetString());
}

Dump dumped(const Played& run, const std::string& name) { return Dump(run.dir.read(name + ".json")); }

// The back key over the defeat popup and over the result: it goes to that layer alone, and the
// pause menu does not open under it (where its hidden buttons took the visible ones' taps).
TEST(ModalRunTest, TheBackKeyOverTheDefeatOrTheResultOpensNoPauseMenuUnderIt) {
    for (const char* outcome : {"lost", "won"}) {
        SCOPED_TRACE(outcome);
        Played run;
        play(run, "past-tutorial-stage-12", {"--stage", "13"},
             std::string("wait 3\nend-battle ") + outcome + "\nwait 1\nback\ndump after\nwait 2\ndump later\n");
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
        const Dump after = dumped(run, "after");
        ASSERT_TRUE(after.ok());
        EXPECT_EQ(after.count("PausePopup"), 0);
        EXPECT_FALSE(after.find("GameSceneTTT").flag("paused"));
        // The defeat's back key gives the battle up; the result's closes it (its level-up panel
        // first): both lead back to the missions, never into a paused battle.
        const Dump later = dumped(run, "later");
        EXPECT_EQ(later.count("PausePopup"), 0);
    }
}

// Back from the background on tutorial stage 2: the tutorial stays in charge (no pause menu
// hidden under its overlay, the battle runs), and its next tap moves it on.
TEST(ModalRunTest, TheForegroundReturnOnATutorialStageLeavesTheTutorialInCharge) {
    Played run;
    play(run, "tutorial-done", {"--stage", "2"},
         "wait 3\ndump before\nbackground\nwait 1\nforeground\nwait 0.5\ndump back\ntap 576 1000\nwait 0.5\ndump "
         "tapped\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
    const int step = static_cast<int>(dumped(run, "before").find("TutorialLayer").number("step"));
    ASSERT_EQ(step, 7);
    const Dump back = dumped(run, "back");
    EXPECT_EQ(back.count("PausePopup"), 0);
    EXPECT_FALSE(back.find("GameSceneTTT").flag("paused"));
    EXPECT_EQ(dumped(run, "tapped").find("TutorialLayer").number("step"), 8);
}

// Quick repeated taps on a question's "yes": with no cocoa the first opens the purchase popup
// and the next must not buy the pack that lies under the finger; with exactly two cocoa the
// first refills the stamina and the next must not fall through to a mission row and start it.
// The same for a deal too dear in the shop.
TEST(ModalRunTest, DoubleAndTripleTapsStartNoPurchaseAndNoBattle) {
    struct Case {
        const char* name;
        const char* state;
        std::string steps;
        bool refilled;
    };
    const std::string yes = "tap " + kYes + "\n";
    const std::string deal = "tap 806 150\nwait 3\ntap 576 1600\nwait 1\n";  // the shop's daily deals
    const std::string dear = "tap 768 875\n";  // a deal of five cocoa, for a player holding three
    const Case cases[] = {
        {"refill, double, no cocoa", "no-cocoa-no-stamina", kTopMission + yes + yes, false},
        {"refill, triple, no cocoa", "no-cocoa-no-stamina", kTopMission + yes + yes + yes, false},
        {"refill, double, two cocoa", "no-cocoa-no-stamina", "host giveCoins 2\nwait 0.5\n" + kTopMission + yes + yes,
         true},
        {"refill, triple, two cocoa", "no-cocoa-no-stamina",
         "host giveCoins 2\nwait 0.5\n" + kTopMission + yes + yes + yes, true},
        {"deal, double", "past-tutorial-stage-12", deal + dear + dear, false},
        {"deal, triple", "past-tutorial-stage-12", deal + dear + dear + dear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played run;
        play(run, c.state, {}, kToTheHub + c.steps + "wait 4\ndump end\nsettings stored\n");
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
        const Dump end = dumped(run, "end");
        ASSERT_TRUE(end.ok());
        EXPECT_EQ(end.count("DesktopOverlay"), 0) << "a pack purchase was started";
        EXPECT_NE(end.scene(), "GameSceneTTT") << "a battle was started";
        EXPECT_EQ(end.count("InternalBannerScene"), 0) << "a battle was started";
        EXPECT_EQ(end.count("ConfirmPopupLayer"), 0) << "a mission's question was opened";
        if (c.refilled) {
            EXPECT_EQ(setting(run.dir.read("stored.json"), "cocoa"), 0);
        }
    }
}

// The ranking over the result and the log-in over it: the back key closes only the overlay; the
// result stays and the battle panel below neither pauses nor opens its menu.
TEST(ModalRunTest, TheRankingAndLogInBackKeysCloseOnlyTheOverlay) {
    struct Case {
        const char* name;
        bool registered;
        const char* overlay;
    };
    for (const Case& c : {Case{"ranking", true, "RankingLayer2"}, Case{"log-in", false, "LoginLayer2"}}) {
        SCOPED_TRACE(c.name);
        Played run;
        std::string state = "past-tutorial-stage-12";
        if (c.registered)
            state = edited(run, "past-tutorial-stage-12",
                           {{"leaderboard_devicename", "\"dev-7\""}, {"leaderboard_game", "\"morvax\""}});
        // The level-up panel (if any) is dismissed first; then the ranking button.
        play(run, state, {"--stage", "13"},
             "wait 3\nend-battle won\nwait 2\ntap 876 280\nwait 1.5\ndump open\nback\nwait 0.5\ndump closed\n");
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
        ASSERT_EQ(dumped(run, "open").count(c.overlay), 1);
        const Dump closed = dumped(run, "closed");
        EXPECT_EQ(closed.count(c.overlay), 0);
        EXPECT_EQ(closed.count("ResultLayer2"), 1);
        EXPECT_EQ(closed.count("PausePopup"), 0);
        EXPECT_FALSE(closed.find("GameSceneTTT").flag("paused"));
    }
}

// The tutorial's last step, reached in the shop, flips to the hub, where the first daily bonus
// greets the player: the back key closes the bonus popup and opens no exit question.
TEST(ModalRunTest, AfterTheTutorialsLastStepTheBackKeyClosesTheDailyBonusOnly) {
    Played run;
    // The tutorial's player on the shop's steps, a day after the first bonus.
    const std::string state = edited(run, "tutorial-done", {{"is_new_user", "true"}});
    play(run, state, {"--clock", "1700086400"},
         "wait 6.5\nwait-network 10\nwait 1\ntap 576 1024\nwait 0.2\ntap 576 1024\nwait 2\n"
         "show-screen Shop\nwait 2\ndump shop\n"
         "tap 126 1625\nwait 1\ntap 576 1000\nwait 0.5\ntap 576 1000\nwait 0.5\ntap 576 1000\nwait 2\n"
         "dump hub\nback\nwait 0.5\ndump after\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
    ASSERT_EQ(dumped(run, "shop").find("TutorialLayer").number("step"), 23);
    const Dump hub = dumped(run, "hub");
    ASSERT_EQ(hub.scene(), "StageSelectScene");
    ASSERT_EQ(hub.count("DailyBonusPopupLayer"), 1);
    const Dump after = dumped(run, "after");
    EXPECT_EQ(after.count("DailyBonusPopupLayer"), 0);
    EXPECT_EQ(after.count("ConfirmPopupLayer"), 0) << "the exit question opened";
    EXPECT_EQ(after.scene(), "StageSelectScene");
}

// A drag cut by the back key (the pause menu) or by a second finger: the icon is back in its slot
// at its own size at once, and the fingers' later moves and releases drop nothing.
TEST(ModalRunTest, ADragCutByThePauseMenuOrASecondFingerDropsNothing) {
    struct Case {
        const char* name;
        std::string cut, after;
    };
    const Case cases[] = {
        {"back key", "back\nwait 0.2\n", "back\nwait 0.2\nmove 310 1060\nup 310 1060\n"},
        {"second finger", "down 700 700 1\n", "up 700 700 1\nmove 310 1060 0\nup 310 1060 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played run;
        play(run, "past-tutorial-stage-12", {"--stage", "13"},
             "wait 3\ndump before\ndown " + kLeftIcon + " 0\nmove 400 600 0\nmove 301 1070 0\n" + c.cut +
                 "dump cut\n" + c.after + "wait 1\ndump after\n");
        ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
        const Dump before = dumped(run, "before");
        const Dump cut = dumped(run, "cut");
        const Node icon = cut.find("ItemNode", 1001);  // the left queue's front icon
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon.number("scaleX"), 1);
        EXPECT_EQ((*icon.v)["position"]["x"].GetDouble(), 451);
        EXPECT_EQ((*icon.v)["position"]["y"].GetDouble(), 150);
        const Dump after = dumped(run, "after");
        EXPECT_FALSE(after.find("GameLayer").flag("counting"));
        EXPECT_EQ(after.find("ChessBoard").text("cells"), before.find("ChessBoard").text("cells"));
        EXPECT_EQ(after.find("ItemNode", 1001).number("scaleX"), 1);
    }
}

// A revive at no cocoa: the purchase popup opens over the defeat, which stays when it closes; the
// battle stays lost, takes no turn and grants nothing.
TEST(ModalRunTest, AReviveThatCannotBePaidNeverLetsTheBattleGoOn) {
    Played run;
    play(run, "no-cocoa", {"--stage", "13"},
         "wait 3\nend-battle lost\nwait 1\ntap " + kRevive + "\nwait 1\ndump offered\ntap 1031 1788\nwait 1\n"
         "dump closed\ndrag 451 150 301 1070 0.5\nwait 10\ndump tried\nsettings stored\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;
    const Dump offered = dumped(run, "offered");
    EXPECT_EQ(offered.count("ResultFailLayer"), 1);
    EXPECT_EQ(offered.count("PurchasePopupLayer"), 1);
    EXPECT_EQ(offered.find("GameSceneTTT").text("outcome"), "lost");
    const Dump closed = dumped(run, "closed");
    EXPECT_EQ(closed.count("PurchasePopupLayer"), 0);
    EXPECT_EQ(closed.count("ResultFailLayer"), 1);
    const Dump tried = dumped(run, "tried");
    EXPECT_EQ(tried.count("ResultFailLayer"), 1);
    EXPECT_EQ(tried.find("GameSceneTTT").text("outcome"), "lost");
    EXPECT_EQ(tried.find("GameLayer").number("turnsRemain"), offered.find("GameLayer").number("turnsRemain"));
    EXPECT_EQ(tried.find("GameLayer").number("resolvedTurns"), offered.find("GameLayer").number("resolvedTurns"));
    EXPECT_EQ(setting(run.dir.read("stored.json"), "stageNumber"), 12);
    EXPECT_EQ(setting(run.dir.read("stored.json"), "cocoa"), 0);
}

}  // namespace

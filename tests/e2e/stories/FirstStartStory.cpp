// A new player's first start, from the splash and the language choice to the end of the tutorial,
// checked step by step from scene dumps: the opening taps of stage 1, the drops forced onto cells 3
// and 4, the steps left by a resolved turn, the mission rows of stage selection that alone pass a
// touch, stage 2's item step, stage 3's steps and its victory, the equipment, status and shop steps
// of the menus, and step 26 ending it for good. Battles after their tutorial steps are ended with
// the tester's end-battle step: the tutorial, not the player's skill, is under test here. Killed at any moment,
// the next start keeps the language, the stages and the tutorial's end as far as they were shown.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Story.h"
#include "fixtures/SavedStates.h"

namespace {

// One action of the player and what the screen shows after it: the running scene's class and the
// tutorial overlay's step (kNoOverlay: none on the screen).
struct TutorialBeat {
    std::string action;
    std::string scene;
    int step;
    std::vector<std::vector<std::string>> earlierWrites = {};  // as story::Beat has them
};
constexpr int kNoOverlay = -1;

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
const std::vector<TutorialBeat> kPlay = {
    // The first start: the splash and the promotion event scene (the services are away, so it
    // closes at once) lead to the language choice, then the title.
    {"wait 6.5\nwait-network 5\nwait 2", "LanguageScene", kNoOverlay},
    {"tap 576 1600\nwait 3", "TitleScene", kNoOverlay},
    {"tap 576 1024\nwait 0.5", "TitleScene", kNoOverlay},  // the intro gives way to the still title
    {"tap 576 1024\nwait 4", "GameSceneTTT", 0},           // a new player goes straight into stage 1
    {"tap 576 1000", "GameSceneTTT", 41},
    {"tap 576 1000", "GameSceneTTT", 42},
    {"tap 576 1000", "GameSceneTTT", 1},
    {"tap 576 1000", "GameSceneTTT", 43},
    {"tap 576 1000", "GameSceneTTT", 2},
    {"tap 576 1000", "GameSceneTTT", 44},
    {"tap 576 1000", "GameSceneTTT", 4},
    {"drag 701 150 900 900 0.5", "GameSceneTTT", 4},    // the right half does not reach the battle at step 4
    {"drag 451 150 300 900 0.5", "GameSceneTTT", 6},    // a drop anywhere lands on cell 3
    {"wait 8", "GameSceneTTT", 9},                      // the turn resolves
    {"drag 451 150 100 1200 0.5", "GameSceneTTT", 10},  // this drop lands on cell 4
    {"wait 9", "GameSceneTTT", 31},                     // the turn's damage ends stage 1; the result takes the touches
    {"wait 2\ntap 100 1000\nwait 3", "StageSelectScene", 32},
    {"tap 576 1000", "StageSelectScene", 33},
    {"tap 576 1000", "StageSelectScene", 33},     // outside the mission row: swallowed
    {"tap 576 1700\nwait 4", "GameSceneTTT", 7},  // the row starts stage 2 at once
    {"tap 576 1000", "GameSceneTTT", 8},
    {"tap 121 324\nwait 2.5", "GameSceneTTT", 35},  // the left item is used; its power plays before the text
    {"tap 576 1000", "GameSceneTTT", 36},
    {"tap 576 1000", "GameSceneTTT", 10},
    {"tap 576 1000", "GameSceneTTT", 31},  // a tap in step 10 leads to free play
    {"end-battle won\nwait 2\ntap 100 1000\nwait 1\ntap 100 1000\nwait 3", "StageSelectScene", 37},
    {"tap 576 1000", "StageSelectScene", 37},
    {"tap 576 1700\nwait 4", "GameSceneTTT", 11},
    {"tap 576 1000", "GameSceneTTT", 40},
    {"tap 576 1000", "GameSceneTTT", 12},
    {"drag 701 150 900 900 0.5", "GameSceneTTT", 10},  // the right icon's drop lands on cell 4
    {"wait 9", "GameSceneTTT", 11},                    // without a tap, the next resolution leads to 11
    {"end-battle won", "GameSceneTTT", 16},            // the victory on stage 3
    {"wait 2\ntap 100 1000\nwait 1\ntap 100 1000\nwait 3", "StageSelectScene", 17},
    {"tap 345 95\nwait 2", "InventoryScene", 18},                  // the player bar's equipment button
    {"drag 1096 1748 952 280 1.0\nwait 1", "InventoryScene", 19},  // an item dragged onto the bar
    {"tap 576 95\nwait 2", "PlayerInfoScene2", 21},                // the status button
    {"tap 806 150\nwait 3", "GizmekScene2", 23},                   // the shop button: the daily deals
    {"tap 126 1625\nwait 1", "GizmekScene2", 24},                  // the top deal, inside the step's rectangle
    {"tap 576 1000", "GizmekScene2", 24},                          // closes the item's information
    // The same spot again only once the player has seen the information go (a tap as quick as a
    // double tap's second would count for nothing).
    {"wait 0.5\ntap 576 1000", "GizmekScene2", 25},
    // Step 26: the tutorial is over, stored at once; the hub it flips to credits the first login
    // bonus in a write of its own.
    {"tap 576 1000\nwait 2", "StageSelectScene", kNoOverlay, {{"is_new_user"}}},
    {"show-screen Battle 1\nwait 1", "GameSceneTTT", 0},  // stages 1-3 keep their overlay afterwards
};

// The step of the first tutorial overlay in the tree, or kNoOverlay.
int overlayStep(const story::SceneDump& dump) {
    const rapidjson::Value* overlay = dump.find("TutorialLayer");
    return overlay && overlay->HasMember("step") ? static_cast<int>((*overlay)["step"].GetDouble()) : kNoOverlay;
}

// The board's cell (counted from 0, as the board keeps them) in the tree, or -1 without a board.
int boardCell(const story::SceneDump& dump, int index) {
    const rapidjson::Value* board = dump.find("ChessBoard");
    if (!board || !board->HasMember("cells")) return -1;
    std::stringstream cells((*board)["cells"].GetString());
    std::string value;
    for (int i = 0; std::getline(cells, value, ','); ++i)
        if (i == index) return std::stoi(value);
    return -1;
}

story::Story firstStart() {
    story::Story first;
    first.settingsFrom = fixtures::savedState("new-player");
    story::Launch launch;
    for (const TutorialBeat& beat : kPlay) launch.beats.push_back({beat.action, beat.scene, beat.earlierWrites});
    first.launches = {launch};
    // Killed before the language was chosen the player chooses again; afterwards the title follows.
    first.resumeScenes = {"LanguageScene", "TitleScene"};
    first.keptKeys.insert(first.keptKeys.end(), {"first_lang", "current_lang"});
    return first;
}

TEST(FirstStartStory, ANewPlayerIsLedStepByStepFromTheFirstStartToTheEndOfTheTutorial) {
    const story::Story first = firstStart();
    const story::Played played = story::play(first);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    for (size_t i = 0; i < kPlay.size(); ++i)
        EXPECT_EQ(overlayStep(played.scene(0, i)), kPlay[i].step) << "after \"" << kPlay[i].action << "\"";
    // The forced drops: the first lands on cell 3 wherever it was let go, the second on cell 4.
    ASSERT_NE(played.scene(0, 11).find("ChessBoard"), nullptr);
    for (int cell = 0; cell < 9; ++cell)  // the right half's drag changed nothing
        EXPECT_EQ(boardCell(played.scene(0, 11), cell), boardCell(played.scene(0, 10), cell)) << cell;
    EXPECT_NE(boardCell(played.scene(0, 12), 3), boardCell(played.scene(0, 11), 3));
    EXPECT_NE(boardCell(played.scene(0, 14), 4), boardCell(played.scene(0, 13), 4));

    // The tutorial is over for good, stored; stages 1-3 are cleared.
    const story::SettingsDump& end = played.settings(0, kPlay.size() - 1);
    EXPECT_FALSE(end.flag("is_new_user", true)) << end.json();
    EXPECT_EQ(end.integer("stageNumber"), 3);

    EXPECT_TRUE(story::survivesKill(first, played));
}

}  // namespace

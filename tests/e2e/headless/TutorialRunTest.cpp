// A new player's first start played by the real program, from the splash and the language choice
// to the end of the tutorial, checked step by step from scene dumps: the opening taps of stage 1,
// the drops forced onto cells 3 and 4, the steps left by a resolved turn, the mission rows of stage
// selection that alone pass a touch, stage 2's item step, stage 3's steps and its victory, the
// equipment, status and shop steps of the menus, and step 26 ending it for good. Battles after their tutorial steps are ended with the tester's end-battle step: the
// tutorial, not the player's skill, is under test here.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::TempDir;

// One action of the player and what the screen shows after it: the running scene's class and the
// tutorial overlay's step (kNoOverlay: none on the screen).
struct Beat {
    std::string action;
    std::string scene;
    int step;
};
constexpr int kNoOverlay = -1;

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
const std::vector<Beat> kPlay = {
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
    {"tap 121 324", "GameSceneTTT", 35},  // the left item is used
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
    {"tap 576 1000", "GizmekScene2", 25},
    {"tap 576 1000\nwait 2", "StageSelectScene", kNoOverlay},  // step 26: the tutorial is over
    {"show-screen Battle 1\nwait 1", "GameSceneTTT", 0},       // stages 1-3 keep their overlay afterwards
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The step of the first tutorial overlay in the tree, or kNoOverlay.
int overlayStep(const rapidjson::Value& node) {
    if (std::string(node["class"].GetString()) == "TutorialLayer" && node.HasMember("step"))
        return static_cast<int>(node["step"].GetDouble());
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray()) {
            const int step = overlayStep(child);
            if (step != kNoOverlay) return step;
        }
    return kNoOverlay;
}

// The board's cells ("1,0,3,...") in the tree, or "" without a board.
std::string boardCells(const rapidjson::Value& node) {
    if (std::string(node["class"].GetString()) == "ChessBoard" && node.HasMember("cells"))
        return node["cells"].GetString();
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray()) {
            std::string cells = boardCells(child);
            if (!cells.empty()) return cells;
        }
    return "";
}

int cell(const std::string& cells, int index) {
    std::stringstream in(cells);
    std::string value;
    for (int i = 0; std::getline(in, value, ','); ++i)
        if (i == index) return std::stoi(value);
    return -1;
}

TEST(TutorialRunTest, ANewPlayerIsLedStepByStepFromTheFirstStartToTheEndOfTheTutorial) {
    TempDir dir;
    std::ostringstream script;
    for (size_t i = 0; i < kPlay.size(); ++i)
        script << kPlay[i].action << "\ndump-scene " << dir.file("beat-" + std::to_string(i) + ".json") << "\n";
    script << "dump-settings " << dir.file("settings.json") << "\n";
    auto run = fixtures::runProcess(
        ZV_ZOLVARA,
        {"--headless", "--frame", "720x1280", "--clock", "1700000000", "--seed", "3", "--data-dir", dir.file("data"),
         "--settings-from", fixtures::savedState("new-player"), "--script", dir.write("tutorial.txt", script.str())});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    std::vector<std::string> cells(kPlay.size());
    for (size_t i = 0; i < kPlay.size(); ++i) {
        rapidjson::Document dump;
        dump.Parse(readFile(dir.file("beat-" + std::to_string(i) + ".json")).c_str());
        ASSERT_TRUE(dump.IsObject()) << i;
        EXPECT_EQ(dump["scene"].GetString(), kPlay[i].scene) << "after \"" << kPlay[i].action << "\"";
        EXPECT_EQ(overlayStep(dump["tree"]), kPlay[i].step) << "after \"" << kPlay[i].action << "\"";
        cells[i] = boardCells(dump["tree"]);
    }
    // The forced drops: the first lands on cell 3 wherever it was let go, the second on cell 4
    // (cells count from 0 here, as the board keeps them).
    EXPECT_EQ(cells[11], cells[10]);  // the right half's drag changed nothing
    EXPECT_NE(cell(cells[12], 3), cell(cells[11], 3));
    EXPECT_NE(cell(cells[14], 4), cell(cells[13], 4));

    // The tutorial is over for good, stored; stages 1-3 are cleared.
    rapidjson::Document settings;
    settings.Parse(readFile(dir.file("settings.json")).c_str());
    ASSERT_TRUE(settings.IsObject());
    EXPECT_FALSE(settings["is_new_user"].GetBool()) << readFile(dir.file("settings.json"));
    EXPECT_EQ(settings["stageNumber"].GetInt(), 3);
}

}  // namespace

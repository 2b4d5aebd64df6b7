// A new player who does exactly what each tutorial step shows, from the first start to the end of
// the tutorial, in each of the five languages: every step's action is made from the tutorial's own
// step data (the finger's drag, the tap on what the arrow or the frame marks, or on the speech box
// of a step any tap moves on), never from coordinates found by trying, and the scene dump after it
// must show the step the script leads to. Every dump of a step also shows its speech box clear of
// what the step points at: its frames, its arrow and both ends of its gesture.
// Between the steps the player does only what no step shows: the language row, the title's taps,
// closing a stage's result, the free play of stages 2 and 3 (ended with the tester's end-battle:
// the player's skill is not under test) and closing the item information the shop opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Story.h"
#include "engine/base/Geometry.h"
#include "fixtures/SavedStates.h"
#include "text/LanguageScene.h"
#include "tutorial/TutorialData.h"

namespace {

// 720 x 1280: the visible area is 1152 x 2048.
const engine::Size kVisible(1152, 2048);
constexpr int kNoOverlay = -1;

// The script line that does what step `step` shows; empty for a step the game moves on itself.
std::string doWhatTheStepShows(int step) {
    const TutorialData::Gesture gesture = TutorialData::gestureOf(step, kVisible);
    char line[96] = "";
    if (gesture.kind == TutorialData::Gesture::Kind::Tap)
        std::snprintf(line, sizeof line, "tap %.0f %.0f\n", gesture.from.x, gesture.from.y);
    if (gesture.kind == TutorialData::Gesture::Kind::Drag)
        std::snprintf(line, sizeof line, "drag %.0f %.0f %.0f %.0f 1\n", gesture.from.x, gesture.from.y, gesture.to.x,
                      gesture.to.y);
    return line;
}

// One beat of the walk: either the player follows tutorial step `follow` (its gesture, then
// `then`), or does `then` alone (follow < 0); afterwards the screen is `scene` at step `step`.
struct WalkBeat {
    int follow;
    std::string then;
    std::string scene;
    int step;
};
constexpr int kOwn = -1;  // a beat of the player's own, shown by no step
const std::string kCloseResult = "wait 2\ntap 100 1000\nwait 1\ntap 100 1000\nwait 3";

std::vector<WalkBeat> walk(int languageRow) {
    const std::string chooseLanguage =
        "tap 576 " + std::to_string(int(Language::kRowY[static_cast<size_t>(languageRow)])) + "\nwait 3";
    return {
        {kOwn, "wait 6.5\nwait-network 5\nwait 2", "LanguageScene", kNoOverlay},
        {kOwn, chooseLanguage, "TitleScene", kNoOverlay},
        {kOwn, "tap 576 1024\nwait 0.5\ntap 576 1024\nwait 4", "GameSceneTTT", 0},
        // Stage 1.
        {0, "wait 0.5", "GameSceneTTT", 41},
        {41, "wait 0.5", "GameSceneTTT", 42},
        {42, "wait 0.5", "GameSceneTTT", 1},
        {1, "wait 0.5", "GameSceneTTT", 43},
        {43, "wait 0.5", "GameSceneTTT", 2},
        {2, "wait 0.5", "GameSceneTTT", 44},
        {44, "wait 0.5", "GameSceneTTT", 4},
        {4, "wait 0.5", "GameSceneTTT", 6},
        {6, "wait 8", "GameSceneTTT", 9},  // the countdown runs out, the turn resolves
        {9, "wait 0.5", "GameSceneTTT", 10},
        {10, "wait 0.5", "GameSceneTTT", 31},
        {kOwn, "wait 9", "GameSceneTTT", 31},  // the turn's damage ends stage 1
        {kOwn, "wait 2\ntap 100 1000\nwait 3", "StageSelectScene", 32},
        {32, "wait 0.5", "StageSelectScene", 33},
        {33, "wait 4", "GameSceneTTT", 7},
        // Stage 2.
        {7, "wait 0.5", "GameSceneTTT", 8},
        {8, "wait 2.5", "GameSceneTTT", 35},  // the item's power plays before the next text
        {35, "wait 0.5", "GameSceneTTT", 36},
        {36, "wait 0.5", "GameSceneTTT", 10},
        {10, "wait 0.5", "GameSceneTTT", 31},
        {kOwn, "end-battle won\n" + kCloseResult, "StageSelectScene", 37},
        {37, "wait 4", "GameSceneTTT", 11},
        // Stage 3.
        {11, "wait 0.5", "GameSceneTTT", 40},
        {40, "wait 0.5", "GameSceneTTT", 12},
        {12, "wait 0.5", "GameSceneTTT", 10},
        {10, "wait 0.5", "GameSceneTTT", 31},
        {kOwn, "end-battle won\nwait 0.5", "GameSceneTTT", 16},
        {kOwn, kCloseResult, "StageSelectScene", 17},
        // The menus.
        {17, "wait 2", "InventoryScene", 18},
        {18, "wait 1", "InventoryScene", 19},
        {19, "wait 2", "PlayerInfoScene2", 21},
        {21, "wait 3", "GizmekScene2", 23},
        {23, "wait 1", "GizmekScene2", 24},
        {kOwn, "tap 576 1000\nwait 0.5", "GizmekScene2", 24},  // closes the item's information
        {24, "wait 0.5", "GizmekScene2", 25},
        {25, "wait 2", "StageSelectScene", kNoOverlay},
    };
}

// The first tutorial overlay of a dump, or null.
const rapidjson::Value* overlayOf(const story::SceneDump& dump) { return dump.find("TutorialLayer"); }

int stepOf(const story::SceneDump& dump) {
    const rapidjson::Value* overlay = overlayOf(dump);
    return overlay && overlay->HasMember("step") ? static_cast<int>((*overlay)["step"].GetDouble()) : kNoOverlay;
}

engine::Rect worldBox(const rapidjson::Value& node) {
    const rapidjson::Value& box = node["worldBox"];
    return engine::Rect(box["x"].GetFloat(), box["y"].GetFloat(), box["width"].GetFloat(), box["height"].GetFloat());
}

bool named(const rapidjson::Value& node, const char* name) {
    return node.HasMember("name") && std::string(node["name"].GetString()) == name;
}

// The speech box of the overlay (the union of its pictures), or an empty rectangle.
engine::Rect speechBox(const rapidjson::Value& overlay) {
    engine::Rect box;
    story::forEachNode(overlay, [&](const rapidjson::Value& node) {
        if (!story::isClass(node, "TaviroDialogBox")) return;
        for (const rapidjson::Value& part : node["children"].GetArray()) {
            if (!story::isClass(part, "Sprite")) continue;
            const engine::Rect r = worldBox(part);
            if (box.size.width == 0) {
                box = r;
                continue;
            }
            const float left = std::min(box.minX(), r.minX()), bottom = std::min(box.minY(), r.minY());
            box = engine::Rect(left, bottom, std::max(box.maxX(), r.maxX()) - left,
                               std::max(box.maxY(), r.maxY()) - bottom);
        }
    });
    return box;
}

// What the box must not cover at this step: the frames and the arrow of the dump, and a piece
// (icon, cell, button) of 120 units around each end of the step's gesture.
::testing::AssertionResult boxClearOfTargets(const story::SceneDump& dump, int step) {
    const rapidjson::Value* overlay = overlayOf(dump);
    if (!overlay) return ::testing::AssertionSuccess();
    const engine::Rect box = speechBox(*overlay);
    if (box.size.width == 0) return ::testing::AssertionSuccess();
    std::vector<engine::Rect> targets;
    for (const rapidjson::Value& child : (*overlay)["children"].GetArray())
        if (named(child, "highlight") || named(child, "arrow")) targets.push_back(worldBox(child));
    const TutorialData::Gesture gesture = TutorialData::gestureOf(step, kVisible);
    if (gesture.kind == TutorialData::Gesture::Kind::Drag)
        for (const engine::Vec2& end : {gesture.from, gesture.to})
            targets.push_back(engine::Rect(end.x - 60, end.y - 60, 120, 120));
    for (const engine::Rect& target : targets)
        if (box.intersects(target))
            return ::testing::AssertionFailure()
                   << "step " << step << ": the speech box (" << box.origin.x << ", " << box.origin.y << ", "
                   << box.size.width << " x " << box.size.height << ") covers (" << target.origin.x << ", "
                   << target.origin.y << ", " << target.size.width << " x " << target.size.height << ")";
    return ::testing::AssertionSuccess();
}

class TutorialFingerStory : public ::testing::TestWithParam<int> {};

TEST_P(TutorialFingerStory, DoingWhatEachStepShowsLeadsFromTheFirstStartToTheEnd) {
    const std::vector<WalkBeat> beats = walk(GetParam());
    story::Story player;
    player.settingsFrom = fixtures::savedState("new-player");
    story::Launch launch;
    for (const WalkBeat& beat : beats) {
        const std::string action = beat.follow == kOwn ? beat.then : doWhatTheStepShows(beat.follow) + beat.then;
        launch.beats.push_back({action, beat.scene});
    }
    player.launches = {launch};
    const story::Played played = story::play(player);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    for (size_t i = 0; i < beats.size(); ++i) {
        const story::SceneDump& dump = played.scene(0, i);
        const char* what = beats[i].follow == kOwn ? "the player's own beat" : "following step";
        EXPECT_EQ(stepOf(dump), beats[i].step) << "beat " << i << ", " << what << " " << beats[i].follow;
        if (beats[i].follow != kOwn && i + 1 < beats.size() && beats[i + 1].follow == beats[i].step) {
            EXPECT_TRUE(boxClearOfTargets(dump, beats[i].step));
        }
    }
    EXPECT_FALSE(played.settings(0, beats.size() - 1).flag("is_new_user", true));
}

// The language screen's rows, top down: English, Vietnamese, Malay, Thai, Indonesian.
std::string languageName(const ::testing::TestParamInfo<int>& row) {
    const char* names[] = {"English", "Vietnamese", "Malay", "Thai", "Indonesian"};
    return names[row.param];
}
INSTANTIATE_TEST_SUITE_P(FiveLanguages, TutorialFingerStory, ::testing::Values(0, 1, 2, 3, 4), languageName);

}  // namespace

// A monkey soak: the real program played for a long virtual time by random taps, drags and back
// keys (seeded, bounded in count) over several sessions on the same saved data, jumping now and
// then to the hub, inventory, status, shop, settings and battles, then checked: every session
// ends cleanly (under the sanitizers in the asan build), and the store it leaves still loads and
// keeps the player consistent: cocoa and stamina never negative, no item owned twice, stage
// progress never behind where it started.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <vector>
#include <string>

#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::TempDir;

constexpr int kFrameWidth = 720;
constexpr int kFrameHeight = 1280;
constexpr float kVisibleWidth = 1152;  // 720 x 1280 at the design height of 2048
constexpr int kActions = 100;          // a session's worth of random touches
constexpr int kSessions = 6;           // the player starts the game again after each (or after quitting it)
constexpr int kStartStage = 12;        // the saved state's progress in both modes

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A script of random play: now and then a jump to one of the screens (or a battle), now and then
// the settings menu's log-in row followed by rapid back keys (each replacing a transition still
// on its way) and the log-in answer, and in between taps, drags and back keys anywhere on the
// screen, with short waits.
std::string monkeyScript(std::mt19937& random) {
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const char* screens[] = {"StageSelect", "Inventory", "PlayerStatus", "Shop",    "Settings",
                             "Title",       "Battle 5",  "Battle 13",    "Battle 1"};
    std::ostringstream script;
    for (int i = 0; i < kActions; ++i) {
        const int kind = static_cast<int>(random() % 21);
        const float x = uniform(0, kVisibleWidth), y = uniform(0, 2048);
        if (kind == 0) {
            script << "show-screen " << screens[random() % (sizeof screens / sizeof *screens)] << "\n";
        } else if (kind <= 12) {
            script << "tap " << x << " " << y << "\n";
        } else if (kind <= 16) {
            script << "drag " << x << " " << y << " " << uniform(0, kVisibleWidth) << " " << uniform(0, 2048) << " "
                   << uniform(0.05f, 0.6f) << "\n";
        } else if (kind == 17) {
            script << "back\n";
        } else if (kind == 20) {
            script << "show-screen Settings\nwait 1\ntap 576 608\n";
            for (int presses = 1 + static_cast<int>(random() % 4); presses > 0; --presses) script << "back\nwait 0.1\n";
            script << "wait " << uniform(0.2f, 1.5f) << "\nhost QuorvLoginstatusChangedCallback \"ok\"\n";
        } else {
            script << "wait " << uniform(0.2f, 3.0f) << "\n";
        }
        script << "wait 0.1\n";
    }
    script << "wait 2\n";
    return script.str();
}

class MonkeySoakTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(MonkeySoakTest, RandomPlayEndsCleanlyAndKeepsThePlayerConsistent) {
    TempDir dir;
    const std::string frame = std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight);
    std::mt19937 random(GetParam());
    for (int session = 0; session < kSessions; ++session) {
        // A session ends with its script or when the monkey finds the exit confirmation's "yes";
        // either way the next one starts the game again on the same saved data.
        std::vector<std::string> args = {"--headless",
                                         "--frame",
                                         frame,
                                         "--clock",
                                         std::to_string(1700000000 + 3600 * session),
                                         "--seed",
                                         std::to_string(GetParam() * 100 + session),
                                         "--data-dir",
                                         dir.file("data"),
                                         "--script",
                                         dir.write("monkey.txt", "wait 8\n" + monkeyScript(random))};
        if (session == 0) {
            args.push_back("--settings-from");
            args.push_back(fixtures::savedState("past-tutorial-stage-12"));
        }
        auto run = fixtures::runProcess(ZV_ZOLVARA, args);
        ASSERT_EQ(run.exitCode, 0) << "session " << session << ": "
                                   << run.standardError.substr(
                                          run.standardError.size() > 4000 ? run.standardError.size() - 4000 : 0);
    }

    // The store it left loads again: a fresh start on it dumps the player it keeps.
    auto again = fixtures::runProcess(
        ZV_ZOLVARA, {"--headless", "--seconds", "0.5", "--clock", "1700000000", "--data-dir", dir.file("data"),
                     "--script", dir.write("check.txt", "dump-settings " + dir.file("settings.json") + "\n")});
    ASSERT_EQ(again.exitCode, 0) << again.standardError;
    rapidjson::Document settings;
    settings.Parse(readFile(dir.file("settings.json")).c_str());
    ASSERT_TRUE(settings.IsObject());
    auto integer = [&settings](const char* key, int fallback) {
        return settings.HasMember(key) && settings[key].IsInt() ? settings[key].GetInt() : fallback;
    };
    EXPECT_GE(integer("cocoa", -1), 0);
    EXPECT_GE(integer("stamina", -1), 0);
    EXPECT_GE(integer("stageNumber", 0), kStartStage);
    EXPECT_GE(integer("stageNumber2", 0), kStartStage);
    ASSERT_TRUE(settings.HasMember("items") && settings["items"].IsString());
    std::set<std::string> owned;
    std::stringstream items(settings["items"].GetString());
    for (std::string id; std::getline(items, id, ',');)
        if (!id.empty()) {
            EXPECT_TRUE(owned.insert(id).second) << "item " << id << " owned twice";
        }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySoakTest, ::testing::Values(1u, 2u, 3u));

}  // namespace

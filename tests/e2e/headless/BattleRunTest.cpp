// The real program playing a battle headless, entered with --stage: a scripted battle under a
// fixed seed always ends the same way, with the same fingerprint of its final state.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

// Two drops a turn for nine turns, then one more: stage 10 has random cells, three enemies and
// more hit points than these turns take, so the battle is lost on its last turn.
std::string scriptedBattle(const std::string& dumpFile) {
    const int cells[9][2] = {{301, 1070}, {576, 1100}, {851, 1070}, {276, 800}, {576, 800},
                             {876, 800},  {301, 530},  {576, 500},  {851, 530}};
    const int plan[] = {4, 2, 1, 0, 8, 4, 3, 5, 0, 7, 2, 1, 4, 8, 5, 3, 4};
    std::string script = "wait 1.5\n";
    for (size_t i = 0; i < std::size(plan); ++i) {
        const int x = i % 2 == 0 ? 451 : 701;  // the left or the right queue's current icon
        const int* to = cells[plan[i]];
        script +=
            "drag " + std::to_string(x) + " 150 " + std::to_string(to[0]) + " " + std::to_string(to[1]) + " 0.2\n";
        script += i % 2 == 0 && i + 1 < std::size(plan) ? "wait 0.1\n" : "wait 8\n";
    }
    return script + "dump-scene " + dumpFile + "\n";
}

struct Ending {
    int exitCode = -1;
    std::string outcome, stateHash;
    double turnsRemain = -1, resolvedTurns = -1;
};

Ending playScripted(const std::string& seed) {
    TempDir dir;
    const std::string script = dir.write("battle.txt", scriptedBattle(dir.file("scene.json")));
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--stage", "10", "--seed", seed, "--script", script, "--data-dir",
                                       dir.file("data"), "--clock", "1700000000", "--frame", "720x1280"});
    Ending ending;
    ending.exitCode = run.exitCode;
    rapidjson::Document scene;
    scene.Parse(dir.read("scene.json").c_str());
    if (!scene.IsObject() || !scene.HasMember("tree")) return ending;
    const auto& tree = scene["tree"];
    if (tree.HasMember("outcome")) ending.outcome = tree["outcome"].GetString();
    if (tree.HasMember("stateHash")) ending.stateHash = tree["stateHash"].GetString();
    for (const auto& child : tree["children"].GetArray()) {
        if (std::string(child["class"].GetString()) != "GameLayer") continue;
        ending.turnsRemain = child["turnsRemain"].GetDouble();
        ending.resolvedTurns = child["resolvedTurns"].GetDouble();
    }
    return ending;
}

TEST(BattleRunTest, AScriptedBattleUnderAFixedSeedEndsTheSameWayEveryTime) {
    const Ending first = playScripted("42");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.outcome, "lost");
    EXPECT_EQ(first.turnsRemain, 0);
    EXPECT_EQ(first.resolvedTurns, 9);
    EXPECT_EQ(first.stateHash, "64f3305e52ba8a06");
    const Ending again = playScripted("42");
    EXPECT_EQ(again.stateHash, first.stateHash);
    // Another seed draws other random cells and queues nothing else: another end.
    const Ending other = playScripted("43");
    EXPECT_EQ(other.outcome, "lost");
    EXPECT_NE(other.stateHash, first.stateHash);
}

TEST(BattleRunTest, StageFlagsAreCheckedBeforeAndAfterLaunch) {
    TempDir dir;
    for (const char* bad : {"0", "-3", "x", "10000", "1.5"})
        EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--stage", bad}).exitCode, 2) << bad;
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--hard"}).exitCode, 2);
    // A stage the table does not have.
    auto missing =
        runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--stage", "9999", "--data-dir", dir.file("data")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.standardError.find("stage 9999 can't be played"), std::string::npos) << missing.standardError;
    // A hard stage: the scene says so.
    const std::string script = dir.write("dump.txt", "wait 0.5\ndump-scene " + dir.file("hard.json") + "\n");
    auto hard = runProcess(
        ZV_ZOLVARA, {"--headless", "--stage", "2", "--hard", "--script", script, "--data-dir", dir.file("data")});
    ASSERT_EQ(hard.exitCode, 0) << hard.standardError;
    rapidjson::Document scene;
    scene.Parse(dir.read("hard.json").c_str());
    ASSERT_TRUE(scene.IsObject());
    EXPECT_STREQ(scene["tree"]["class"].GetString(), "GameSceneTTT");
    EXPECT_TRUE(scene["tree"]["hardMode"].GetBool());
    EXPECT_EQ(scene["tree"]["stageId"].GetDouble(), 2);
}

}  // namespace

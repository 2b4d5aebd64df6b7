// A returning player on the leaderboard of the services emulator, where three other players
// already stand on mission 14. The player wins mission 13 (one turn played for a score, the rest
// by the tester's end-battle step); the result's ranking button offers the log-in, as the player
// is not registered yet: a tap on the name box, a name typed, register, and the service keeps
// the player with the stage's score. Then mission 14 is won: this time the result itself submits
// the battle's score as the registered player, and its ranking button opens the ranking, whose
// rows are the service's leaderboard, best first, the player's new entry among the rivals. Closed
// (its exit button, then the result), the mission row's own ranking button shows the same rows.
// Killed at any moment, the next start keeps the victories and their grants as shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServicesEmulator.h"
#include "Story.h"
#include "fixtures/SavedStates.h"

namespace {

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
// The top mission row (the newest stage) and its confirmation's yes.
const std::string kNewestMission = "tap 400 1650\nwait 1\ntap 840 880\nwait 4";
const std::string kResultRanking = "tap 876 280";  // the result's ranking button
const std::string kCloseResult = "tap 100 1000\nwait 3";
const std::string kRankingExit = "tap 1052 550";    // the ranking's exit button, the layer standing at y 450
const std::string kRow14Ranking = "tap 1046 1392";  // mission 14's ranking button, the second row once 15 is open

const std::string kName = "Taviro7";
struct Rival {
    const char* name;
    int score;
};
const std::vector<Rival> kRivals = {{"Rival", 20000}, {"Ember", 9000}, {"Quill", 15000}};

// The battle's score as the battle keeps it (the result shows and submits it); -1 without a battle.
int battleScore(const story::SceneDump& dump) {
    const rapidjson::Value* game = dump.find("GameLayer");
    return game && game->HasMember("score") && (*game)["score"].IsNumber()
               ? static_cast<int>((*game)["score"].GetDouble())
               : -1;
}

// The ranking's five rows as they read, top to bottom; empty without a ranking.
std::vector<std::string> rankingRows(const story::SceneDump& dump) {
    std::vector<std::string> rows;
    const rapidjson::Value* ranking = dump.find("RankingLayer2");
    if (!ranking || !ranking->HasMember("children")) return rows;
    for (const auto& child : (*ranking)["children"].GetArray()) {
        const int tag = child.HasMember("tag") && child["tag"].IsInt() ? child["tag"].GetInt() : -1;
        if (tag >= 500 && tag <= 504 && child.HasMember("text")) rows.emplace_back(child["text"].GetString());
    }
    return rows;
}

struct Beats {
    size_t firstBattle, firstTurn, firstWin, login, registered, secondTurn, secondWin, ranking, closed, rowRanking;
};

story::Story rankedWins(onlinetest::ServicesEmulator& emulator, Beats& at) {
    story::Story ranked;
    ranked.settingsFrom = fixtures::savedState("past-tutorial-stage-12");
    // Every run meets the same leaderboard: the three rivals on mission 14, the player unknown.
    story::useServices(ranked, emulator, [&emulator] {
        for (const Rival& rival : kRivals)
            emulator.control("POST", "/leaderboard/score2.php",
                             "game=morvax&leaderboard=morvax_14&score=" + std::to_string(rival.score) +
                                 "&displayname=" + rival.name +
                                 "&email=&highToLow=1&platform=android&device=&event_id=");
    });
    story::Launch launch;
    launch.add(story::kToTheHub, "StageSelectScene");
    launch.add("back\nwait 0.5", "StageSelectScene");  // the deal of the day greets the player
    at.firstBattle = launch.add(kNewestMission, "GameSceneTTT");
    // The front icon of the left queue closes the right column, whose two other cells are wild.
    at.firstTurn = launch.add("drag 451 150 851 530 0.5\nwait 9", "GameSceneTTT");
    at.firstWin = launch.add("end-battle won\nwait 2", "GameSceneTTT");
    at.login = launch.add(kResultRanking + "\nwait 2", "GameSceneTTT");  // the log-in's entrance takes 1.6 s
    at.registered =
        launch.add("tap 576 700\ntype " + kName + "\ntap 576 500\nwait-network 5\nwait 0.5", "GameSceneTTT");
    launch.add(kCloseResult, "StageSelectScene");
    launch.add(kNewestMission, "GameSceneTTT");
    at.secondTurn = launch.add("drag 451 150 576 800 0.5\nwait 9", "GameSceneTTT");
    at.secondWin = launch.add("end-battle won\nwait-network 5\nwait 1", "GameSceneTTT");
    at.ranking = launch.add(kResultRanking + "\nwait-network 5\nwait 1", "GameSceneTTT");
    at.closed = launch.add(kRankingExit + "\nwait 0.5\n" + kCloseResult, "StageSelectScene");
    at.rowRanking = launch.add(kRow14Ranking + "\nwait-network 5\nwait 1", "StageSelectScene");
    ranked.launches = {launch};
    return ranked;
}

TEST(RankingStory, AWonStageSubmitsItsScoreAndTheRankingShowsTheLeaderboardWithThePlayersEntry) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    Beats at{};
    const story::Story ranked = rankedWins(emulator, at);
    const story::Played played = story::play(ranked);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const auto stored = [&played](size_t beat) -> const story::SettingsDump& { return played.settings(0, beat); };

    // Mission 13 won with the turn's score, shown by the result.
    const int firstScore = battleScore(scene(at.firstTurn));
    ASSERT_GT(firstScore, 0) << "the turn scored nothing";
    ASSERT_NE(scene(at.firstWin).find("ResultLayer2"), nullptr);
    EXPECT_TRUE(scene(at.firstWin).showsText(std::to_string(firstScore)));
    EXPECT_EQ(stored(at.firstWin).integer("stageNumber"), 13);

    // Not registered yet, the ranking button offers the log-in; the typed name registers the
    // player with the stage's score, and the log-in closes.
    EXPECT_EQ(scene(at.login).count("LoginLayer2"), 1);
    EXPECT_EQ(scene(at.login).count("RankingLayer2"), 0);
    EXPECT_EQ(scene(at.registered).count("LoginLayer2"), 0);
    EXPECT_EQ(stored(at.registered).text("leaderboard_displayname"), kName);
    const std::string device = stored(at.registered).text("leaderboard_devicename");
    EXPECT_FALSE(device.empty());

    // Mission 14 won: the result submits the battle's score as the registered player.
    const int secondScore = battleScore(scene(at.secondTurn));
    ASSERT_GT(secondScore, 0) << "the turn scored nothing";
    EXPECT_TRUE(scene(at.secondWin).showsText(std::to_string(secondScore)));
    EXPECT_EQ(stored(at.secondWin).integer("stageNumber"), 14);
    const auto submissions = emulator.requestsTo("/leaderboard/score2.php");
    ASSERT_EQ(submissions.size(), 2u);
    const std::string& registering = submissions[0].body;
    EXPECT_EQ(onlinetest::formValue(registering, "leaderboard"), "morvax_13");
    EXPECT_EQ(onlinetest::formValue(registering, "score"), std::to_string(firstScore));
    EXPECT_EQ(onlinetest::formValue(registering, "displayname"), kName);
    const std::string& registered = submissions[1].body;
    EXPECT_EQ(onlinetest::formValue(registered, "leaderboard"), "morvax_14");
    EXPECT_EQ(onlinetest::formValue(registered, "score"), std::to_string(secondScore));
    EXPECT_EQ(onlinetest::formValue(registered, "user"), device);

    // The ranking over the result, and then from the mission row: the service's leaderboard, best
    // first, the player's entry among the rivals.
    std::vector<std::pair<std::string, int>> board = {{kName, secondScore}};
    for (const Rival& rival : kRivals) board.emplace_back(rival.name, rival.score);
    std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> expected;
    for (size_t i = 0; i < 5; ++i)
        expected.push_back(
            std::to_string(i + 1) + "." +
            (i < board.size() ? board[i].first + " " + std::to_string(board[i].second) : "  --- N/A ---"));
    EXPECT_EQ(rankingRows(scene(at.ranking)), expected);
    EXPECT_EQ(scene(at.closed).count("RankingLayer2"), 0);
    EXPECT_EQ(rankingRows(scene(at.rowRanking)), expected);
    EXPECT_EQ(emulator.requestsTo("/leaderboard/leaderboard.php").size(), 2u);

    EXPECT_TRUE(story::survivesKill(ranked, played));
}

}  // namespace

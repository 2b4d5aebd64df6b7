// The leaderboard client against the emulator: the exact request of every operation, the
// display-name check, the identity it keeps, and how each answer (good, partial, broken,
// failed) becomes a notification.
#include "OnlineTestSupport.h"

#include "engine/base/Values.h"

using onlinetest::formNames;
using onlinetest::formValue;
using onlinetest::Heard;
using Ovantis::LeaderboardHelper;
using Ovantis::OVCSResponse;

namespace {

// Drives the shared leaderboard helper against the emulator and checks the logged request, the
// notification posted back and the identity left in the helper and the settings store. A test
// makes its Heard before it calls the helper, because a refusal is posted before the call returns
// and would otherwise be missed. The helper loads the stored identity when it is created, so tests
// change the store first, or purge the helper to have it read again. only() expects a single
// logged request for a path, so a test that sends several clears the log in between.
class LeaderboardTest : public onlinetest::OnlineTest {
protected:
    LeaderboardHelper* helper() { return LeaderboardHelper::sharedHelper("morvax"); }
    // Registers "Ann" with a first score and returns the device name the server gave.
    std::string registerAnn() {
        Heard posted("LeaderboardHelper_postscore");
        helper()->submitScore("morvax_1", 120, "Ann", nullptr, true, "");
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_TRUE(posted.wait());
        EXPECT_EQ(posted.code(), OVCSResponse::kSuccess);
        return helper()->getDeviceName();
    }
};

TEST_F(LeaderboardTest, FirstSubmissionRegistersAndTheIdentityIsKept) {
    // The space and the slash make the escaping visible: the id goes out as push%20id%2f1, with
    // lower-case hex digits.
    store().setStringForKey("serverpush_dev_id", "push id/1");
    store().flush();
    std::string device = registerAnn();
    ASSERT_FALSE(device.empty());

    auto request = only("/leaderboard/score2.php");
    EXPECT_EQ(request.method, "POST");
    // The whole body is compared, which pins the order of the fields too. The null email is still
    // sent, as an empty field, and there is no user field because the player has no device name
    // yet.
    EXPECT_EQ(request.body,
              "game=morvax&leaderboard=morvax_1&score=120&displayname=Ann&email=&highToLow=1&platform=android"
              "&device=push%20id%2f1&event_id=");
    EXPECT_FALSE(request.hasHeader("content-type"));
    EXPECT_EQ(store().getStringForKey("leaderboard_devicename"), device);
    EXPECT_EQ(store().getStringForKey("leaderboard_displayname"), "Ann");
    EXPECT_EQ(store().getStringForKey("leaderboard_game"), "morvax");

    // Registered: the next submission names the player by device and sends no name or email.
    emulator().clearLog();
    Heard posted("LeaderboardHelper_postscore");
    helper()->submitScore("morvax_hard2", 90, "Ignored", "a@b.c", false, "ev 1");
    ASSERT_TRUE(posted.wait());
    auto second = only("/leaderboard/score2.php");
    // Comparing the list of names shows that user has taken the place of displayname and email,
    // although both were passed in.
    EXPECT_EQ(formNames(second.body), (std::vector<std::string>{"game", "leaderboard", "score", "user", "highToLow",
                                                                "platform", "device", "event_id"}));
    EXPECT_EQ(formValue(second.body, "user"), device);
    EXPECT_EQ(formValue(second.body, "highToLow"), "0");
    EXPECT_NE(second.body.find("event_id=ev%201"), std::string::npos) << "event ids are escaped";

    // A restart with the same game code keeps the identity; a new game code wipes it.
    LeaderboardHelper::purgeSharedHelper();
    // Purging drops only the object. The new helper finds the stored game equal to "morvax" and
    // loads the device name again.
    EXPECT_EQ(LeaderboardHelper::sharedHelper("morvax")->getDeviceName(), device);
    LeaderboardHelper::purgeSharedHelper();
    // The stored game is still "morvax", so "othergame" does not match, and the device name is
    // wiped in the store as well as in the helper.
    EXPECT_EQ(LeaderboardHelper::sharedHelper("othergame")->getDeviceName(), "");
    EXPECT_EQ(store().getStringForKey("leaderboard_devicename"), "");
}

// An answer that names the player is taken whole: its game, display name and social id replace
// the ones held, empty ones included; an answer without a device name changes nothing.
TEST_F(LeaderboardTest, AnAnswerNamingThePlayerIsTakenWholeEvenWithEmptyFields) {
    ASSERT_FALSE(registerAnn().empty());
    emulator().answerWith("/leaderboard/score2.php",
                          R"({"status":"0","data":{"devicename":"dev7","game":"","displayname":"","facebookid":""}})");
    Heard posted("LeaderboardHelper_postscore");
    // A registered player is named by device, so the display name and email can be null.
    helper()->submitScore("morvax_1", 10, nullptr, nullptr, true, "");
    ASSERT_TRUE(posted.wait());
    EXPECT_EQ(posted.code(), OVCSResponse::kSuccess);
    EXPECT_EQ(helper()->getDeviceName(), "dev7");
    EXPECT_EQ(helper()->getGameCode(), "");
    EXPECT_EQ(helper()->getDisplayName(), "");
    EXPECT_EQ(helper()->getFacebookId(), "");
    EXPECT_EQ(store().getStringForKey("leaderboard_devicename"), "dev7");
    EXPECT_EQ(store().getStringForKey("leaderboard_displayname"), "");

    // The answer offers a game but no device name, so not even the game is taken: the code stays
    // "" and does not become "other".
    emulator().answerWith("/leaderboard/score2.php", R"({"status":"0","data":{"game":"other"}})");
    Heard again("LeaderboardHelper_postscore");
    helper()->submitScore("morvax_1", 12, nullptr, nullptr, true, "");
    ASSERT_TRUE(again.wait());
    EXPECT_EQ(helper()->getDeviceName(), "dev7");  // no device name: the identity stays
    EXPECT_EQ(helper()->getGameCode(), "");
}

TEST_F(LeaderboardTest, TheFirstGameCodeWins) {
    LeaderboardHelper* first = LeaderboardHelper::sharedHelper("morvax");
    // While a helper exists the argument has no effect. Only after purgeSharedHelper can another
    // game code be used.
    EXPECT_EQ(LeaderboardHelper::sharedHelper("other"), first);
    EXPECT_EQ(LeaderboardHelper::sharedHelper()->getGameCode(), "morvax");
}

TEST_F(LeaderboardTest, DisplayNamesOfLettersDigitsAndSpacesOnly) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // The accented letter is two bytes in UTF-8, 0xC3 0xA9, and is refused although it is a
    // letter. A tab does not pass as a space, while the empty name is accepted.
    const Case cases[] = {{"Ann 2", true},      {"", true},     {"Ren\xc3\xa9", false},
                          {"Ann-Marie", false}, {"a&b", false}, {"x\ty", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(LeaderboardHelper::isValidDisplayName(c.name), c.accepted) << c.name;
        // Accepted names are checked but not submitted. Submitting one would put a request in the
        // log and break the check after the loop.
        if (c.accepted) continue;
        Heard posted("LeaderboardHelper_postscore");
        helper()->submitScore("morvax_1", 1, c.name, nullptr, true, "");
        // Read without waiting: the refusal is posted inside submitScore, before it returns.
        EXPECT_EQ(posted.count, 1) << "refused at once: " << c.name;
        EXPECT_EQ(posted.code(), OVCSResponse::kRefused);
    }
    // The condition is never true, so this pumps for the full 0.2 s and gives a request sent by
    // mistake the time to reach the emulator.
    onlinetest::pumpUntil([] { return false; }, 0.2);
    EXPECT_TRUE(emulator().requestsTo("/leaderboard/score2.php").empty()) << "a refused name sends nothing";
}

TEST_F(LeaderboardTest, HighScoresComeBackAsRanksInOrder) {
    // Three real players on the emulator's table.
    for (auto [name, score] : {std::pair{"Ann", 300}, {"Bob", 500}, {"Cy", 100}}) {
        LeaderboardHelper::purgeSharedHelper();
        // The stored game is still "morvax", so the next helper would load the last player's
        // device name. Emptying it first makes each of the three submissions register a new
        // player.
        store().setStringForKey("leaderboard_devicename", "");
        Heard posted("LeaderboardHelper_postscore");
        helper()->reset();
        helper()->submitScore("morvax_3", score, name, nullptr, true, "");
        ASSERT_TRUE(posted.wait());
    }
    emulator().clearLog();
    Heard heard("LeaderboardHelper_gethighscore");
    helper()->getHighScore("morvax_3", 5, true, nullptr, "");
    ASSERT_TRUE(heard.wait());
    auto request = only("/leaderboard/leaderboard.php");
    EXPECT_EQ(request.method, "POST");
    // Although the method is POST, the arguments travel in the query and the body stays empty.
    // event_id is sent even when there is no event.
    EXPECT_EQ(request.query,
              "func=bestHighScore&game=morvax&leaderboard=morvax_3&numOfRecords=5&highToLow=1&event_id=");
    EXPECT_EQ(request.body, "");

    ASSERT_EQ(heard.code(), OVCSResponse::kSuccess);
    auto* ranks = heard.data<engine::Array>();
    ASSERT_NE(ranks, nullptr);
    ASSERT_EQ(ranks->count(), 3u);
    // The scores went in as 300, 500, 100. With highToLow set they come back highest first.
    const std::pair<const char*, int> expected[] = {{"Bob", 500}, {"Ann", 300}, {"Cy", 100}};
    for (size_t i = 0; i < 3; ++i) {
        auto* rank = static_cast<Ovantis::Rank*>(ranks->objectAtIndex(i));
        // Ranks count from 1, so the row at index 0 has rank 1.
        EXPECT_EQ(rank->getRank(), static_cast<int>(i) + 1);
        EXPECT_EQ(rank->getDisplayName(), expected[i].first);
        EXPECT_EQ(rank->getScore(), expected[i].second);
    }

    // With a social token the list is filtered and the token goes in the body.
    emulator().clearLog();
    Heard filtered("LeaderboardHelper_gethighscore");
    helper()->getHighScore("morvax_3", 5, true, "tok&en", "e1");
    ASSERT_TRUE(filtered.wait());
    auto withToken = only("/leaderboard/leaderboard.php");
    // The token adds filterfb=1 after event_id. The token itself stays out of the query.
    EXPECT_EQ(withToken.query,
              "func=bestHighScore&game=morvax&leaderboard=morvax_3&numOfRecords=5&highToLow=1&event_id=e1&filterfb=1");
    // The ampersand must become %26, or the form would be split into accesstoken=tok and a stray
    // field "en".
    EXPECT_EQ(withToken.body, "accesstoken=tok%26en");
}

TEST_F(LeaderboardTest, RankAsksWithTheDeviceOnlyForAnEvent) {
    std::string device = registerAnn();
    struct Case {
        const char* eventId;
        bool withDevice;
    };
    for (const Case& c : {Case{"", false}, Case{"spring", true}}) {
        // Cleared in each round, since only() would otherwise find the first round's request as
        // well in the second.
        emulator().clearLog();
        Heard heard("LeaderboardHelper_getrank");
        helper()->getRank("morvax_1", 50, true, c.eventId);
        ASSERT_TRUE(heard.wait());
        auto request = only("/leaderboard/leaderboard.php");
        EXPECT_EQ(request.method, "GET");
        // deviceID stands between highToLow and event_id. For the case without an event the string
        // ends in a bare "&event_id=".
        std::string expected = "func=rank&game=morvax&leaderboard=morvax_1&score=50&highToLow=1" +
                               (c.withDevice ? "&deviceID=" + device : std::string()) + "&event_id=" + c.eventId;
        EXPECT_EQ(request.query, expected);
        ASSERT_EQ(heard.code(), OVCSResponse::kSuccess);
        auto* rank = heard.data<Ovantis::Rank>();
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->getScore(), 50);
        EXPECT_EQ(rank->getRank(), c.withDevice ? 1 : 2) << "Ann's 120 on the board beats 50 (not in the event)";
    }
}

TEST_F(LeaderboardTest, VersionAndEventProgress) {
    emulator().configure(R"({"version": "2.5"})");
    Heard version("LeaderboardHelper_getappversion");
    helper()->getVersionNum("com.quorvel.morvax");
    ASSERT_TRUE(version.wait());
    auto request = only("/ovantisgames/getNewestVersionNumAndroid.php");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.query, "appid=com.quorvel.morvax");
    EXPECT_EQ(request.body, "");
    ASSERT_NE(version.data<Ovantis::VersionData>(), nullptr);
    // The server gives the version as the string "2.5" and the helper turns it into a float.
    EXPECT_FLOAT_EQ(version.data<Ovantis::VersionData>()->getVersion(), 2.5f);

    registerAnn();
    Heard post2("LeaderboardHelper_postscore");
    // A registered player is needed before this, since neither name nor email is given. This is
    // the one score of the event "raid": Ann's 120 went to another leaderboard without an event,
    // so the progress below is total 1 and sum 40.
    helper()->submitScore("boss", 40, nullptr, nullptr, true, "raid");
    ASSERT_TRUE(post2.wait());
    Heard progress("LeaderboardHelper_geteventprogress");
    helper()->getMassiveEventProgress("boss", "raid");
    ASSERT_TRUE(progress.wait());
    auto progressRequest = only("/leaderboard/score_board.php");
    EXPECT_EQ(progressRequest.method, "GET");
    EXPECT_EQ(progressRequest.query, "func=rank&game=morvax&leaderboard=boss&event_id=raid");
    auto* data = progress.data<Ovantis::EventProgress>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTotal(), 1);
    EXPECT_EQ(data->getSum(), 40);
}

TEST_F(LeaderboardTest, FacebookLinkNeedsAToken) {
    Heard posted("LeaderboardHelper_postscore");
    helper()->submitScoreAndLinkToFacebook("morvax_1", 5, nullptr, true);
    helper()->submitScoreAndLinkToFacebook("morvax_1", 5, "", true);
    // Nothing is expected, so there is nothing to wait for. The fixed 0.2 s leaves room for a late
    // notification from either call.
    onlinetest::pumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(posted.count, 0);
    std::string device = registerAnn();
    emulator().clearLog();
    // A new recorder is needed: the first one also heard the registration, so its count is already
    // above zero and waiting on it would end at once.
    Heard linked("LeaderboardHelper_postscore");
    helper()->submitScoreAndLinkToFacebook("morvax_1", 7, "abc", false);
    ASSERT_TRUE(linked.wait());
    // The linking request has fields of its own: the token comes before user, and platform, device
    // and event_id are left out.
    EXPECT_EQ(only("/leaderboard/score2.php").body,
              "game=morvax&leaderboard=morvax_1&score=7&accesstoken=abc&user=" + device + "&highToLow=0");
    EXPECT_FALSE(helper()->getFacebookId().empty());
}

// How each kind of answer reaches the observers.
struct AnswerCase {
    const char* name;
    // "deep" is one more mode, for which the test builds the nested body itself and body stays
    // empty.
    const char* mode;  // emulator fault, or "body" with `body`
    const char* body;
    int code;  // -1: no notification at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the ordinary fixture, so the cases run with the same helper and emulator
// access as the plain tests.
class LeaderboardAnswerTest : public LeaderboardTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LeaderboardAnswerTest, SubmissionAnswers) {
    const AnswerCase& c = GetParam();
    // The three keys must be written before the first call of helper(), which loads them. The
    // stored game has to be "morvax" too, or the helper would wipe the identity whose survival is
    // checked.
    store().setStringForKey("leaderboard_game", "morvax");
    store().setStringForKey("leaderboard_devicename", "devKEEP");
    store().setStringForKey("leaderboard_displayname", "Keep");
    if (std::string(c.mode) == "body") {
        emulator().answerWith("/leaderboard/score2.php", c.body);
    } else if (std::string(c.mode) == "deep") {
        // 100000 arrays, one inside the other: well-formed brackets, but far too deep for a reader
        // that recurses without a limit. The case expects the same silence as for text that is not
        // JSON.
        emulator().answerWith("/leaderboard/score2.php", std::string(100000, '[') + std::string(100000, ']'));
    } else {
        emulator().setFault("/leaderboard/score2.php", c.mode);
    }
    Heard posted("LeaderboardHelper_postscore");
    helper()->submitScore("morvax_1", 1, nullptr, nullptr, true, "");
    if (c.code < 0) {
        // With no notification to wait for, the test first waits until the request is logged, then
        // pumps another 0.5 s in which the answer could be handled.
        ASSERT_TRUE(
            onlinetest::pumpUntil([&] { return emulator().requestsTo("/leaderboard/score2.php").size() == 1; }));
        onlinetest::pumpUntil([] { return false; }, 0.5);
        EXPECT_EQ(posted.count, 0) << c.name;
    } else {
        ASSERT_TRUE(posted.wait()) << c.name;
        EXPECT_EQ(posted.code(), c.code) << c.name;
        // Submissions hand over no data object, not even when the code is success.
        EXPECT_EQ(posted.response()->getData(), nullptr);
    }
    // This holds for the wrongTypes case too: a device name of 7 is a number, not a string, and
    // counts as no device name.
    EXPECT_EQ(helper()->getDeviceName(), "devKEEP") << c.name << ": the identity survives";
    EXPECT_EQ(store().getStringForKey("leaderboard_devicename"), "devKEEP") << c.name;
}

// A refused or cut connection gives kNoAnswer, and status 500 gives kRefused. A body that cannot
// be read as JSON is passed over in silence, while a readable object counts as success even
// without usable data. The lambda turns each name into part of the test's name, so names must hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, LeaderboardAnswerTest,
                         ::testing::Values(AnswerCase{"refused", "refuse", "", OVCSResponse::kNoAnswer},
                                           AnswerCase{"status500", "500", "", OVCSResponse::kRefused},
                                           AnswerCase{"notJson", "garbage", "", -1},
                                           AnswerCase{"truncated", "truncate", "", OVCSResponse::kNoAnswer},
                                           AnswerCase{"noData", "body", R"({"status":"0"})", OVCSResponse::kSuccess},
                                           AnswerCase{"wrongTypes", "body", R"({"data":{"devicename":7,"game":[]}})",
                                                      OVCSResponse::kSuccess},
                                           AnswerCase{"deep", "deep", "", -1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(LeaderboardTest, PartialAndHostileHighScoreAnswers) {
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    struct Case {
        const char* name;
        std::string body;
        size_t rows;
    };
    // Each object in the data array yields one row, even an empty one. Missing data, data of
    // another type and unreadable text all yield an empty array, never a null one.
    const Case cases[] = {
        {"missing data", R"({"status":"0"})", 0},
        {"rows without members", R"({"data":[{},{"score":"x"},{"displayname":"Z","score":"12"}]})", 3},
        {"data not an array", R"({"data":{"displayname":"Z"}})", 0},
        {"not json", "<html>", 0},
        {"100000 deep", deep, 0},
        {"deep inside data", R"({"data":[)" + deep + "]}", 0},
        {"nested rows", R"({"data":[{"displayname":"A","score":"1","more":[[[]]]}]})", 1},
    };
    for (const auto& c : cases) {
        emulator().answerWith("/leaderboard/leaderboard.php", c.body);
        Heard heard("LeaderboardHelper_gethighscore");
        helper()->getHighScore("morvax_1", 5, true, nullptr, "");
        // Unlike a submission, a high-score request is answered by a notification even when the
        // body is not JSON, and its code is success.
        ASSERT_TRUE(heard.wait()) << c.name;
        EXPECT_EQ(heard.code(), OVCSResponse::kSuccess) << c.name;
        auto* ranks = heard.data<engine::Array>();
        ASSERT_NE(ranks, nullptr) << c.name;
        EXPECT_EQ(ranks->count(), c.rows) << c.name;
        // Only the case with three rows reaches these checks. Its second row has the score "x",
        // which reads as 0, and its third the string "12", which reads as 12.
        if (c.rows == 3) {
            auto* last = static_cast<Ovantis::Rank*>(ranks->objectAtIndex(2));
            EXPECT_EQ(last->getDisplayName(), "Z");
            EXPECT_EQ(last->getScore(), 12);
            EXPECT_EQ(static_cast<Ovantis::Rank*>(ranks->objectAtIndex(1))->getScore(), 0);
        }
    }
}

}  // namespace

namespace {

// Version, rank and event progress read on through a broken answer: members missing, of the
// wrong type, or no JSON at all give zeros with code 0.
TEST_F(LeaderboardTest, VersionRankAndProgressDefaultToZeros) {
    // In the third body each member has the wrong type for its reader: version is a number where a
    // string is read, and total is the string "3", which gives 0 and not 3.
    const char* bodies[] = {"{}", "not json", R"({"version":7,"data":{"rank":[],"score":{},"total":"3","sum":null}})",
                            R"([1,2])"};
    for (const char* body : bodies) {
        for (const char* path : {"/ovantisgames/getNewestVersionNumAndroid.php", "/leaderboard/leaderboard.php",
                                 "/leaderboard/score_board.php"}) {
            // All three paths get the same body, since the three requests of a round are under way
            // together.
            emulator().answerWith(path, body);
        }
        Heard version("LeaderboardHelper_getappversion");
        Heard rank("LeaderboardHelper_getrank");
        Heard progress("LeaderboardHelper_geteventprogress");
        helper()->getVersionNum("com.quorvel.morvax");
        helper()->getRank("morvax_1", 10, true, "");
        helper()->getMassiveEventProgress("boss", "raid");
        // The answers may come in any order, so one condition waits for all three recorders.
        ASSERT_TRUE(onlinetest::pumpUntil([&] { return version.count && rank.count && progress.count; })) << body;
        ASSERT_NE(version.data<Ovantis::VersionData>(), nullptr) << body;
        EXPECT_EQ(version.data<Ovantis::VersionData>()->getVersion(), 0.0f) << body;
        ASSERT_NE(rank.data<Ovantis::Rank>(), nullptr) << body;
        EXPECT_EQ(rank.data<Ovantis::Rank>()->getRank(), 0) << body;
        // The score is the one in the answer, not the one passed in: the call asked with 10, and 0
        // is read.
        EXPECT_EQ(rank.data<Ovantis::Rank>()->getScore(), 0) << body;
        ASSERT_NE(progress.data<Ovantis::EventProgress>(), nullptr) << body;
        EXPECT_EQ(progress.data<Ovantis::EventProgress>()->getTotal(), 0) << body;
        EXPECT_EQ(progress.data<Ovantis::EventProgress>()->getSum(), 0) << body;
    }
}

}  // namespace

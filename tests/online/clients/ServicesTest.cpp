// The other service clients against the emulator: user profiles, referrals with their tier
// rewards, redeem codes, the price list, analytics reports and the event list request.
#include "OnlineTestSupport.h"

#include <rapidjson/document.h>

#include <functional>

#include "engine/base/Values.h"
#include "engine/base/Clock.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "engine/net/HttpResponse.h"
#include "online/EventService.h"
#include "online/Analytics.h"
#include "online/LeaderboardHelper.h"
#include "online/ReferralHelper.h"
#include "online/Utils.h"

using onlinetest::formValue;
using onlinetest::Heard;
using Ovantis::OVCSResponse;
using Ovantis::RedeemCodeResponse;
using Ovantis::UserProfileHelper;

namespace {

// Runs the service clients against the emulator and checks both ends of an exchange: the request
// the emulator recorded and the answer the client passed on. Most clients answer by notification,
// so a test creates a Heard for the name first, sends the request, waits, and then reads the code
// and data. The referral and event clients answer through a callback, which the tests wait for by
// pumping until a counter reaches its value. Canned answers, faults and stored keys are set before
// the call they are meant to affect. The expected forms are compared as whole strings, so field
// order and escaping are part of what is pinned.
class ServicesTest : public onlinetest::OnlineTest {
protected:
    UserProfileHelper* profiles() { return UserProfileHelper::sharedHelper(); }
};

// --- User profiles ------------------------------------------------------------------------------

TEST_F(ServicesTest, RegistrationSendsTheInstallationAndCreatesItsProfile) {
    // The space is there to test escaping: "push 9" has to arrive as push%209 in the deviceid
    // field below.
    store().setStringForKey("serverpush_dev_id", "push 9");
    Heard user("UserProfileHelper_inituser");
    profiles()->initUserRequest();
    ASSERT_TRUE(user.wait());
    EXPECT_EQ(user.code(), OVCSResponse::kSuccess);
    auto request = only("/qvgames/apis/initUser.php");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers["content-type"], "application/x-www-form-urlencoded");
    // Reserved characters inside a value must be escaped, or the form would be split or read
    // differently: the plus and slash of the device token travel as %2B and %2F.
    EXPECT_EQ(request.body,
              "appID=com.quorvel.morvax&userID=device-0001&platform=android&deviceid=push%209"
              "&deviceToken=gcm%2Btoken%2F1");

    Heard profile("UserProfileHelper_profile");
    // This must follow initUserRequest, since the service answers a profile request of an
    // unregistered user with a bad status.
    profiles()->initProfileRequest("cocoa");
    ASSERT_TRUE(profile.wait());
    EXPECT_EQ(profile.code(), OVCSResponse::kSuccess);
    ASSERT_NE(profile.data<Ovantis::UserProfileData>(), nullptr);
    // A newly created profile starts at zero, and the answer still carries a data object rather
    // than null.
    EXPECT_EQ(profile.data<Ovantis::UserProfileData>()->getValue(), 0.0f);
    EXPECT_EQ(only("/qvgames/apis/initProfile.php").body,
              "appID=com.quorvel.morvax&userID=device-0001&currencyType=cocoa&migmeid=migme%207");
}

// Checks just the form each operation sends. No user is registered here, so the result codes are
// deliberately left out of the checks.
TEST_F(ServicesTest, EveryProfileOperationSendsItsForm) {
    // Every form in the table starts with these two fields; each row appends what its own
    // operation adds.
    const std::string who = "appID=com.quorvel.morvax&userID=device-0001";
    struct Case {
        const char* notification;
        // A callable per row lets operations with different arguments share one loop; the helper
        // is passed in when the row runs.
        std::function<void(UserProfileHelper*)> send;
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"UserProfileHelper_getuserprofile", [](auto* h) { h->getUserProfileRequest("cocoa"); },
         "/qvgames/apis/getProfile.php", who + "&currencyType=cocoa"},
        {"UserProfileHelper_setprofiledata", [](auto* h) { h->updateUserProfileRequest("cocoa", -3); },
         "/qvgames/apis/setProfile.php", who + "&currencyType=cocoa&newValue=-3&migmeid=migme%207"},
        {"UserProfileHelper_getgamedata", [](auto* h) { h->getUserGameDataRequest("k"); }, "/qvgames/apis/getData.php",
         who + "&dataKey=k"},
        {"UserProfileHelper_getunclaimcoin", [](auto* h) { h->getUnclaimCoinRequest("gift"); },
         "/qvgames/apis/getclaimmigmecoin.php", who + "&dataKey=gift"},
        {"UserProfileHelper_ackunclaimcoin", [](auto* h) { h->ackUnclaimCoinRequest("gift", 5); },
         "/qvgames/apis/ackclaimmigmecoin.php", who + "&dataKey=gift&claimValue=5"},
        {"UserProfileHelper_registermigmeid", [](auto* h) { h->registerMigmeRequest("m1", "a+b@c.d"); },
         "/qvgames/apis/registerMigme.php", who + "&currencyType=cocoa&migmeID=m1&email=a%2Bb%40c.d"},
        {"UserProfileHelper_registergtokenid", [](auto* h) { h->registerGTokenRequest("g&1", "e@f.g"); },
         "/qvgames/apis/registerGToken.php", who + "&currencyType=cocoa&gtokenID=g%261&email=e%40f.g"},
    };
    for (const auto& c : cases) {
        // Created before the request goes out, so the notification cannot be missed, and made anew
        // for each row because the name differs.
        Heard heard(c.notification);
        c.send(profiles());
        ASSERT_TRUE(heard.wait()) << c.path;
        // Each row has a path of its own, so the lookup by path is not disturbed by the requests
        // of earlier rows.
        auto request = only(c.path);
        EXPECT_EQ(request.method, "POST") << c.path;
        EXPECT_EQ(request.headers["content-type"], "application/x-www-form-urlencoded") << c.path;
        EXPECT_EQ(request.body, c.body) << c.path;
    }
}

// The status field decides the outcome, and the value is read after it. A client change that
// treats any 200 answer as success would fail the last four rows.
TEST_F(ServicesTest, ProfileAnswersByStatus) {
    struct Case {
        const char* name;
        std::string answer;
        int code;
        float value;
    };
    // Status "0" is success even when the value is missing, which then reads as 0. With status "1"
    // the value "3" is ignored, and a status sent as the number 4 is refused just like one sent as
    // text.
    const Case cases[] = {
        {"twelve and a half", R"({"status":"0","value":"12.5"})", OVCSResponse::kSuccess, 12.5f},
        {"refused status", R"({"status":"1","value":"3"})", OVCSResponse::kBadStatus, 0},
        {"no value", R"({"status":"0"})", OVCSResponse::kSuccess, 0},
        {"status as a number", R"({"status":4})", OVCSResponse::kBadStatus, 0},
        // 200 answers that are not the service's are no success.
        {"a captive portal's page", "<html><body>Sign in to the hotel wifi</body></html>", OVCSResponse::kBadStatus, 0},
        {"an empty body", "", OVCSResponse::kBadStatus, 0},
        {"JSON without a status", R"({"value":"3"})", OVCSResponse::kBadStatus, 0},
        {"a status that is no number", R"({"status":"ok"})", OVCSResponse::kBadStatus, 0},
    };
    for (const auto& c : cases) {
        // Replaces the emulator's own answer for this path, so no user has to be registered first.
        emulator().answerWith("/qvgames/apis/getProfile.php", c.answer);
        Heard heard("UserProfileHelper_getuserprofile");
        profiles()->getUserProfileRequest("cocoa");
        ASSERT_TRUE(heard.wait()) << c.name;
        EXPECT_EQ(heard.code(), c.code) << c.name;
        // Data comes with success alone. An observer has to look at the code before it touches the
        // data, because the pointer is null for the refused rows.
        if (c.code == OVCSResponse::kSuccess) {
            ASSERT_NE(heard.data<Ovantis::UserProfileData>(), nullptr) << c.name;
            EXPECT_FLOAT_EQ(heard.data<Ovantis::UserProfileData>()->getValue(), c.value) << c.name;
        } else {
            EXPECT_EQ(heard.response()->getData(), nullptr) << c.name;
        }
    }
}

TEST_F(ServicesTest, GameDataRoundTripsThroughTheService) {
    // The service has to know the user before it will store anything for them, so registration
    // comes first.
    Heard user("UserProfileHelper_inituser");
    profiles()->initUserRequest();
    ASSERT_TRUE(user.wait());
    // Game data updates are announced under the same name as profile updates,
    // UserProfileHelper_setprofiledata. An observer of that name hears both kinds.
    Heard set("UserProfileHelper_setprofiledata");
    profiles()->updateUserGameDataRequest("best time", 42);
    ASSERT_TRUE(set.wait());
    EXPECT_EQ(set.code(), OVCSResponse::kSuccess);
    EXPECT_EQ(only("/qvgames/apis/setData.php").body,
              "appID=com.quorvel.morvax&userID=device-0001&dataKey=best%20time&newValue=42");
    Heard get("UserProfileHelper_getgamedata");
    // The key is passed raw both times; the client escapes it, so "best time" must lead to the
    // same entry in setData.php and getData.php.
    profiles()->getUserGameDataRequest("best time");
    ASSERT_TRUE(get.wait());
    ASSERT_NE(get.data<Ovantis::UserGameData>(), nullptr);
    // The value is sent as the whole number 42 and read back as a float.
    EXPECT_FLOAT_EQ(get.data<Ovantis::UserGameData>()->getValue(), 42.0f);
}

TEST_F(ServicesTest, ProfileRequestsOfAnUnknownUserGetStatusErrors) {
    Heard heard("UserProfileHelper_profile");
    profiles()->initProfileRequest("cocoa");  // no initUser first: the service does not know us
    ASSERT_TRUE(heard.wait());
    // The service did answer here, so the code is kBadStatus and not one of the request failure
    // codes.
    EXPECT_EQ(heard.code(), OVCSResponse::kBadStatus);
}

// Separates failures of the request itself from a bad status inside an answer.
TEST_F(ServicesTest, RequestFailuresBecomeCodesOneAndTwo) {
    struct Case {
        const char* mode;
        int code;
    };
    // A refused connection and an oversized answer both count as no answer at all, while an HTTP
    // 500 is an answer that refuses. Code that retries or reports by these codes depends on that
    // split.
    for (const Case& c : {Case{"refuse", OVCSResponse::kNoAnswer}, Case{"500", OVCSResponse::kRefused},
                          Case{"oversize", OVCSResponse::kNoAnswer}}) {
        emulator().setFault("/qvgames/apis/initUser.php", c.mode);
        Heard heard("UserProfileHelper_inituser");
        profiles()->initUserRequest();
        ASSERT_TRUE(heard.wait()) << c.mode;
        EXPECT_EQ(heard.code(), c.code) << c.mode;
    }
}

// --- Referrals ----------------------------------------------------------------------------------

TEST_F(ServicesTest, ReferralIdIsRequestedOnceAndTiersAreGrantedOneACheck) {
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    // An empty id is what makes start() ask for one. With an id already stored it goes to
    // checkStatus.php instead, as the loop below relies on.
    ASSERT_TRUE(player->getReferralid().empty());
    int finished = 0;
    auto* referral = Ovantis::ReferralHelper::create();
    referral->start(player, [&] { ++finished; });
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; }));
    auto request = only("/referral/requestReferralid.php");
    EXPECT_EQ(request.body, "gamecode=zqkrt&device=device-0001");
    std::string refid = player->getReferralid();
    ASSERT_EQ(refid.size(), 9u);
    // The id has to be in the store as well as in the player object, or the next run would request
    // another one.
    EXPECT_EQ(store().getStringForKey("referralid"), refid);

    // Five other players enter the id; each later check grants one tier.
    emulator().configure(R"({"referrals": {")" + refid + R"(": 5}})");
    int cocoa = player->getCocoa();
    // Cocoa gained at each check. The count of 5 is enough for all three tiers, but a check grants
    // just the next one: 1, then 1, then 2, and the fourth check finds nothing left and adds 0.
    const int expectedCocoa[] = {1, 1, 2, 0};
    for (int check = 0; check < 4; ++check) {
        // Reset on every pass because the callback counts into the same variable; otherwise the
        // wait would be over before this check had finished.
        finished = 0;
        // Taken before the check starts, to be compared with the backup file afterwards.
        const std::string before = fixtures::readFile(store().filePath());
        Ovantis::ReferralHelper::create()->start(player, [&] { ++finished; });
        ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; }));
        EXPECT_EQ(player->getReferral(), 5);
        EXPECT_EQ(player->getCocoa() - cocoa, expectedCocoa[check]) << "check " << check;
        // A tier's cocoa and its flag reach the disk in one write: a kill between two writes
        // would grant the tier again at the next check.
        if (expectedCocoa[check] > 0) {
            // The backup holds the file as it was before the latest write. It equals the earlier
            // content if the grant took a single write; with a second write it would hold the
            // state in between.
            EXPECT_EQ(fixtures::readFile(store().backupPath()), before) << "check " << check;
        }
        // Moves the baseline forward, so that the next pass measures its own gain and not the
        // running total.
        cocoa = player->getCocoa();
    }
    EXPECT_TRUE(player->getReferralCocoa(1) && player->getReferralCocoa(2) && player->getReferralCocoa(3));
    auto checks = emulator().requestsTo("/referral/checkStatus.php");
    // Four checks and not five: the first start() asked for an id and did not check the status.
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].body, "gamecode=zqkrt&device_refid=" + refid);
}

// An answer that cannot be read must not be taken as a count of zero, nor lead to a grant.
TEST_F(ServicesTest, AnUnreadableReferralCountKeepsTheStoredCountAndTiers) {
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    player->setReferralid("123456789");
    player->setReferral(4);
    player->setReferralCocoa(1, true);
    // Writes the prepared state out, so the loop can compare the store as well as the player
    // object.
    player->saveReferralData();
    const int cocoa = player->getCocoa();
    // A page of HTML, an empty body, and valid JSON that is an array where an object is expected.
    for (const char* body : {"<html>Sign in</html>", "", "[3]"}) {
        emulator().answerWith("/referral/checkStatus.php", body);
        int finished = 0;
        Ovantis::ReferralHelper::create()->start(player, [&] { ++finished; });
        // The callback must come for unreadable answers too, or whoever waits for start() to
        // finish would hang.
        ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; })) << body;
        EXPECT_EQ(player->getReferral(), 4) << body;
        EXPECT_EQ(store().getIntegerForKey("referral"), 4) << body;
        EXPECT_EQ(player->getCocoa(), cocoa) << body << ": no tier is granted on an unread answer";
        EXPECT_TRUE(player->getReferralCocoa(1)) << body;
        // With tier 1 already set, tier 2 is the next in line, so a wrong grant would show up
        // here.
        EXPECT_FALSE(player->getReferralCocoa(2)) << body;
    }
}

// The count as a whole-number text counts; an answer with no readable count keeps the stored one.
TEST_F(ServicesTest, AReferralCountSentAsTextCountsAndAMissingOneKeepsTheStoredCount) {
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    player->setReferralid("123456789");
    player->setReferral(4);
    player->setReferralCocoa(1, true);
    player->saveReferralData();
    // The order of the rows matters because they share one player. The two unreadable counts must
    // leave 4 in place; the last row then raises it to 5 and grants tier 2, after which a kept
    // count would no longer be 4.
    const struct {
        const char* body;
        int count;
        bool tierTwo;
    } answers[] = {
        {R"({"referralCount": "abc"})", 4, false},
        {R"({"other": 1})", 4, false},
        {R"({"referralCount": "5"})", 5, true},
    };
    for (const auto& a : answers) {
        emulator().answerWith("/referral/checkStatus.php", a.body);
        int finished = 0;
        Ovantis::ReferralHelper::create()->start(player, [&] { ++finished; });
        ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; })) << a.body;
        EXPECT_EQ(player->getReferral(), a.count) << a.body;
        EXPECT_EQ(store().getIntegerForKey("referral"), a.count) << a.body;
        // Tier 2 is granted in the same check that reads the count of 5, since tier 1 was marked
        // as granted beforehand.
        EXPECT_EQ(player->getReferralCocoa(2), a.tierTwo) << a.body;
    }
}

// A failed request ends in the callback like a successful one. The id stays empty, which is the
// state in which start() requests an id, so a later start can try again.
TEST_F(ServicesTest, AFailedReferralRequestStillFinishes) {
    emulator().setFault("/referral/requestReferralid.php", "500");
    int finished = 0;
    Ovantis::ReferralHelper::create()->start(PlayerInfo::sharedPlayerInfo(), [&] { ++finished; });
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; }));
    EXPECT_TRUE(PlayerInfo::sharedPlayerInfo()->getReferralid().empty());
}

// --- Redeem codes -------------------------------------------------------------------------------

TEST_F(ServicesTest, RedeemAnswersMapToCodesAndTokens) {
    emulator().configure(R"({"redeem": {"SPRING50": "give:cocoa_50", "SWORD": "give:item_12"}})");
    struct Case {
        const char* code;
        int error;
        const char* parameter;
    };
    // The order matters: the second SPRING50 row is answered as used because the first one spent
    // the code. Every answer other than success has an empty parameter, so no token can be taken
    // from it.
    const Case cases[] = {
        {"SPRING50", RedeemCodeResponse::kSuccess, "give:cocoa_50"},
        {"SPRING50", RedeemCodeResponse::kUsed, ""},  // single use
        {"SWORD", RedeemCodeResponse::kSuccess, "give:item_12"},
        {"NOPE", RedeemCodeResponse::kRejected, ""},
    };
    for (const auto& c : cases) {
        Heard heard("RedeemCodeHelper_redeem");
        // An empty id is replaced by the app id, which is why id and appID are equal in the form
        // below.
        Ovantis::RedeemCodeHelper::sharedInstance()->submit(c.code, "");
        ASSERT_TRUE(heard.wait()) << c.code;
        // The notification carries a general object; the cast also proves that it is the redeem
        // response type.
        auto* response = dynamic_cast<RedeemCodeResponse*>(heard.last);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->getErrorCode(), c.error) << c.code;
        EXPECT_EQ(response->getParameter(), c.parameter) << c.code;
    }
    auto requests = emulator().requestsTo("/qvgames/apis/redeem.php");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].body,
              "appID=com.quorvel.morvax&id=com.quorvel.morvax&code=SPRING50&v=3&platform=android"
              "&userID=device-0001");
    // Without an id of the player's own, the form goes in the body alone. The next test shows the
    // other case.
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[0].headers["content-type"], "application/x-www-form-urlencoded");
}

TEST_F(ServicesTest, RedeemWithAnIdSendsItInTheQueryToo) {
    Heard heard("RedeemCodeHelper_redeem");
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("a b", "ref7");
    ASSERT_TRUE(heard.wait());
    auto request = only("/qvgames/apis/redeem.php");
    // One string serves for both comparisons, since the query must repeat the body exactly,
    // including the escaped space in a%20b.
    std::string data = "appID=com.quorvel.morvax&id=ref7&code=a%20b&v=3&platform=android&userID=device-0001";
    EXPECT_EQ(request.body, data);
    EXPECT_EQ(request.query, data);
}

TEST_F(ServicesTest, RedeemEscapesThePlayersIdInUpperCase) {
    Heard heard("RedeemCodeHelper_redeem");
    // The two bytes c3 a9 are one UTF-8 letter, and escaping works byte by byte, giving %C3%A9.
    // The space after them also ends the hex escape in this literal; a letter f placed directly
    // there would be read as part of it.
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("X", "r\xc3\xa9 f/1");
    ASSERT_TRUE(heard.wait());
    // The ampersands on both sides pin the whole field, so extra characters before or after the id
    // would fail the search.
    EXPECT_NE(only("/qvgames/apis/redeem.php").body.find("&id=r%C3%A9%20f%2F1&"), std::string::npos);
}

TEST_F(ServicesTest, RedeemStatusReadsAsTextOrWholeNumber) {
    struct Case {
        const char* body;
        int error;
        const char* parameter;
    };
    // The number 0 counts like the text "0", but 0.5 must not be cut down to 0 and pass as
    // success. With status 7 the message is dropped although it looks like a valid token.
    const Case cases[] = {
        {R"({"status": "0", "message": "give:cocoa_5"})", RedeemCodeResponse::kSuccess, "give:cocoa_5"},
        {R"({"status": 0, "message": "give:item_3"})", RedeemCodeResponse::kSuccess, "give:item_3"},
        {R"({"status": 0.5, "message": "give:item_3"})", RedeemCodeResponse::kRejected, ""},
        {R"({"status": 7, "message": "give:item_3"})", RedeemCodeResponse::kRejected, ""},
        {R"({"status": "used"})", RedeemCodeResponse::kUsed, ""},
    };
    for (const Case& c : cases) {
        Heard heard("RedeemCodeHelper_redeem");
        // The response is built by hand and handed straight to onRedeem, so no request is sent and
        // the answer is there when the call returns. That is why nothing waits here.
        engine::HttpResponse* response = engine::HttpResponse::create(nullptr);
        // The transport flag and the HTTP code are both set to success, leaving the body as the
        // one thing that decides the outcome.
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(c.body);
        Ovantis::RedeemCodeHelper::sharedInstance()->onRedeem(nullptr, response);
        auto* answer = dynamic_cast<RedeemCodeResponse*>(heard.last);
        ASSERT_NE(answer, nullptr) << c.body;
        EXPECT_EQ(answer->getErrorCode(), c.error) << c.body;
        EXPECT_EQ(answer->getParameter(), c.parameter) << c.body;
    }
}

TEST_F(ServicesTest, RedeemLogLinesMaskThePlayersCode) {
    // Capturing has to start before submit(), which is when the request lines are logged.
    fixtures::LogCapture log;
    Heard heard("RedeemCodeHelper_redeem");
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("SECRET77", "ref7");
    bool answered = heard.wait();
    const std::vector<std::string> lines = log.lines();
    ASSERT_TRUE(answered);
    int redeemLines = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET77"), std::string::npos) << line;
        // Searching backwards from position 0 can match at the start of the line alone, so this is
        // a prefix test.
        if (line.rfind("redeem url ", 0) == 0 || line.rfind("redeem data ", 0) == 0) {
            ++redeemLines;
            EXPECT_NE(line.find("code=***"), std::string::npos) << line;
        }
    }
    // Without this count the test would also pass if the lines were renamed or no longer logged.
    // One is the url line, whose query holds the form because an id was given; the other is the
    // data line.
    EXPECT_EQ(redeemLines, 2);
    EXPECT_NE(only("/qvgames/apis/redeem.php").body.find("code=SECRET77"),
              std::string::npos);  // the server still gets it
}

// The profile requests log their forms with device ids, push tokens and e-mail addresses masked;
// the server still gets them whole.
TEST_F(ServicesTest, ProfileLogLinesMaskTokensAndEmailAddresses) {
    store().setStringForKey("serverpush_dev_id", "PUSHTOKEN9");
    fixtures::LogCapture log;
    // Three requests are under way together, so each has its own Heard, all created before the
    // first request is sent.
    Heard user("UserProfileHelper_inituser"), migme("UserProfileHelper_registermigmeid"),
        gtoken("UserProfileHelper_registergtokenid");
    profiles()->initUserRequest();
    profiles()->registerMigmeRequest("m1", "player@mail.example");
    profiles()->registerGTokenRequest("GTOKEN55", "other@mail.example");
    bool answered = user.wait() && migme.wait() && gtoken.wait();
    const std::vector<std::string> lines = log.lines();
    ASSERT_TRUE(answered);
    int requestLines = 0;
    for (const std::string& line : lines) {
        // The push token is searched for in its escaped form, as a form would contain it, and
        // "mail.example" catches both e-mail addresses.
        for (const char* secret : {"PUSHTOKEN9", "gcm%2Btoken", "mail.example", "GTOKEN55"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        if (line.rfind("PARAM_INITUSER: ", 0) == 0) {
            ++requestLines;
            EXPECT_NE(line.find("&deviceid=***&deviceToken=***"), std::string::npos) << line;
            EXPECT_NE(line.find("userID=***"), std::string::npos) << line;
        }
        if (line.rfind("URL_REGISTERMIGME: ", 0) == 0 || line.rfind("URL_REGISTERGTOKEN: ", 0) == 0) {
            ++requestLines;
            EXPECT_NE(line.find("&email=***"), std::string::npos) << line;
        }
    }
    // One line for the registration and one for each of the two register calls; this proves that
    // the checks on masked lines really ran.
    EXPECT_EQ(requestLines, 3);
    EXPECT_NE(only("/qvgames/apis/registerGToken.php").body.find("gtokenID=GTOKEN55&email=other%40mail.example"),
              std::string::npos);
}

// Nothing that names the device or the player reaches the log, sent or answered: the device id
// in the referral, profile and redeem requests, the push id, the leaderboard's device name in
// its answer, the player's redeem id and the token a redeemed code grants. The servers get
// every one of them whole.
TEST_F(ServicesTest, IdentifiersStayOutOfTheLog) {
    store().setStringForKey("serverpush_dev_id", "PUSHTOKEN9");
    emulator().configure(R"({"redeem": {"SPRING50": "give:cocoa_50"}})");
    // Opened ahead of the first request, so that lines written while sending are captured as well
    // as those for the answers.
    fixtures::LogCapture log;
    int finished = 0;
    Ovantis::ReferralHelper::create()->start(PlayerInfo::sharedPlayerInfo(), [&] { ++finished; });
    Heard user("UserProfileHelper_inituser"), redeemed("RedeemCodeHelper_redeem"),
        posted("LeaderboardHelper_postscore");
    profiles()->initUserRequest();
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("SPRING50", "ref7");
    Ovantis::LeaderboardHelper::sharedHelper("morvax")->submitScore("morvax_1", 120, "Ann", nullptr, true, "");
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return finished == 1; }));
    ASSERT_TRUE(user.wait() && redeemed.wait() && posted.wait());
    Ovantis::Analytics::sharedInstance()->setInteger("level", 7);
    Ovantis::Analytics::sharedInstance()->submit();
    const std::string deviceName = Ovantis::LeaderboardHelper::sharedHelper("morvax")->getDeviceName();
    // An empty name would be found in every line, since a search for an empty string matches at
    // once, and the loop below would fail for the wrong reason.
    ASSERT_FALSE(deviceName.empty());
    // Shows that the token really was delivered, so its absence from the log means something.
    ASSERT_EQ(dynamic_cast<RedeemCodeResponse*>(redeemed.last)->getParameter(), "give:cocoa_50");
    for (const std::string& line : log.lines())
        for (const std::string& secret : {std::string("device-0001"), std::string("PUSHTOKEN9"), deviceName,
                                          std::string("ref7"), std::string("give:cocoa_50")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // The positive side of the check: the request was logged, with its device field masked and the
    // rest readable.
    EXPECT_TRUE(log.contains("post data gamecode=zqkrt&device=***")) << log.all();
    // Two spellings are accepted because masking leaves the spacing of the answer as it was.
    EXPECT_TRUE(log.contains("\"devicename\": \"***\"") || log.contains("\"devicename\":\"***\"")) << log.all();
    EXPECT_NE(only("/referral/requestReferralid.php").body.find("device=device-0001"), std::string::npos);
    EXPECT_NE(only("/qvgames/apis/redeem.php").body.find("id=ref7"), std::string::npos);
}

// The masks themselves: form fields by name only, JSON members whatever their value's type,
// also in a text cut short.
TEST(LogMasks, FormFieldsAndJsonMembersAreMaskedByName) {
    using Ovantis::Utils;
    // Names must match in full and in case: masking "id" leaves appID alone, although that name
    // ends in the same letters.
    EXPECT_EQ(Utils::maskFields("appID=a&id=7&userID=d1&code=X", {"id", "userID", "code"}),
              "appID=a&id=***&userID=***&code=***");
    // An escaped quote does not end a value, so a\"b is masked as a whole. The number 1234 becomes
    // bare asterisks, which is fine for a log but no longer JSON. A value cut off before its
    // closing quote is masked to the end of the text, and "devicename" standing as a value rather
    // than a name is left alone.
    const struct {
        const char* json;
        const char* masked;
    } cases[] = {
        {R"({"devicename": "dev12", "displayname": "Ann"})", R"({"devicename": "***", "displayname": "Ann"})"},
        {R"({"data":{"devicename":"a\"b","game":"g"}})", R"({"data":{"devicename":"***","game":"g"}})"},
        {R"({"devicename" : 1234, "x": 1})", R"({"devicename" : ***, "x": 1})"},
        {R"({"status":"0","devicename":"dev-cut-of)", R"({"status":"0","devicename":"***)"},
        {R"({"name":"devicename","devicename":"d"})", R"({"name":"devicename","devicename":"***"})"},
        {R"({"other": "x"})", R"({"other": "x"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::maskJsonMembers(c.json, {"devicename"}), c.masked) << c.json;
}

// Covers four submits in a row that get no answer from the server. The state changes build on each
// other, so the order of the steps matters.
TEST_F(ServicesTest, RedeemWithoutAnswerVersionOrWithTheLocalCode) {
    emulator().setFault("/qvgames/apis/redeem.php", "refuse");
    Heard failed("RedeemCodeHelper_redeem");
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("X", "");
    ASSERT_TRUE(failed.wait());
    EXPECT_EQ(dynamic_cast<RedeemCodeResponse*>(failed.last)->getErrorCode(), RedeemCodeResponse::kNoAnswer);
    // The fault would affect later requests, and the emptied request log lets the last check cover
    // everything submitted from here on.
    emulator().clearFaults();
    emulator().clearLog();

    // With no version in the bundle, submit() answers within the call itself and sends nothing, so
    // the count is read without waiting.
    bundle_.erase("RedeemCodeVersion");
    Heard noVersion("RedeemCodeHelper_redeem");
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("X", "");
    EXPECT_EQ(noVersion.count, 1) << "answered at once";
    EXPECT_EQ(dynamic_cast<RedeemCodeResponse*>(noVersion.last)->getErrorCode(), RedeemCodeResponse::kNoVersion);

    // The version is still missing at this point, yet the local code succeeds: it is answered
    // before the version matters, and without the server.
    engine::BuildSettings::override("RedeemLocalCode", "HOUSE");
    Heard local("RedeemCodeHelper_redeem");
    Ovantis::RedeemCodeHelper::sharedInstance()->submit("HOUSE", "");
    ASSERT_EQ(local.count, 1);
    EXPECT_EQ(dynamic_cast<RedeemCodeResponse*>(local.last)->getParameter(), "give:cocoa_201");

    Heard none("RedeemCodeHelper_redeem");
    // A null code is ignored entirely, with neither a notification nor a request.
    Ovantis::RedeemCodeHelper::sharedInstance()->submit(nullptr, "");
    // The condition can never become true, so the pump runs for its full limit and gives a stray
    // answer the time to arrive.
    onlinetest::pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(emulator().requestsTo("/qvgames/apis/redeem.php").empty());
}

// --- Price list ---------------------------------------------------------------------------------

TEST_F(ServicesTest, PriceListInWholeCocoa) {
    // Entries that are not objects, or whose price is no whole number, are left out; a price
    // without an "item_" id still comes through (the stock generator skips it).
    emulator().configure(R"({"prices": [{"price": "55", "itemid": "item_12"}, {"price": "0", "itemid": "item_3"},
                                        {"itemid": "bonus_1"}, {"price": 7}, {"price": "-50", "itemid": "item_4"},
                                        {"price": "free", "itemid": "item_5"}, {"price": "", "itemid": "item_6"},
                                        "item_7", 12, {"price": true, "itemid": "item_8"}]})");
    Heard heard("OVCSHelper_getshopitems");
    OVCSHelper::sharedHelper()->getShopItems();
    ASSERT_TRUE(heard.wait());
    auto request = only("/price/getItemData.php");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "gamecode=morvax&zeroprice=1");
    ASSERT_EQ(heard.code(), OVCSResponse::kSuccess);
    auto* items = heard.data<engine::Array>();
    ASSERT_NE(items, nullptr);
    // Prices arrive in tenths and are cut towards zero, not rounded: "55" becomes 5, 7 becomes 0
    // and "-50" becomes -5. The entry with price 7 has no id and comes through with an empty one.
    // Left out are bonus_1 without a price, "free", the empty text, true, and the two entries that
    // are not objects.
    const std::vector<std::pair<int, std::string>> expected = {{5, "item_12"}, {0, "item_3"}, {0, ""}, {-5, "item_4"}};
    std::vector<std::pair<int, std::string>> got;
    for (engine::Ref* object : items->items()) {
        // The array holds plain Ref pointers and this cast is unchecked, so it relies on the
        // helper putting nothing but ShopItem objects into the list.
        auto* item = static_cast<ShopItem*>(object);
        got.emplace_back(item->getPrice(), item->getItemId());
    }
    EXPECT_EQ(got, expected);
    // The helper keeps the very array it announced, so this compares pointers and not contents.
    EXPECT_EQ(OVCSHelper::sharedHelper()->getItems(), items);

    // A failed request, and answers that are no price list, are failures; the list held stays.
    for (const char* mode : {"500", "garbage"}) {
        emulator().setFault("/price/getItemData.php", mode);
        Heard failed("OVCSHelper_getshopitems");
        OVCSHelper::sharedHelper()->getShopItems();
        ASSERT_TRUE(failed.wait()) << mode;
        EXPECT_EQ(failed.code(), OVCSResponse::kRefused) << mode;
        // The same pointer as before: a failed refresh must not replace or clear the list that is
        // held.
        EXPECT_EQ(OVCSHelper::sharedHelper()->getItems(), items) << mode;
    }
    // Valid JSON is not enough: "items" has to be an array, and a single object in its place is
    // refused as well.
    emulator().answerWith("/price/getItemData.php", R"({"items": {"price": "10"}})");
    Heard notAList("OVCSHelper_getshopitems");
    OVCSHelper::sharedHelper()->getShopItems();
    ASSERT_TRUE(notAList.wait());
    EXPECT_EQ(notAList.code(), OVCSResponse::kRefused);
}

// --- Analytics ----------------------------------------------------------------------------------

TEST_F(ServicesTest, AnalyticsEnvelopeAndCountry) {
    // Cleared before the instance is created, because an empty country is what sets off the
    // lookup.
    store().setStringForKey("ovantis_analytics_ip_geo", "");
    auto* analytics = Ovantis::Analytics::sharedInstance();
    // No saved file: nothing reported, the country is looked up once.
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return !store().getStringForKey("ovantis_analytics_ip_geo").empty(); }));
    EXPECT_EQ(store().getStringForKey("ovantis_analytics_ip_geo"), "VN");
    EXPECT_EQ(only("/geoip/json").method, "GET");
    EXPECT_TRUE(emulator().requestsTo("/analytics").empty());

    analytics->setInteger("level", 7);
    analytics->setInteger("cocoa", 120);
    EXPECT_EQ(analytics->dataText(), R"({ "level" : 7, "cocoa" : 120 })");
    // Setting a name again replaces its value in place, so level stays ahead of cocoa in the text
    // below.
    analytics->setInteger("level", 8);
    // The seventh decimal is rounded away: 0.1234567 is written as 0.123457.
    analytics->setDouble("ratio", 0.1234567);
    EXPECT_EQ(analytics->dataText(), R"({ "level" : 8, "cocoa" : 120, "ratio" : 0.123457 })");

    // Fixes the time before resume() sends the report, so that the ts field can be compared
    // exactly.
    engine::Clock::setVirtual(1700000123);
    analytics->resume();
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return emulator().requestsTo("/analytics").size() == 1; }));
    auto report = only("/analytics");
    EXPECT_EQ(report.method, "POST");
    EXPECT_FALSE(report.hasHeader("content-type"));
    EXPECT_EQ(report.body,
              R"({ "device" : "--", "platform" : "android", "country" : "VN", "app" : "com.quorvel.morvax", )"
              R"("ts" : 1700000123, "data" : { "level" : 8, "cocoa" : 120, "ratio" : 0.123457 } })");
}

TEST_F(ServicesTest, AnalyticsTextsAreEscapedAndTheSnapshotSurvivesARestart) {
    // Having a country stored avoids the lookup, and the quote in it shows that the envelope
    // escapes this field too.
    store().setStringForKey("ovantis_analytics_ip_geo", "T\"H");
    store().setStringForKey("serverpush_dev_id", "dev 1");
    auto* analytics = Ovantis::Analytics::sharedInstance();
    // Contains the three kinds of character that would break a JSON string if written raw: quotes,
    // a backslash and a line break.
    analytics->setString("name", "say \"hi\"\\\n");
    analytics->setInteger("level", 3);
    std::string envelope = analytics->envelope();
    // A real parser reads the envelope back, so a missed escape shows up as a parse error and a
    // doubled one as a different text.
    rapidjson::Document parsed;
    parsed.Parse(envelope.c_str());
    ASSERT_FALSE(parsed.HasParseError()) << envelope;
    EXPECT_STREQ(parsed["data"]["name"].GetString(), "say \"hi\"\\\n");
    EXPECT_STREQ(parsed["country"].GetString(), "T\"H");
    // The device id is percent-escaped inside the envelope, unlike the country and the data texts.
    EXPECT_STREQ(parsed["device"].GetString(), "dev%201");

    // The name was set before level, while key order would put level first. That makes the text
    // able to tell the two orders apart after the restart.
    const std::string setOrder = analytics->dataText();
    ASSERT_EQ(setOrder.rfind("{ \"name\"", 0), 0u) << setOrder;
    analytics->pause();
    // Drops the instance, so that the next one has to take its values from the saved snapshot and
    // not from memory. The old pointer must not be used after this, which is why the text was
    // copied above.
    Ovantis::Analytics::purgeSharedInstance();
    // Leaves just the requests of the restarted instance to be counted.
    emulator().clearLog();
    // A saved snapshot is reported as soon as the next run creates the instance.
    auto* restarted = Ovantis::Analytics::sharedInstance();
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return emulator().requestsTo("/analytics").size() == 1; }));
    rapidjson::Document sent;
    sent.Parse(only("/analytics").body.c_str());
    ASSERT_FALSE(sent.HasParseError());
    EXPECT_EQ(sent["data"]["level"].GetInt(), 3);
    EXPECT_STREQ(sent["data"]["name"].GetString(), "say \"hi\"\\\n");
    // The values come back in the order they were set, not in key order.
    EXPECT_EQ(restarted->dataText(), setOrder);
    EXPECT_TRUE(emulator().requestsTo("/geoip/json").empty()) << "a known country is not asked again";
}

TEST_F(ServicesTest, AnalyticsWithoutAnAppIdSendsNothing) {
    Ovantis::HostInfo host;
    // Replaces the host's bundle id with an empty one before the instance is created.
    host.bundleId = [] { return std::string(); };
    Ovantis::ServiceHost::setProvider(host);
    // With the country known, no lookup is needed, so a missing country cannot be the reason that
    // nothing is sent.
    store().setStringForKey("ovantis_analytics_ip_geo", "VN");
    auto* analytics = Ovantis::Analytics::sharedInstance();
    analytics->setInteger("level", 1);
    analytics->submit();
    // That nothing is sent can only be shown by letting time pass, so this pumps until the limit
    // runs out.
    onlinetest::pumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(emulator().requestsTo("/analytics").empty());
}

// --- Events -------------------------------------------------------------------------------------

class EventProbe : public engine::Ref {
public:
    // The caller gets an autoreleased object and has to retain it to keep it beyond the current
    // pool.
    static EventProbe* create() {
        auto* probe = new EventProbe();
        probe->autorelease();
        return probe;
    }
    // Copies what the test needs out of the response, so it can be read after the callback has
    // returned. The tag is taken from the request, so the response must have one attached.
    void onList(engine::HttpClient*, engine::HttpResponse* response) {
        ++calls;
        code = response->getResponseCode();
        body = response->getResponseDataString();
        tag = response->getHttpRequest()->getTag();
    }
    // Counts across requests, which lets one probe wait for the first answer and then for the
    // second.
    int calls = 0;
    long code = 0;
    std::string body, tag;
};

TEST_F(ServicesTest, EventListOverTlsAndBannerDownloads) {
    emulator().configure(R"({"events": [{"image": "", "param": "set:redeem", "timeleft": "0", "packageId": ""}]})");
    EventProbe* probe = EventProbe::create();
    // Keeps the probe alive while the pump runs and requests still point to it; the release at the
    // end is its counterpart.
    probe->retain();
    engine::HttpClient::getInstance()->setTimeoutForConnect(5);
    engine::HttpClient::getInstance()->setTimeoutForRead(5);
    // The selector type belongs to the Ref base class, so the member pointer is cast down to it.
    // That is valid as long as the target passed along is an EventProbe.
    Ovantis::EventService::requestEventList(4, probe, static_cast<engine::HttpRequest::Selector>(&EventProbe::onList));
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return probe->calls == 1; }));
    EXPECT_EQ(probe->code, 200);
    EXPECT_NE(probe->body.find("set:redeem"), std::string::npos);
    auto request = only("/ovantisgames/events2.php");
    EXPECT_TRUE(request.tls);
    // The first argument, 4, arrives as the v field.
    EXPECT_EQ(request.query, "id=com.quorvel.morvax&platform=android&v=4");

    // The image has to be placed in the emulator before the client asks for it.
    emulator().control("POST", "/__banner?name=spring.png", "PNGBYTES");
    Ovantis::EventService::requestBanner(emulator().base() + "/banners/spring.png", 1, probe,
                                         static_cast<engine::HttpRequest::Selector>(&EventProbe::onList));
    // The same probe is used again, so the second answer brings the count to two.
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return probe->calls == 2; }));
    EXPECT_EQ(probe->body, "PNGBYTES");
    // The slot passed to requestBanner travels in the request's tag, which lets a callback shared
    // by several downloads tell which banner has arrived.
    EXPECT_EQ(Ovantis::EventService::slotFromTag(probe->tag), 1);
    char url[256];
    Ovantis::EventService::getURL(url, sizeof url);
    // getURL gives the address without the query; the id, platform and v fields belong to the list
    // request itself.
    EXPECT_EQ(std::string(url), emulator().events() + "/ovantisgames/events2.php");
    probe->release();
}

}  // namespace

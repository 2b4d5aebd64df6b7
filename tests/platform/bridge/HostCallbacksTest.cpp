// The host's callbacks into the game: each entry point posts its notification with its payload
// (or adds offer-wall points as cocoa), whether the phone calls the exported JNI function or the
// desktop host and the scripts call it by name.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "game/data/GameDataFixture.h"
#include "platform/host/HostCallbacks.h"
#include "profile/PlayerInfo.h"

extern "C" {
// With C linkage the linker matches these by bare name alone: a renamed export breaks the link,
// but a changed parameter list does not, so keep these prototypes in step by hand. The two
// pointers fill the places JNI uses for its environment and its class or object; the tests pass
// null for both.
void Java_com_ovantis_base_Activity_giveCoins(void*, void*, int32_t);
void Java_com_ovantis_base_Activity_unityVideoAward(void*, void*);
void Java_com_quorvel_morvax_TapjoyXBridge_earnedTapPoints(void*, void*, int32_t);
void Java_com_quorvel_morvax_MetapsXBridge_earnedTapPoints(void*, void*, int32_t);
}

namespace {

// What one observer saw of one notification.
struct Seen {
    int count = 0;
    // Overwritten on each post, so it tells only about the latest one.
    bool hadObject = false;
    // Kept from the last post that carried an Integer; a later post without one does not clear it.
    std::optional<int> integer;
    std::optional<std::string> text;
};

// Observes for as long as it lives, so it must be built before the call under test. The callbacks
// hold its address, which is why a Watch has to stay where it was constructed and not be copied.
class Watch {
public:
    explicit Watch(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& name : names_) {
            engine::NotificationCenter::getInstance()->addObserver(this, name, [this, name](engine::Ref* object) {
                Seen& seen = seen_[name];
                ++seen.count;
                seen.hadObject = object != nullptr;
                // A cast of null gives null, so a post without an object leaves both optionals
                // empty.
                if (auto* i = dynamic_cast<engine::Integer*>(object)) seen.integer = i->getValue();
                if (auto* s = dynamic_cast<engine::String*>(object)) seen.text = s->getString();
            });
        }
    }
    // Without this the center would keep callbacks pointing at a dead Watch, and the next post of
    // a watched name would write through them.
    ~Watch() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    // Not const, because a name that was never posted gets a zeroed entry here. Such an entry adds
    // 0 to total(), so looking a name up never changes the sum.
    const Seen& operator[](const std::string& name) { return seen_[name]; }
    // Paired with a count of 1 for the expected name, a total of 1 proves that no other watched
    // name was posted.
    int total() const {
        int sum = 0;
        for (const auto& [name, seen] : seen_) sum += seen.count;
        return sum;
    }

private:
    std::vector<std::string> names_;
    std::map<std::string, Seen> seen_;
};

// total() sees only these names, so a new notification must be added here or a stray post of it
// goes unnoticed. The last one, onCurrencyBalanceChanged, is expected by no case: it is listed so
// that posting it would count as a surplus.
const std::vector<std::string> kAllNames = {"givecoin",
                                            "sponserpay_coin",
                                            "facebook_login",
                                            "reward_unityvideo_callback",
                                            "reward_video_callback",
                                            "multiplayer_callback",
                                            "multiplayer_ConnectFail",
                                            "multiplayer_GameStart",
                                            "multiplayer_GameDisconnect",
                                            "multiplayer_GameEnd",
                                            "multiplayer_Invited",
                                            "multiplayer_Ready",
                                            "migme_login",
                                            "quorv_login",
                                            "migme_shared",
                                            "FacebookHelper_getaccesstoken",
                                            "onCurrencyBalanceChanged"};

class HostCallbacksTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        // Lookup by name needs the table filled first. It runs before each test, and the table
        // test compares the whole list, so registering again must not leave an entry in it twice.
        HostCallbacks::registerAll();
    }
};

struct CallbackCase {
    const char* name;               // method name the scripts use
    std::vector<std::string> args;  // script words
    // Null means the call must succeed and yet post none of the watched names.
    const char* notification;       // expected, or none
    // At most one of the two payloads is set in a row; with both empty the notification must come
    // with a null object.
    std::optional<int> integer;
    std::optional<std::string> text;
};

TEST_F(HostCallbacksTest, EachCallbackPostsItsNotificationAndPayload) {
    // Arguments go in as words and come out typed: "50" must arrive as the Integer 50, while
    // "ready 1" stays one String. The Thai row with its emoji checks that multi-byte text passes
    // through unchanged. The two earnedTapPoints entries are absent because they share one method
    // name and post nothing; they have their own tests below.
    const CallbackCase cases[] = {
        {"giveCoins", {"50"}, "givecoin", 50, {}},
        {"notifySponsorPayCoinAdded", {"7"}, "sponserpay_coin", 7, {}},
        {"notifyLoginFacebook", {}, "facebook_login", {}, {}},
        {"unityVideoAward", {}, "reward_unityvideo_callback", {}, {}},
        {"supersonicVideoAward", {}, "reward_video_callback", {}, {}},
        {"MultiplayerGeneralCallback", {}, "multiplayer_callback", {}, {}},
        {"MultiplayerConnectFailCallback", {}, "multiplayer_ConnectFail", {}, {}},
        {"MultiplayerGameStart", {}, "multiplayer_GameStart", {}, {}},
        {"MultiplayerGameDisconnect", {}, "multiplayer_GameDisconnect", {}, {}},
        {"MultiplayerGameEnd", {}, "multiplayer_GameEnd", {}, {}},
        {"MultiplayerInvited", {}, "multiplayer_Invited", {}, {}},
        {"MultiplayerReceiveMessage", {"ready 1"}, "multiplayer_Ready", {}, std::string("ready 1")},
        {"MigmeLoginstatusChangedCallback", {"ok"}, "migme_login", {}, std::string("ok")},
        {"QuorvLoginstatusChangedCallback", {"เข้าสู่ระบบแล้ว 🎉"}, "quorv_login", {}, std::string("เข้าสู่ระบบแล้ว 🎉")},
        {"MigmeSharedCallback", {}, "migme_shared", {}, {}},
        {"sendAccessToken", {"EAAB-token"}, "FacebookHelper_getaccesstoken", {}, std::string("EAAB-token")},
        {"notifyDuniaPurchase", {}, nullptr, {}, {}},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Watch for each row starts the counts at zero, and the row before has already
        // unregistered its own.
        Watch watch(kAllNames);
        std::string error;
        ASSERT_TRUE(platform::host::invokeHostCallback(c.name, c.args, error)) << error;
        if (!c.notification) {
            EXPECT_EQ(watch.total(), 0);
            continue;
        }
        EXPECT_EQ(watch.total(), 1);
        const Seen& seen = watch[c.notification];
        EXPECT_EQ(seen.count, 1);
        // Also catches a payload that is neither Integer nor String, which the casts in Watch
        // would leave looking like no payload.
        EXPECT_EQ(seen.hadObject, c.integer.has_value() || c.text.has_value());
        EXPECT_EQ(seen.integer, c.integer);
        EXPECT_EQ(seen.text, c.text);
    }
}

TEST_F(HostCallbacksTest, EveryEntryPointIsInTheTableUnderItsJniName) {
    std::vector<std::string> names;
    for (const auto& callback : platform::host::hostCallbacks())
        names.push_back(platform::host::jniExportName(callback.classPath, callback.method));
    // Vectors compare in order, so a new entry point must be added here at the same position as in
    // the table.
    const std::vector<std::string> expected = {
        "Java_com_ovantis_base_Activity_giveCoins",
        "Java_com_ovantis_base_Activity_notifySponsorPayCoinAdded",
        "Java_com_ovantis_base_Activity_notifyLoginFacebook",
        "Java_com_ovantis_base_Activity_unityVideoAward",
        "Java_com_ovantis_base_Activity_supersonicVideoAward",
        "Java_com_ovantis_base_Activity_MultiplayerGeneralCallback",
        "Java_com_ovantis_base_Activity_MultiplayerConnectFailCallback",
        "Java_com_ovantis_base_Activity_MultiplayerGameStart",
        "Java_com_ovantis_base_Activity_MultiplayerGameDisconnect",
        "Java_com_ovantis_base_Activity_MultiplayerGameEnd",
        "Java_com_ovantis_base_Activity_MultiplayerInvited",
        "Java_com_ovantis_base_Activity_MultiplayerReceiveMessage",
        "Java_com_ovantis_base_Activity_MigmeLoginstatusChangedCallback",
        "Java_com_ovantis_base_Activity_QuorvLoginstatusChangedCallback",
        "Java_com_ovantis_base_Activity_MigmeSharedCallback",
        "Java_com_ovantis_sdk_DuniaPlugin_notifyDuniaPurchase",
        "Java_com_ovantis_facebook_FacebookHelper_sendAccessToken",
        "Java_com_quorvel_morvax_TapjoyXBridge_earnedTapPoints",
        "Java_com_quorvel_morvax_MetapsXBridge_earnedTapPoints",
    };
    EXPECT_EQ(names, expected);
}

TEST_F(HostCallbacksTest, ExportedEntryPointsReachTheSameHandlers) {
    Watch watch(kAllNames);
    // Called directly, without the lookup by name. The checks follow at once, so the post has to
    // be delivered before the call returns.
    Java_com_ovantis_base_Activity_giveCoins(nullptr, nullptr, 50);
    Java_com_ovantis_base_Activity_unityVideoAward(nullptr, nullptr);
    EXPECT_EQ(watch["givecoin"].integer, 50);
    EXPECT_EQ(watch["reward_unityvideo_callback"].count, 1);
    EXPECT_FALSE(watch["reward_unityvideo_callback"].hadObject);
}

TEST_F(HostCallbacksTest, OfferWallPointsBecomeCocoaWithoutNotification) {
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    // Measured from the current balance, so the test does not depend on what the fixture starts
    // with.
    const int start = profile->getCocoa();
    Watch watch(kAllNames);
    fixtures::LogCapture log;
    Java_com_quorvel_morvax_TapjoyXBridge_earnedTapPoints(nullptr, nullptr, 12);
    EXPECT_EQ(profile->getCocoa(), start + 12);
    Java_com_quorvel_morvax_MetapsXBridge_earnedTapPoints(nullptr, nullptr, 3);
    // Both offer walls pay into the same balance: 12 from the first and 3 from the second make 15.
    EXPECT_EQ(profile->getCocoa(), start + 15);
    // Saved at once: a profile loaded afresh from the store has the points.
    PlayerInfo::purgeSharedPlayerInfo();
    // The purge ends the use of the old profile pointer, so the instance is fetched again here.
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), start + 15);
    EXPECT_TRUE(log.contains("JNI earned tap points 12"));
    EXPECT_EQ(watch.total(), 0);
}

TEST_F(HostCallbacksTest, ZeroOrNegativePointsChangeNothing) {
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    // A balance above zero lets a wrongly applied -5 show up as 15. The check for exactly 20
    // relies on the fixture starting with no cocoa.
    profile->addCocoa(20);
    Watch watch(kAllNames);
    for (int points : {0, -5}) {
        Java_com_quorvel_morvax_TapjoyXBridge_earnedTapPoints(nullptr, nullptr, points);
        Java_com_quorvel_morvax_MetapsXBridge_earnedTapPoints(nullptr, nullptr, points);
    }
    EXPECT_EQ(profile->getCocoa(), 20);
    EXPECT_EQ(watch.total(), 0);
}

TEST_F(HostCallbacksTest, ScriptStepCallsCallbacksAndRejectsBadLines) {
    HostCallbacks::registerScriptStep();
    const engine::ScriptStep* step = engine::findScriptStep("host");
    ASSERT_NE(step, nullptr);
    Watch watch(kAllNames);
    std::string error;
    EXPECT_TRUE((*step)({"giveCoins", "50"}, error)) << error;
    // The step takes the full export name as well as the short method name.
    EXPECT_TRUE((*step)({"Java_com_ovantis_base_Activity_QuorvLoginstatusChangedCallback", "ok"}, error)) << error;
    EXPECT_EQ(watch["givecoin"].integer, 50);
    EXPECT_EQ(watch["quorv_login"].text, "ok");

    // Each line must be refused before its handler posts. 99999999999 is a well-formed number but
    // lies above 2147483647, the largest 32-bit value, so it must be rejected, not cut down to
    // fit.
    const std::vector<std::vector<std::string>> bad = {
        {},                            // no name
        {"noSuchCallback"},            // unknown
        {"giveCoins"},                 // missing argument
        {"giveCoins", "fifty"},        // not a number
        {"giveCoins", "99999999999"},  // out of range
        {"unityVideoAward", "extra"},  // takes none
    };
    for (const auto& args : bad) {
        // Cleared so that a message left by the previous line cannot pass for this one's.
        error.clear();
        EXPECT_FALSE((*step)(args, error));
        EXPECT_FALSE(error.empty());
    }
    // The two good calls above account for both posts, so the bad lines added none.
    EXPECT_EQ(watch.total(), 2);
}

TEST_F(HostCallbacksTest, ScriptLinesReachTheCallbacksWithQuotedWords) {
    HostCallbacks::registerScriptStep();
    std::vector<engine::ScriptStepLine> steps;
    std::string error;
    ASSERT_TRUE(
        engine::parseScript("host giveCoins 50\nhost QuorvLoginstatusChangedCallback \"logged in\"\n", steps, error))
        << error;
    // The quotes keep "logged in" together as one argument, and the final newline does not produce
    // a third step.
    ASSERT_EQ(steps.size(), 2u);
    Watch watch(kAllNames);
    for (const auto& line : steps) {
        const engine::ScriptStep* step = engine::findScriptStep(line.name);
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE((*step)(line.args, error)) << error;
    }
    EXPECT_EQ(watch["givecoin"].integer, 50);
    EXPECT_EQ(watch["quorv_login"].text, "logged in");
}

}  // namespace

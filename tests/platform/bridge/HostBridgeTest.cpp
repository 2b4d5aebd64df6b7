// The game's host calls on the recording host: each operation reaches exactly one host method
// with its class, name, signature and converted arguments; answers follow the result rules; a
// missing method leaves false, 0 or an empty text and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/FacebookHelper.h"
#include "app/HostBridge.h"
#include "app/MetapsX.h"
#include "app/TapjoyX.h"
#include "engine/base/Values.h"
#include "engine/core/Node.h"
#include "engine/storage/BuildSettings.h"
#include "platform/ads/AdBannerView.h"
#include "platform/host/RecordingHost.h"

using platform::host::HostValue;
using platform::host::MethodKey;
using platform::host::RecordingHost;

namespace {

// Class half of most expected keys, in the slash-separated form JNI uses for class names. It is
// compared as plain text, so a changed package has to be changed here as well or the rows built on
// it fail.
constexpr const char* kActivity = "com/ovantis/base/Activity";
// JNI descriptor of a Java string, trailing semicolon included. As a std::string it can be joined
// to literals with +, so "(" + kStr + "I)V" gives "(Ljava/lang/String;I)V": a text and an int in,
// void out. Z stands for a boolean.
const std::string kStr = "Ljava/lang/String;";

// Googletest builds a new fixture object for each TEST_F, so recorded calls and canned answers are
// reached through a host_ that belongs to one test.
class HostBridgeTest : public ::testing::Test {
protected:
    // Runs before each test body and installs a host again, so a test may end with no backend set,
    // as the missing-method test does, without spoiling the next one.
    void SetUp() override { host_ = RecordingHost::install(); }
    // Shared ownership keeps the recorder usable by the test even after the global backend has
    // been replaced with null.
    std::shared_ptr<RecordingHost> host_;
};

// One row of the table: an operation to run and the single host call it must produce. Rows are
// filled by position, so the order of these fields matters to every row below.
struct CallCase {
    // Label for the failure trace, not compared with anything. It can therefore tell overloads
    // apart, as in "logEvent(name)" and "logEvent(name, 25)".
    const char* name;
    // Kept as a callable so that building the table makes no game calls; the test runs it after
    // clearing the recorder, and whatever is recorded then belongs to this row.
    std::function<void()> operation;
    // Class, method and signature are compared together. The signature is what separates the rows
    // for share() and share_google(): both reach a method called "share", one as "()V" and the
    // other with two strings.
    MethodKey key;
    // Expected arguments in call order, written with their exact types: std::string for text,
    // int32_t for I, bool for Z. They are the values after conversion, so logEvent("buy_Coins",
    // 25) expects the text "25" rather than a number.
    std::vector<HostValue> args;
};

// The expected keys are written out instead of derived from the C++ names, because the two can
// differ: getMultiplayerInvitationList reaches "getMultiplayerWaitingRoom", and showTJOffer and
// TapjoyX::showOffer call "showOffer" on classes in different packages. A new operation needs its
// own row here, and one that makes more than one host call needs a separate test, since the loop
// accepts exactly one.
std::vector<CallCase> callTable() {
    // Shortens the rows that go to kActivity; a row for another class spells out its whole key in
    // braces.
    const auto act = [](const char* method, std::string signature) { return MethodKey{kActivity, method, signature}; };
    return {
        {"showFullScreenAds", [] { Ovantis::showFullScreenAds(); }, act("showFullScreenAds", "()V"), {}},
        {"isFullScreenAdsLoaded", [] { Ovantis::isFullScreenAdsLoaded(); }, act("isFullScreenAdsLoaded", "()Z"), {}},
        {"showAdmobBannerAds", [] { Ovantis::showAdmobBannerAds(); }, act("showAdmobBannerAds", "()V"), {}},
        {"hideAdmobBannerAds", [] { Ovantis::hideAdmobBannerAds(); }, act("hideAdmobBannerAds", "()V"), {}},
        {"showAdmobRectAds", [] { Ovantis::showAdmobRectAds(); }, act("showAdmobRectAds", "()V"), {}},
        {"hideAdmobRectAds", [] { Ovantis::hideAdmobRectAds(); }, act("hideAdmobRectAds", "()V"), {}},
        {"showCBAds", [] { Ovantis::showCBAds(); }, act("showCBAds", "()V"), {}},
        {"showSupersonicRewardVideo",
         [] { Ovantis::showSupersonicRewardVideo(); },
         act("showSupersonicRewardVideo", "()V"),
         {}},
        {"loadSupersonicInterstitial",
         [] { Ovantis::loadSupersonicInterstitial(); },
         act("loadSupersonicInterstitial", "()V"),
         {}},
        {"showSupersonicInterstitial",
         [] { Ovantis::showSupersonicInterstitial(); },
         act("showSupersonicInterstitial", "()V"),
         {}},
        {"isSupersonicInterstitialReady",
         [] { Ovantis::isSupersonicInterstitialReady(); },
         act("isSupersonicInterstitialReady", "()Z"),
         {}},
        {"showUnityAvailable", [] { Ovantis::showUnityAvailable(); }, act("showUnityAvailable", "()Z"), {}},
        {"showUnityAds", [] { Ovantis::showUnityAds(); }, act("showUnityAds", "()V"), {}},
        {"showUnityRewardAds", [] { Ovantis::showUnityRewardAds(); }, act("showUnityRewardAds", "()V"), {}},
        {"showTJOffer", [] { Ovantis::showTJOffer(); }, {"com/ovantis/base/TapjoyXBridge", "showOffer", "()V"}, {}},
        {"TapjoyX::onPause", [] { TapjoyX::onPause(); }, {"com/quorvel/morvax/TapjoyXBridge", "onPause", "()V"}, {}},
        {"TapjoyX::onResume", [] { TapjoyX::onResume(); }, {"com/quorvel/morvax/TapjoyXBridge", "onResume", "()V"}, {}},
        {"TapjoyX::showOffer",
         [] { TapjoyX::showOffer(); },
         {"com/quorvel/morvax/TapjoyXBridge", "showOffer", "()V"},
         {}},
        {"MetapsX::onPause", [] { MetapsX::onPause(); }, {"com/quorvel/morvax/MetapsXBridge", "onPause", "()V"}, {}},
        {"MetapsX::onResume", [] { MetapsX::onResume(); }, {"com/quorvel/morvax/MetapsXBridge", "onResume", "()V"}, {}},
        {"MetapsX::showOffer",
         [] { MetapsX::showOffer(); },
         {"com/quorvel/morvax/MetapsXBridge", "showOffer", "()V"},
         {}},
        {"loginFacebook", [] { Ovantis::loginFacebook(); }, act("loginFacebook", "()V"), {}},
        {"getFacebookToken", [] { Ovantis::getFacebookToken(); }, act("getFacebookToken", "()" + kStr), {}},
        {"share_facebook",
         [] { Ovantis::share_facebook("a", "b"); },
         act("share_facebook", "(" + kStr + kStr + ")V"),
         {std::string("a"), std::string("b")}},
        {"share_google",
         [] { Ovantis::share_google("x", "y"); },
         act("share", "(" + kStr + kStr + ")V"),
         {std::string("x"), std::string("y")}},
        {"share", [] { Ovantis::share(); }, act("share", "()V"), {}},
        {"quorv_login",
         [] { Ovantis::quorv_login("ann", "pw"); },
         act("quorv_login", "(" + kStr + kStr + ")V"),
         {std::string("ann"), std::string("pw")}},
        {"quorv_logout", [] { Ovantis::quorv_logout(); }, act("quorv_logout", "()V"), {}},
        {"quorv_isLoggedin", [] { Ovantis::quorv_isLoggedin(); }, act("quorv_isLoggedin", "()Z"), {}},
        {"migme_login",
         [] { Ovantis::migme_login("u", "p"); },
         act("migme_login", "(" + kStr + kStr + ")V"),
         {std::string("u"), std::string("p")}},
        {"migme_logout", [] { Ovantis::migme_logout(); }, act("migme_logout", "()V"), {}},
        {"migme_isLoggedin", [] { Ovantis::migme_isLoggedin(); }, act("migme_isLoggedin", "()Z"), {}},
        {"migme_share", [] { Ovantis::migme_share("hi"); }, act("migme_share", "(" + kStr + ")V"), {std::string("hi")}},
        {"migme_getProfile", [] { Ovantis::migme_getProfile(); }, act("migme_getProfile", "()V"), {}},
        {"migme_getProfileText", [] { Ovantis::migme_getProfileText(); }, act("migme_getProfileText", "()" + kStr), {}},
        {"migme_getUserID", [] { Ovantis::migme_getUserID(); }, act("migme_getUserID", "()" + kStr), {}},
        {"migme_getUserEmail", [] { Ovantis::migme_getUserEmail(); }, act("migme_getUserEmail", "()" + kStr), {}},
        {"openFBSession",
         [] { FacebookHelper::sharedHelper()->openFBSession(true); },
         {"com.ovantis.facebook.FacebookHelper", "openFBSession", "(Z)V"},
         {true}},
        {"callFacebook", [] { callFacebook(); }, {"com/quorvel/morvax/androidNative", "callFacebook", "()V"}, {}},
        {"connectGoogle", [] { Ovantis::connectGoogle(); }, act("connectGoogle", "()V"), {}},
        {"connectGoogleTest", [] { Ovantis::connectGoogleTest(); }, act("connectGoogleTest", "()V"), {}},
        {"showAchievement", [] { Ovantis::showAchievement(); }, act("showAchievement", "()V"), {}},
        {"unlockAchievement",
         [] { Ovantis::unlockAchievement("ach1"); },
         act("unlockAchievement", "(" + kStr + ")V"),
         {std::string("ach1")}},
        {"incrementAchievement",
         [] { Ovantis::incrementAchievement("ach2", 3); },
         act("incrementAchievement", "(" + kStr + "I)V"),
         {std::string("ach2"), int32_t{3}}},
        {"submitScoreGPGSLeaderboard",
         [] { Ovantis::submitScoreGPGSLeaderboard("lb", 1200); },
         act("submitScoreGPGSLeaderboard", "(" + kStr + "I)V"),
         {std::string("lb"), int32_t{1200}}},
        {"showGPGSLeaderboard",
         [] { Ovantis::showGPGSLeaderboard("lb"); },
         act("showGPGSLeaderboard", "(" + kStr + ")V"),
         {std::string("lb")}},
        {"getMultiplayerMatch",
         [] { Ovantis::getMultiplayerMatch(1, 2, true); },
         act("getMultiplayerMatch", "(IIZ)V"),
         {int32_t{1}, int32_t{2}, true}},
        {"getMultiplayerInvitationList",
         [] { Ovantis::getMultiplayerInvitationList(); },
         act("getMultiplayerWaitingRoom", "()V"),
         {}},
        {"leaveMultiplayerRoom",
         [] { Ovantis::leaveMultiplayerRoom(7); },
         act("leaveMultiplayerRoom", "(I)V"),
         {int32_t{7}}},
        {"sendMultiplayerMessage",
         [] { Ovantis::sendMultiplayerMessage("m"); },
         act("sendMultiplayerMessage", "(" + kStr + ")V"),
         {std::string("m")}},
        {"showLocalNotification",
         [] { Ovantis::showLocalNotification("Stamina full", 12003, 0); },
         act("showLocalNotification", "(" + kStr + "II)V"),
         {std::string("Stamina full"), int32_t{12003}, int32_t{0}}},
        {"showLocalNotification(String)",
         [] { Ovantis::showLocalNotification(engine::String::create("Come back"), 259200, 1); },
         act("showLocalNotification", "(" + kStr + "II)V"),
         {std::string("Come back"), int32_t{259200}, int32_t{1}}},
        {"cancelLocalNotification",
         [] { Ovantis::cancelLocalNotification(2); },
         act("cancelLocalNotification", "(I)V"),
         {int32_t{2}}},
        {"cancelAllLocalNotificaion",
         [] { Ovantis::cancelAllLocalNotificaion(); },
         act("cancelAllLocalNotification", "()V"),
         {}},
        {"setPushLanguage",
         [] { Ovantis::setPushLanguage("th"); },
         act("setPushLanguage", "(" + kStr + ")V"),
         {std::string("th")}},
        {"getBundleString",
         [] { Ovantis::getBundleString("EventVersion"); },
         act("getBundleString", "(" + kStr + ")" + kStr),
         {std::string("EventVersion")}},
        {"getBundleBoolean",
         [] { Ovantis::getBundleBoolean("SdkInfo"); },
         act("getBundleBoolean", "(" + kStr + ")Z"),
         {std::string("SdkInfo")}},
        {"getBundleId", [] { Ovantis::getBundleId(); }, act("getBundleId", "()" + kStr), {}},
        {"getAppID", [] { Ovantis::getAppID(); }, act("getAppID", "()" + kStr), {}},
        {"getVersionID", [] { Ovantis::getVersionID(); }, act("getVersionID", "()" + kStr), {}},
        {"getUDID", [] { Ovantis::getUDID(); }, act("getUDID", "()" + kStr), {}},
        {"getDeviceLanguage", [] { Ovantis::getDeviceLanguage(); }, act("getDeviceLanguage", "()" + kStr), {}},
        {"getDeviceCountry", [] { Ovantis::getDeviceCountry(); }, act("getDeviceCountry", "()" + kStr), {}},
        {"getGCMRegisterID", [] { Ovantis::getGCMRegisterID(); }, act("getGCMRegisterID", "()" + kStr), {}},
        {"isConnectedInternet", [] { Ovantis::isConnectedInternet(); }, act("isConnectedInternet", "()Z"), {}},
        {"detectInstalled",
         [] { Ovantis::detectInstalled("com.example"); },
         act("detectInstalled", "(" + kStr + ")Z"),
         {std::string("com.example")}},
        {"openURL",
         [] { Ovantis::openURL("https://zolvara.example/"); },
         act("openURL", "(" + kStr + ")V"),
         {std::string("https://zolvara.example/")}},
        {"moreGames",
         [] { Ovantis::moreGames(); },
         act("openURL", "(" + kStr + ")V"),
         {std::string("market://search?q=pub:Test")}},
        {"openDeveloperStore",
         [] { openDeveloperStore(); },
         {"com/quorvel/morvax/zqkrt2dx", "openURL", "(" + kStr + ")V"},
         {std::string("market://search?q=pub:Test&hl=en")}},
        {"isWebViewShowing", [] { Ovantis::isWebViewShowing(); }, act("isWebViewShowing", "()Z"), {}},
        {"removeWebView", [] { Ovantis::removeWebView(); }, act("removeWebView", "()V"), {}},
        {"poll", [] { Ovantis::poll(); }, act("poll", "()V"), {}},
        {"getPoll", [] { Ovantis::getPoll(); }, act("getPoll", "()V"), {}},
        {"buyAppotaCard",
         [] { Ovantis::buyAppotaCard("card"); },
         act("buyAppotaCard", "(" + kStr + ")V"),
         {std::string("card")}},
        {"buyDunia",
         [] { Ovantis::buyDunia("d"); },
         {"com/ovantis/sdk/DuniaPlugin", "buy", "(" + kStr + ")V"},
         {std::string("d")}},
        {"buySynapsy",
         [] { Ovantis::buySynapsy("s", 4); },
         {"com/ovantis/sdk/SynapsyPlugin", "buy", "(" + kStr + "I)V"},
         {std::string("s"), int32_t{4}}},
        {"buyAplikazone",
         [] { Ovantis::buyAplikazone(5); },
         {"com/ovantis/sdk/AplikazonePlugin", "buy", "(I)V"},
         {int32_t{5}}},
        {"buyMobogenie",
         [] { Ovantis::buyMobogenie(6); },
         {"com/ovantis/sdk/MobogeniePlugin", "buy", "(I)V"},
         {int32_t{6}}},
        {"buyAppota", [] { Ovantis::buyAppota(); }, {"com/ovantis/sdk/AppotaPlugin", "buy", "()V"}, {}},
        {"logEvent(name, value)",
         [] { Ovantis::logEvent("liked", "kz"); },
         act("logEvent", "(" + kStr + kStr + ")V"),
         {std::string("liked"), std::string("kz")}},
        {"logEvent(name)",
         [] { Ovantis::logEvent("get_free_video"); },
         act("logEvent", "(" + kStr + ")V"),
         {std::string("get_free_video")}},
        {"logEvent(name, 25)",
         [] { Ovantis::logEvent("buy_Coins", 25); },
         act("logEvent", "(" + kStr + kStr + ")V"),
         {std::string("buy_Coins"), std::string("25")}},
        {"logEvent(name, -3)",
         [] { Ovantis::logEvent("n", -3); },
         act("logEvent", "(" + kStr + kStr + ")V"),
         {std::string("n"), std::string("-3")}},
    };
}

// Walks the table with one recorder, so each row depends on the clear at the top of the loop. The
// operations run without canned answers, and the values they return are ignored here; the later
// tests cover those.
TEST_F(HostBridgeTest, EveryOperationCallsItsOneHostMethod) {
    // The moreGames and openDeveloperStore rows take their address from these two settings, and an
    // empty setting would give no call at all. The values must match the table; the extra "&hl=en"
    // shows that each operation reads its own setting.
    engine::BuildSettings::override("MoreGamesUrl", "market://search?q=pub:Test");
    engine::BuildSettings::override("DeveloperStoreUrl", "market://search?q=pub:Test&hl=en");
    for (const CallCase& c : callTable()) {
        // Adds the row's label to any failure in this pass; without it a failure would not say
        // which operation it came from.
        SCOPED_TRACE(c.name);
        // Drops the calls of the previous row, so the size check and index 0 below refer to this
        // row.
        host_->clear();
        c.operation();
        // An ASSERT because the next line indexes the list. It also leaves the whole test, so rows
        // after a wrong count are not tried, while a wrong key or argument lets the loop go on.
        ASSERT_EQ(host_->calls().size(), 1u);
        const auto& call = host_->calls()[0];
        // On failure the key that was really called is printed next to the trace label.
        EXPECT_EQ(call.key, c.key) << call.key.describe();
        EXPECT_EQ(call.args, c.args);
    }
}

// These operations make two host calls, so they cannot be table rows: the ad unit is first read
// from the bundle by name, then handed to the init method. The order is part of the check, with
// the lookup at index 0 and the init at index 1.
TEST_F(HostBridgeTest, InitFullScreenAdsPassesTheBundleUnitAndLogsItsSteps) {
    const MethodKey bundle{kActivity, "getBundleString", "(" + kStr + ")" + kStr};
    // One answer serves all three parts of the test: clear() below removes the recorded calls but
    // leaves this answer, which the banner part still expects to receive.
    host_->answer(bundle, std::string("ca-app-pub-1/2"));
    Ovantis::initFullScreenAds();
    ASSERT_EQ(host_->calls().size(), 2u);
    EXPECT_EQ(host_->calls()[0].args, std::vector<HostValue>{std::string("AdMobFsId")});
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the commas inside MethodKey{...} would otherwise split it into several macro arguments.
    EXPECT_EQ(host_->calls()[1].key, (MethodKey{kActivity, "initFullScreenAds", "(" + kStr + ")V"}));
    EXPECT_EQ(host_->calls()[1].args, std::vector<HostValue>{std::string("ca-app-pub-1/2")});

    host_->clear();
    Ovantis::initAdmobRectAds();
    ASSERT_EQ(host_->calls().size(), 2u);
    // The rectangle and the banner formats look up the same bundle name, while the full screen
    // format has its own, "AdMobFsId".
    EXPECT_EQ(host_->calls()[0].args, std::vector<HostValue>{std::string("AdMobBannerId")});
    EXPECT_EQ(host_->calls()[1].key.method, "initAdmobRectAds");

    host_->clear();
    Ovantis::initAdmobBannerAds();
    ASSERT_EQ(host_->calls().size(), 2u);
    EXPECT_EQ(host_->calls()[0].args, std::vector<HostValue>{std::string("AdMobBannerId")});
    EXPECT_EQ(host_->calls()[1].key, (MethodKey{kActivity, "initAdmobBannerAds", "(" + kStr + ")V"}));
    EXPECT_EQ(host_->calls()[1].args, std::vector<HostValue>{std::string("ca-app-pub-1/2")});
}

// The answers are replaced one after another under the same key, so each check sees the latest
// one. Nothing at all, false and an integer 1 each read as false.
TEST_F(HostBridgeTest, BooleanIsTrueOnlyForTrue) {
    const MethodKey loaded{kActivity, "isFullScreenAdsLoaded", "()Z"};
    EXPECT_FALSE(Ovantis::isFullScreenAdsLoaded());  // answered nothing
    host_->answer(loaded, true);
    EXPECT_TRUE(Ovantis::isFullScreenAdsLoaded());
    host_->answer(loaded, false);
    EXPECT_FALSE(Ovantis::isFullScreenAdsLoaded());
    host_->answer(loaded, int32_t{1});  // a host answering the wrong type is not a yes
    EXPECT_FALSE(Ovantis::isFullScreenAdsLoaded());
}

TEST_F(HostBridgeTest, TextAnswersAreCopiedBoundedAndWhole) {
    const MethodKey udid{kActivity, "getUDID", "()" + kStr};
    host_->answer(udid, std::string("device-42"));
    char buffer[64];
    // Fills the buffer with no terminator anywhere, so the comparison below holds only if the call
    // writes its own zero after the nine characters of "device-42".
    std::memset(buffer, 'x', sizeof buffer);
    Ovantis::getUDID(buffer);
    EXPECT_STREQ(buffer, "device-42");

    // Cut to the buffer, never inside a character: "ไทย" is 9 bytes, 3 per letter.
    host_->answer(udid, std::string("ab\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"));
    // Room for six bytes and the terminator. "ab" takes two and the first Thai letter three, which
    // makes five; the second letter would need eight, so the cut falls back to five rather than
    // keeping one stray byte.
    char small[7];
    // No size is passed, so the bound has to come from the array's type: hand over the array
    // itself, not a pointer to it.
    Ovantis::getUDID(small);
    EXPECT_STREQ(small, "ab\xE0\xB9\x84");

    // A null answer leaves an empty text where the old one was.
    host_->answer(udid, HostValue{});
    // This is the 64 byte buffer again, still holding "device-42" from the first call, so an
    // untouched buffer would be noticed.
    Ovantis::getUDID(buffer);
    EXPECT_STREQ(buffer, "");
}

// The result tells whether there is a usable text, and an empty text counts as none. The buffer is
// written in every case, so a caller that ignores the result reads "" and not an old value.
TEST_F(HostBridgeTest, BundleStringIsTrueOnlyForAText) {
    const MethodKey bundle{kActivity, "getBundleString", "(" + kStr + ")" + kStr};
    char buffer[32] = "stale";
    host_->answer(bundle, std::string("1"));
    EXPECT_TRUE(Ovantis::getBundleString("EventVersion", buffer));
    EXPECT_STREQ(buffer, "1");
    host_->answer(bundle, std::string(""));
    EXPECT_FALSE(Ovantis::getBundleString("EventVersion", buffer));
    EXPECT_STREQ(buffer, "");
    host_->answer(bundle, HostValue{});
    // Refilled because the empty answer has already cleared the buffer; without this the null case
    // would pass even if the call wrote nothing.
    std::strcpy(buffer, "stale");
    EXPECT_FALSE(Ovantis::getBundleString("EventVersion", buffer));
    EXPECT_STREQ(buffer, "");
}

// Guards a rule for callers: the pointer from one of these getters is good until the next getter
// runs, so a text that must last has to be copied first.
TEST_F(HostBridgeTest, StaticTextGettersShareOneBuffer) {
    host_->answer({kActivity, "getFacebookToken", "()" + kStr}, std::string("token-1"));
    host_->answer({kActivity, "migme_getUserID", "()" + kStr}, std::string("user-9"));
    const char* token = Ovantis::getFacebookToken();
    EXPECT_STREQ(token, "token-1");
    const char* user = Ovantis::migme_getUserID();
    // Compares the pointers themselves, not the texts: both getters hand out the same storage.
    EXPECT_EQ(token, user);
    EXPECT_STREQ(token, "user-9");                    // the earlier answer is overwritten
    EXPECT_STREQ(Ovantis::migme_getUserEmail(), "");  // null answer: empty
}

TEST_F(HostBridgeTest, MissingMethodsGiveFalseZeroAndEmptyAndNothingElse) {
    // With no answers set, every lookup in this test fails, yet the attempts are still recorded,
    // which the loop below relies on.
    host_->setOnlyAnswered(true);  // no method exists
    char buffer[16] = "stale";
    EXPECT_FALSE(Ovantis::isConnectedInternet());
    EXPECT_FALSE(Ovantis::showUnityAvailable());
    EXPECT_FALSE(Ovantis::getBundleBoolean("SdkInfo"));
    EXPECT_FALSE(Ovantis::getBundleString("AdMobId", buffer));
    EXPECT_STREQ(buffer, "");
    // The failed bundle lookup has just emptied the buffer, so it needs old content again before
    // getVersionID can be shown to clear it.
    std::strcpy(buffer, "stale");
    Ovantis::getVersionID(buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_STREQ(Ovantis::getFacebookToken(), "");
    EXPECT_EQ(Ovantis::getBundleId(), "");
    // Operations without a result have nothing to compare; they only have to return normally when
    // the method is not found.
    Ovantis::showUnityRewardAds();
    Ovantis::logEvent("e", 1);
    for (const auto& call : host_->calls()) EXPECT_FALSE(call.found) << call.key.describe();
    EXPECT_TRUE(host_->foundCalls().empty());

    // No host at all behaves the same.
    platform::host::setBackend(nullptr);
    // A boolean and a text getter stand for both kinds of result. The backend stays null when the
    // test ends, and the next SetUp installs a new one.
    EXPECT_FALSE(Ovantis::quorv_isLoggedin());
    EXPECT_EQ(Ovantis::getUDID(), "");
}

TEST_F(HostBridgeTest, NullTextArgumentsCrossAsEmptyTexts) {
    Ovantis::openURL(nullptr);  // no address at all opens nothing
    Ovantis::detectInstalled(nullptr);
    Ovantis::quorv_login(nullptr, "pw");
    // Three operations but two calls: openURL stops before the host, so index 0 is detectInstalled
    // and index 1 is quorv_login.
    ASSERT_EQ(host_->calls().size(), 2u);
    EXPECT_EQ(host_->calls()[0].args, std::vector<HostValue>{std::string()});
    EXPECT_EQ(host_->calls()[1].args, (std::vector<HostValue>{std::string(), std::string("pw")}));
}

TEST_F(HostBridgeTest, StoreLinksWithoutASettingOpenNothing) {
    // Both settings are blanked explicitly, so the result does not depend on values another test
    // in the same process may have set.
    engine::BuildSettings::override("MoreGamesUrl", "");
    engine::BuildSettings::override("DeveloperStoreUrl", "");
    Ovantis::moreGames();
    openDeveloperStore();
    EXPECT_TRUE(host_->calls().empty());
}

TEST_F(HostBridgeTest, ShowAdsAddsABannerForTheBundleUnit) {
    host_->answer({kActivity, "getBundleString", "(" + kStr + ")" + kStr}, std::string("banner-unit"));
    auto* parent = engine::Node::create();
    // The 7 becomes the child's z order and true selects the top alignment; both are checked on
    // the view below.
    Ovantis::showAds(parent, 7, true);
    // An ASSERT, since the next line takes the first child; the null check after the cast protects
    // the later calls in the same way.
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    auto* view = dynamic_cast<platform::ads::AdBannerView*>(parent->getChildren()[0]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 7);
    EXPECT_EQ(view->getUnitId(), "banner-unit");
    EXPECT_EQ(view->getVerticalAlignment(), platform::ads::AdBannerView::Alignment::Top);
    EXPECT_TRUE(view->isLoaded());
    // The unit is looked up under "AdMobId", a different bundle name from those the init
    // operations use.
    EXPECT_EQ(host_->calls()[0].args, std::vector<HostValue>{std::string("AdMobId")});

    // No unit: a view that never loads.
    host_->answer({kActivity, "getBundleString", "(" + kStr + ")" + kStr}, HostValue{});
    Ovantis::showAds(parent, 1, false);
    // The parent now holds two banners, with z 7 and z 1. Taking the front child relies on that
    // sorting: in order of adding, it would be the first banner, which is loaded, and the check
    // below would fail.
    auto* empty = dynamic_cast<platform::ads::AdBannerView*>(parent->getChildren().front());  // z 1 sorts first
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isLoaded());
    Ovantis::showAds(nullptr, 1, false);  // no parent: nothing, no crash
}

}  // namespace

// The host calls of the game: one line per host method, all through platform::host.
#include "app/HostBridge.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/Node.h"
#include "engine/storage/BuildSettings.h"
#include "platform/ads/AdBannerView.h"
#include "platform/host/HostCall.h"
#include "platform/host/LinkPolicy.h"
#include "platform/host/HostText.h"

namespace Ovantis {
namespace {

using platform::host::HostValue;
using platform::host::MethodKey;

// Builds the key of a method on the activity class. The signature is a JNI type descriptor and has
// to agree with the host's method and with the values passed, in number, order and type:
// "(Ljava/lang/String;I)V" takes a text and a 32-bit integer and returns nothing. A changed
// parameter list therefore means changing the descriptor, the value list and the host method
// together.
MethodKey activity(const char* method, const char* signature) { return {kActivityClass, method, signature}; }

// A null text argument crosses as an empty text: the host methods take no null.
HostValue text(const char* value) { return std::string(value ? value : ""); }

void callActivity(const char* method) { platform::host::callVoid(activity(method, "()V")); }

void callActivityText(const char* method, const char* value) {
    platform::host::callVoid(activity(method, "(Ljava/lang/String;)V"), {text(value)});
}

// "()Z" is a host method without arguments that answers a boolean.
bool askActivity(const char* method) { return platform::host::callBoolean(activity(method, "()Z")); }

// Copies a text answer of `method` into the caller's buffer (cleared first).
void copyAnswer(const char* method, char* buffer, size_t size) {
    // Clearing first means that a host without an answer leaves an empty text, not the buffer's
    // old bytes. A null or zero-sized buffer is not written here.
    if (buffer && size > 0) buffer[0] = '\0';
    const auto answer = platform::host::callText(activity(method, "()Ljava/lang/String;"));
    if (answer) platform::host::copyBounded(*answer, buffer, size);
}

std::string answerText(const char* method) {
    // No answer and an empty answer look the same to the caller: both give "".
    return platform::host::callText(activity(method, "()Ljava/lang/String;")).value_or("");
}

// The one buffer of the static-text getters: each call overwrites the previous answer.
const char* staticAnswer(const char* method) {
    // Static, so the returned pointer stays valid after the call, but its text does not last:
    // after migme_getUserID and then migme_getUserEmail, both pointers read the e-mail. A caller
    // that needs two answers copies the first before asking for the second.
    static char buffer[kStaticTextSize];
    copyAnswer(method, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

// --- Advertising ----------------------------------------------------------------------------

void initFullScreenAds() {
    engine::log("Full screen step 1");
    char unit[100];
    getBundleString("AdMobFsId", unit);
    engine::log("Full screen step 2 %s", unit);
    // The result of getBundleString is not checked, so the host is called whether or not the key
    // gave a unit.
    callActivityText("initFullScreenAds", unit);
    engine::log("Full screen Native Finished");
}

// The temporary string lives until the end of the full expression, so its c_str() is still valid
// while the host call runs.
void initAdmobBannerAds() { callActivityText("initAdmobBannerAds", getBundleString("AdMobBannerId").c_str()); }
// Reads the same bundle key as the banner: one ad unit id serves both shapes.
void initAdmobRectAds() { callActivityText("initAdmobRectAds", getBundleString("AdMobBannerId").c_str()); }
void showFullScreenAds() { callActivity("showFullScreenAds"); }
bool isFullScreenAdsLoaded() { return askActivity("isFullScreenAdsLoaded"); }
void showAdmobBannerAds() { callActivity("showAdmobBannerAds"); }
void hideAdmobBannerAds() { callActivity("hideAdmobBannerAds"); }
void showAdmobRectAds() { callActivity("showAdmobRectAds"); }
void hideAdmobRectAds() { callActivity("hideAdmobRectAds"); }
void showCBAds() { callActivity("showCBAds"); }
void showSupersonicRewardVideo() { callActivity("showSupersonicRewardVideo"); }
void loadSupersonicInterstitial() { callActivity("loadSupersonicInterstitial"); }
void showSupersonicInterstitial() { callActivity("showSupersonicInterstitial"); }
bool isSupersonicInterstitialReady() { return askActivity("isSupersonicInterstitialReady"); }
bool showUnityAvailable() { return askActivity("showUnityAvailable"); }
void showUnityAds() { callActivity("showUnityAds"); }
void showUnityRewardAds() { callActivity("showUnityRewardAds"); }
// Goes to a class of its own, not the activity, so the key is written out in place of the activity
// helpers.
void showTJOffer() { platform::host::callVoid({kOvantisTapjoyClass, "showOffer", "()V"}); }

void showAds(engine::Node* node, int z, bool top) {
    if (!node) {
        engine::log("showAds: no parent node");
        return;
    }
    char unit[100];
    getBundleString("AdMobId", unit);
    auto* view = platform::ads::AdBannerView::create(unit);
    if (!view) return;
    // The view is aligned, then attached to the node, and only then told to load, so the ad is
    // requested for a view that already has its place in the scene.
    view->setVerticalAlignment(top ? platform::ads::AdBannerView::Alignment::Top
                                   : platform::ads::AdBannerView::Alignment::Bottom);
    node->addChild(view, z);
    view->loadAd();
}

// --- Social, log-in and sharing --------------------------------------------------------------

void loginFacebook() { callActivity("loginFacebook"); }
const char* getFacebookToken() { return staticAnswer("getFacebookToken"); }

void share_facebook(const char* a, const char* b) {
    platform::host::callVoid(activity("share_facebook", "(Ljava/lang/String;Ljava/lang/String;)V"), {text(a), text(b)});
}

// The host method is called "share", the same name share() uses without arguments; only the
// signature tells the two overloads apart.
void share_google(const char* a, const char* b) {
    platform::host::callVoid(activity("share", "(Ljava/lang/String;Ljava/lang/String;)V"), {text(a), text(b)});
}

void share() { callActivity("share"); }

void quorv_login(const char* user, const char* password) {
    platform::host::callVoid(activity("quorv_login", "(Ljava/lang/String;Ljava/lang/String;)V"),
                             {text(user), text(password)});
}

void quorv_logout() { callActivity("quorv_logout"); }
bool quorv_isLoggedin() { return askActivity("quorv_isLoggedin"); }

void migme_login(const char* user, const char* password) {
    platform::host::callVoid(activity("migme_login", "(Ljava/lang/String;Ljava/lang/String;)V"),
                             {text(user), text(password)});
}

void migme_logout() { callActivity("migme_logout"); }
bool migme_isLoggedin() { return askActivity("migme_isLoggedin"); }
void migme_share(const char* message) { callActivityText("migme_share", message); }
// Returns nothing itself; the profile text is read by a separate call, migme_getProfileText.
void migme_getProfile() { callActivity("migme_getProfile"); }
const char* migme_getProfileText() { return staticAnswer("migme_getProfileText"); }
const char* migme_getUserID() { return staticAnswer("migme_getUserID"); }
const char* migme_getUserEmail() { return staticAnswer("migme_getUserEmail"); }

// --- Google Play Games ------------------------------------------------------------------------

void connectGoogle() { callActivity("connectGoogle"); }
void connectGoogleTest() { callActivity("connectGoogleTest"); }
void showAchievement() { callActivity("showAchievement"); }
void unlockAchievement(const char* id) { callActivityText("unlockAchievement", id); }

void incrementAchievement(const char* id, int steps) {
    // The cast fixes the value's type to the 32-bit integer that "I" stands for in the signature.
    platform::host::callVoid(activity("incrementAchievement", "(Ljava/lang/String;I)V"),
                             {text(id), static_cast<int32_t>(steps)});
}

void submitScoreGPGSLeaderboard(const char* id, int score) {
    platform::host::callVoid(activity("submitScoreGPGSLeaderboard", "(Ljava/lang/String;I)V"),
                             {text(id), static_cast<int32_t>(score)});
}

void showGPGSLeaderboard(const char* id) { callActivityText("showGPGSLeaderboard", id); }

// --- Multiplayer --------------------------------------------------------------------------------

void getMultiplayerMatch(int a, int b, bool flag) {
    // "(IIZ)V" expects two integers and then a boolean, so the order of the list matters.
    platform::host::callVoid(activity("getMultiplayerMatch", "(IIZ)V"),
                             {static_cast<int32_t>(a), static_cast<int32_t>(b), flag});
}

// The host method behind this has another name, getMultiplayerWaitingRoom; a search on the host
// side has to use that one.
void getMultiplayerInvitationList() { callActivity("getMultiplayerWaitingRoom"); }

void leaveMultiplayerRoom(int n) {
    platform::host::callVoid(activity("leaveMultiplayerRoom", "(I)V"), {static_cast<int32_t>(n)});
}

void sendMultiplayerMessage(const char* message) { callActivityText("sendMultiplayerMessage", message); }

// --- Local notifications --------------------------------------------------------------------------

void showLocalNotification(const char* message, int delaySeconds, int id) {
    platform::host::callVoid(activity("showLocalNotification", "(Ljava/lang/String;II)V"),
                             {text(message), static_cast<int32_t>(delaySeconds), static_cast<int32_t>(id)});
}

void showLocalNotification(const engine::String* message, int delaySeconds, int id) {
    // Both branches are const char*, so this picks the plain-text overload above and does not call
    // itself. A null message is sent as an empty text.
    showLocalNotification(message ? message->getCString() : "", delaySeconds, id);
}

void cancelLocalNotification(int id) {
    platform::host::callVoid(activity("cancelLocalNotification", "(I)V"), {static_cast<int32_t>(id)});
}

// The host's method name is spelled differently from this function's; the string must keep the
// host's spelling.
void cancelAllLocalNotificaion() { callActivity("cancelAllLocalNotification"); }

void setPushLanguage(const char* code) {
    // Null is replaced here because %s needs a valid pointer; the call below does its own
    // replacement in text().
    engine::log("Set remote push to %s", code ? code : "");
    callActivityText("setPushLanguage", code);
}

// --- Device and bundle information ------------------------------------------------------------------

bool getBundleString(const char* key, char* buffer, size_t size) {
    // Without room for even the terminator nothing can be stored, so the host is not asked at all.
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    const auto answer =
        platform::host::callText(activity("getBundleString", "(Ljava/lang/String;)Ljava/lang/String;"), {text(key)});
    if (answer) platform::host::copyBounded(*answer, buffer, size);
    // True only when some text arrived. A missing key and a key with an empty value both give
    // false and an empty buffer.
    return buffer[0] != '\0';
}

std::string getBundleString(const char* key) {
    return platform::host::callText(activity("getBundleString", "(Ljava/lang/String;)Ljava/lang/String;"), {text(key)})
        .value_or("");
}

bool getBundleBoolean(const char* key) {
    return platform::host::callBoolean(activity("getBundleBoolean", "(Ljava/lang/String;)Z"), {text(key)});
}

void getBundleId(char* buffer, size_t size) { copyAnswer("getBundleId", buffer, size); }
void getAppID(char* buffer, size_t size) { copyAnswer("getAppID", buffer, size); }
void getVersionID(char* buffer, size_t size) { copyAnswer("getVersionID", buffer, size); }
void getUDID(char* buffer, size_t size) { copyAnswer("getUDID", buffer, size); }
void getDeviceLanguage(char* buffer, size_t size) { copyAnswer("getDeviceLanguage", buffer, size); }
void getDeviceCountry(char* buffer, size_t size) { copyAnswer("getDeviceCountry", buffer, size); }
void getGCMRegisterID(char* buffer, size_t size) { copyAnswer("getGCMRegisterID", buffer, size); }
// The string forms have no size limit to choose, unlike the buffer forms above, where copyBounded
// is given the caller's size.
std::string getBundleId() { return answerText("getBundleId"); }
std::string getAppID() { return answerText("getAppID"); }
std::string getVersionID() { return answerText("getVersionID"); }
std::string getUDID() { return answerText("getUDID"); }
std::string getDeviceLanguage() { return answerText("getDeviceLanguage"); }
std::string getDeviceCountry() { return answerText("getDeviceCountry"); }
std::string getGCMRegisterID() { return answerText("getGCMRegisterID"); }
bool isConnectedInternet() { return askActivity("isConnectedInternet"); }

bool detectInstalled(const char* package) {
    return platform::host::callBoolean(activity("detectInstalled", "(Ljava/lang/String;)Z"), {text(package)});
}

// --- Web, links and store ------------------------------------------------------------------------

void openURL(const char* url) {
    // Banner actions come from a server: only web pages and the store are handed to the host.
    if (!url || !platform::host::isOpenableLink(url)) {
        // Only the scheme is logged, not the whole address; a null url shows as "?".
        engine::log("openURL: a \"%s:\" address is not opened (web pages and the store only)",
                    url ? platform::host::linkSchemeForLog(url).c_str() : "?");
        return;
    }
    callActivityText("openURL", url);
}

void moreGames() {
    const std::string url = engine::BuildSettings::get("MoreGamesUrl");
    // A build without this setting makes the button do nothing but log.
    if (url.empty()) {
        engine::log("moreGames: no store link set");
        return;
    }
    // Goes through openURL, so the configured link must pass the same link check as one from a
    // server.
    openURL(url.c_str());
}

bool isWebViewShowing() { return askActivity("isWebViewShowing"); }
void removeWebView() { callActivity("removeWebView"); }
void poll() { callActivity("poll"); }
void getPoll() { callActivity("getPoll"); }

// --- Payments through host plug-ins ----------------------------------------------------------------

void buyAppotaCard(const char* value) { callActivityText("buyAppotaCard", value); }
void buyDunia(const char* value) {
    // The payment plug-ins each have their own host class; buyAppotaCard is the exception and goes
    // to the activity.
    platform::host::callVoid({kDuniaClass, "buy", "(Ljava/lang/String;)V"}, {text(value)});
}

void buySynapsy(const char* value, int n) {
    platform::host::callVoid({kSynapsyClass, "buy", "(Ljava/lang/String;I)V"}, {text(value), static_cast<int32_t>(n)});
}

void buyAplikazone(int n) { platform::host::callVoid({kAplikazoneClass, "buy", "(I)V"}, {static_cast<int32_t>(n)}); }
void buyMobogenie(int n) { platform::host::callVoid({kMobogenieClass, "buy", "(I)V"}, {static_cast<int32_t>(n)}); }
void buyAppota() { platform::host::callVoid({kAppotaClass, "buy", "()V"}); }

// --- Analytics events to the host ------------------------------------------------------------------

void logEvent(const char* name, const char* value) {
    // Null and empty differ here: null picks the host's one-text overload, while "" is sent as a
    // second text.
    if (value) {
        platform::host::callVoid(activity("logEvent", "(Ljava/lang/String;Ljava/lang/String;)V"),
                                 {text(name), text(value)});
    } else {
        callActivityText("logEvent", name);
    }
}

void logEvent(const char* name, int number) {
    char value[500];
    // A 32-bit integer needs at most 11 characters and the terminator, as in -2147483648, so the
    // buffer is never filled.
    std::snprintf(value, sizeof value, "%d", number);
    // The array turns into a const char*, which selects the text overload; the host thus receives
    // numbers as text, 42 as "42".
    logEvent(name, value);
}

}  // namespace Ovantis

// Stands outside the namespace, hence the Ovantis:: before the class name. The link comes from the
// build settings, and an empty one is logged and not sent.
void openDeveloperStore() {
    const std::string url = engine::BuildSettings::get("DeveloperStoreUrl");
    if (url.empty()) {
        engine::log("openDeveloperStore: no store link set");
        return;
    }
    // Addresses kGameActivityClass, not the kActivityClass that the activity helper uses.
    platform::host::callVoid({Ovantis::kGameActivityClass, "openURL", "(Ljava/lang/String;)V"}, {url});
}

void callFacebook() { platform::host::callVoid({Ovantis::kNativeSupportClass, "callFacebook", "()V"}); }

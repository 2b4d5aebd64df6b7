// The game's calls into the phone's host activity (ads, log-ins, sharing, Google Play Games,
// local notifications, device and bundle information, links, payments, analytics events).
// Each operation calls one static host method by (class path, method name, JNI signature)
// through platform::host; when the host has no such method nothing happens and the operation
// returns false, 0 or an empty text. Text answers are copied into the caller's buffer, whose
// first byte is cleared first and whose size bounds the copy. Main thread only.
// Leans on platform/host (HostCall) and, for the banner view, platform/ads.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Node;
class String;
}  // namespace engine

namespace Ovantis {

// The host classes the bridge calls.
inline constexpr const char* kActivityClass = "com/ovantis/base/Activity";
inline constexpr const char* kOvantisTapjoyClass = "com/ovantis/base/TapjoyXBridge";
inline constexpr const char* kTapjoyClass = "com/quorvel/morvax/TapjoyXBridge";
inline constexpr const char* kMetapsClass = "com/quorvel/morvax/MetapsXBridge";
inline constexpr const char* kGameActivityClass = "com/quorvel/morvax/zqkrt2dx";
inline constexpr const char* kNativeSupportClass = "com/quorvel/morvax/androidNative";
inline constexpr const char* kDuniaClass = "com/ovantis/sdk/DuniaPlugin";
inline constexpr const char* kSynapsyClass = "com/ovantis/sdk/SynapsyPlugin";
inline constexpr const char* kAplikazoneClass = "com/ovantis/sdk/AplikazonePlugin";
inline constexpr const char* kMobogenieClass = "com/ovantis/sdk/MobogeniePlugin";
inline constexpr const char* kAppotaClass = "com/ovantis/sdk/AppotaPlugin";
inline constexpr const char* kFacebookHelperClass = "com.ovantis.facebook.FacebookHelper";

// Size of the one static text buffer shared by the four getters that return a static text.
inline constexpr size_t kStaticTextSize = 4096;

// --- Advertising ----------------------------------------------------------------------------
// Prepares full-screen ads for the bundle setting "AdMobFsId".
void initFullScreenAds();
void initAdmobBannerAds();  // bundle setting "AdMobBannerId"
void initAdmobRectAds();    // bundle setting "AdMobBannerId"
void showFullScreenAds();
bool isFullScreenAdsLoaded();
void showAdmobBannerAds();
void hideAdmobBannerAds();
void showAdmobRectAds();
void hideAdmobRectAds();
void showCBAds();  // interstitial
void showSupersonicRewardVideo();
void loadSupersonicInterstitial();
void showSupersonicInterstitial();
bool isSupersonicInterstitialReady();
bool showUnityAvailable();  // a video can be shown now
void showUnityAds();        // plain video
// Rewarded video; the reward arrives later as the notification "reward_unityvideo_callback".
void showUnityRewardAds();
void showTJOffer();
// A banner ad view for the unit in the bundle setting "AdMobId", aligned to the top or the
// bottom, added under `node` at depth `z`, loading its first ad. Nothing when `node` is none.
void showAds(engine::Node* node, int z, bool top);

// --- Social, log-in and sharing --------------------------------------------------------------
void loginFacebook();  // completion: "facebook_login"
// Static text (shared buffer, overwritten by the next static-text getter); "" when null.
const char* getFacebookToken();
void share_facebook(const char* a, const char* b);
void share_google(const char* a, const char* b);
void share();
void quorv_login(const char* user, const char* password);  // status: "quorv_login"
void quorv_logout();
bool quorv_isLoggedin();
void migme_login(const char* user, const char* password);  // status: "migme_login"
void migme_logout();
bool migme_isLoggedin();
void migme_share(const char* text);  // completion: "migme_shared"
void migme_getProfile();
const char* migme_getProfileText();  // static text
const char* migme_getUserID();       // static text
const char* migme_getUserEmail();    // static text

// --- Google Play Games ------------------------------------------------------------------------
void connectGoogle();
void connectGoogleTest();
void showAchievement();
void unlockAchievement(const char* id);
void incrementAchievement(const char* id, int steps);
void submitScoreGPGSLeaderboard(const char* id, int score);
void showGPGSLeaderboard(const char* id);

// --- Multiplayer --------------------------------------------------------------------------------
void getMultiplayerMatch(int a, int b, bool flag);
void getMultiplayerInvitationList();
void leaveMultiplayerRoom(int n);
void sendMultiplayerMessage(const char* text);

// --- Local notifications --------------------------------------------------------------------------
// `delaySeconds` from now; a later notification with the same id replaces it.
void showLocalNotification(const char* text, int delaySeconds, int id);
void showLocalNotification(const engine::String* text, int delaySeconds, int id);
void cancelLocalNotification(int id);
void cancelAllLocalNotificaion();
void setPushLanguage(const char* code);

// --- Device and bundle information ------------------------------------------------------------------
// True when the copied text is not empty.
bool getBundleString(const char* key, char* buffer, size_t size);
template <size_t N> bool getBundleString(const char* key, char (&buffer)[N]) { return getBundleString(key, buffer, N); }
std::string getBundleString(const char* key);
bool getBundleBoolean(const char* key);
void getBundleId(char* buffer, size_t size);
void getAppID(char* buffer, size_t size);
void getVersionID(char* buffer, size_t size);
void getUDID(char* buffer, size_t size);
void getDeviceLanguage(char* buffer, size_t size);
void getDeviceCountry(char* buffer, size_t size);
void getGCMRegisterID(char* buffer, size_t size);
template <size_t N> void getBundleId(char (&buffer)[N]) { getBundleId(buffer, N); }
template <size_t N> void getAppID(char (&buffer)[N]) { getAppID(buffer, N); }
template <size_t N> void getVersionID(char (&buffer)[N]) { getVersionID(buffer, N); }
template <size_t N> void getUDID(char (&buffer)[N]) { getUDID(buffer, N); }
template <size_t N> void getDeviceLanguage(char (&buffer)[N]) { getDeviceLanguage(buffer, N); }
template <size_t N> void getDeviceCountry(char (&buffer)[N]) { getDeviceCountry(buffer, N); }
template <size_t N> void getGCMRegisterID(char (&buffer)[N]) { getGCMRegisterID(buffer, N); }
// The same answers as whole texts ("" when the host has none).
std::string getBundleId();
std::string getAppID();
std::string getVersionID();
std::string getUDID();
std::string getDeviceLanguage();
std::string getDeviceCountry();
std::string getGCMRegisterID();
bool isConnectedInternet();
bool detectInstalled(const char* package);

// --- Web, links and store ------------------------------------------------------------------------
void openURL(const char* url);
// The store search for the developer (build setting "MoreGamesUrl").
void moreGames();
bool isWebViewShowing();
void removeWebView();
void poll();
void getPoll();

// --- Payments through host plug-ins ----------------------------------------------------------------
void buyAppotaCard(const char* text);
void buyDunia(const char* text);
void buySynapsy(const char* text, int n);
void buyAplikazone(int n);
void buyMobogenie(int n);
void buyAppota();

// --- Analytics events to the host ------------------------------------------------------------------
// With a value: the two-text host method; without (none): the one-text method.
void logEvent(const char* name, const char* value = nullptr);
// The number as "%d" text, then the two-text form.
void logEvent(const char* name, int number);

}  // namespace Ovantis

// The developer's store page, English (build setting "DeveloperStoreUrl"), through the game's
// own activity class.
void openDeveloperStore();
// The maker's social page through the host's native support class.
void callFacebook();

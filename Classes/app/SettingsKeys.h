// Every key the game reads or writes in the settings store (engine::UserDefault), with its type
// and default. The texts are what players' saved files already hold: never rename one. Keys
// with "%s" or "%d" are formats, filled with a package name or an entry number.
#pragma once

namespace SettingsKeys {

// --- The player profile (written after every change and flushed) ---------------------------
inline constexpr const char* kLevel = "level";                     // int, 1
inline constexpr const char* kExp = "exp";                         // int, 0
inline constexpr const char* kStamina = "stamina";                 // int
inline constexpr const char* kCocoa = "cocoa";                     // int, never negative
inline constexpr const char* kStageNumber = "stageNumber";         // int: highest normal stage cleared
inline constexpr const char* kClearNumber = "clearNumber";         // int, kept as stored
inline constexpr const char* kStageNumber2 = "stageNumber2";       // int: highest hard stage cleared
inline constexpr const char* kClearNumber2 = "clearNumber2";       // int, kept as stored
inline constexpr const char* kSaveTime = "savetime";               // int: start of the stamina period
inline constexpr const char* kItems = "items";                     // string: owned item ids
inline constexpr const char* kEquipedItems = "equipedItems";       // string: equipped item ids
inline constexpr const char* kReferral = "referral";               // int: referral count
inline constexpr const char* kReferralId = "referralid";           // string
inline constexpr const char* kReferralInput = "referral_input";    // bool
inline constexpr const char* kReferralCocoa1 = "referral_cocoa1";  // bool: tier 1 granted
inline constexpr const char* kReferralCocoa2 = "referral_cocoa2";  // bool: tier 2 granted
inline constexpr const char* kReferralCocoa3 = "referral_cocoa3";  // bool: tier 3 granted

// --- Game flags -----------------------------------------------------------------------------
inline constexpr const char* kIsNewUser = "is_new_user";                     // bool, true until the tutorial ends
inline constexpr const char* kFirstBattleHintShown = "first_battle_hint_shown";  // bool, once the hint was given
inline constexpr const char* kCurrentLang = "current_lang";                  // int, 1 (English)
inline constexpr const char* kFirstLang = "first_lang";                      // int, 0 until the language was chosen
inline constexpr const char* kIsSoundOn = "isSoundOn";                       // bool, true
inline constexpr const char* kLastLoginBonusTime = "last_login_bonus_time";  // int: day of the last bonus
inline constexpr const char* kLoginBonusGet = "login_bonus_get";             // int: the login bonus counter
inline constexpr const char* kLikeKz = "like_kz";                            // bool: social reward taken
inline constexpr const char* kLikeZv = "like_zv";                            // bool: social reward taken
inline constexpr const char* kServerPushDeviceId = "serverpush_dev_id";      // string, written by the host

// --- Online services ------------------------------------------------------------------------
inline constexpr const char* kLeaderboardGame = "leaderboard_game";                // string
inline constexpr const char* kLeaderboardDeviceName = "leaderboard_devicename";    // string: registered when set
inline constexpr const char* kLeaderboardDisplayName = "leaderboard_displayname";  // string
inline constexpr const char* kUserRegistered = "USER_REGISTERED";                  // int, 2 once registered
inline constexpr const char* kEventUrlFormat = "event-url-%d";                     // string per event entry
inline constexpr const char* kEventParamFormat = "event-param-%d";                 // string per event entry
inline constexpr const char* kBannerPackageId = "quorvbanner_packageId";           // string
inline constexpr const char* kBannerInstalledFormat = "quorvbanner_installed_%s";  // bool per package
inline constexpr const char* kBannerClickedInstalledFormat = "Quorv_banner_clickedAndInstalled_%s";  // bool
inline constexpr const char* kAnalyticsIpGeo = "ovantis_analytics_ip_geo";                           // string
inline constexpr const char* kDesktopDeviceId = "zv_desktop_device_id";  // string: this desktop's device id

}  // namespace SettingsKeys

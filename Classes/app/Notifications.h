// Every notification name the game posts or observes, with the object it carries. Post and
// observe through these constants only, so a name is spelled once and a reader finds every
// sender and listener with one search. The texts are the ones the host, the services and
// stored habits already speak; they never change.
#pragma once

#include "engine/core/Application.h"
#include "engine/storage/UserDefault.h"

namespace Notifications {

// --- Host callbacks -------------------------------------------------------------------------
// engine::Integer: coins the host gives; the application adds them as cocoa.
inline constexpr const char* kGiveCoin = "givecoin";
// engine::Integer: coins from the offer wall.
inline constexpr const char* kSponsorPayCoin = "sponserpay_coin";
// none: the host's social log-in finished.
inline constexpr const char* kFacebookLogin = "facebook_login";
// engine::String: the social access token.
inline constexpr const char* kFacebookAccessToken = "FacebookHelper_getaccesstoken";
// none: a rewarded video finished and earned its reward.
inline constexpr const char* kRewardUnityVideo = "reward_unityvideo_callback";
// none: the second video network's reward.
inline constexpr const char* kRewardVideo = "reward_video_callback";
// none: nothing in this game posts it; the defeat popup and the mission lists still listen.
inline constexpr const char* kVideoDone = "video_done";
// engine::String: log-in status texts from the host.
inline constexpr const char* kQuorvLogin = "quorv_login";
inline constexpr const char* kMigmeLogin = "migme_login";
// none: a share through the host finished.
inline constexpr const char* kMigmeShared = "migme_shared";
// Multiplayer callbacks (none, except kMultiplayerReady: engine::String).
inline constexpr const char* kMultiplayerGeneral = "multiplayer_callback";
inline constexpr const char* kMultiplayerConnectFail = "multiplayer_ConnectFail";
inline constexpr const char* kMultiplayerGameStart = "multiplayer_GameStart";
inline constexpr const char* kMultiplayerGameDisconnect = "multiplayer_GameDisconnect";
inline constexpr const char* kMultiplayerGameEnd = "multiplayer_GameEnd";
inline constexpr const char* kMultiplayerInvited = "multiplayer_Invited";
inline constexpr const char* kMultiplayerReady = "multiplayer_Ready";

// --- Application and economy ----------------------------------------------------------------
// engine::Integer: the new cocoa balance; the player bar redraws it.
inline constexpr const char* kCurrencyBalanceChanged = "onCurrencyBalanceChanged";
// none: the data tables were (re)loaded; a profile made before them computes its level values.
inline constexpr const char* kDataTablesLoaded = "GameData_loaded";
// none: the engine posts it when the program returns to the foreground.
inline constexpr const char* kComeToForeground = engine::Application::kComeToForegroundEvent;
// none: the settings store could not save (the changes wait in memory for the next save).
inline constexpr const char* kCannotSave = engine::UserDefault::kCannotSaveEvent;
// The settings file that could not be read at start reads again; no object. The profile is
// read again from it.
inline constexpr const char* kStoreReadAgain = engine::UserDefault::kReadAgainEvent;
// none: the cocoa question popup started a video.
inline constexpr const char* kVungleStart = "VungleStart";
// none: a cocoa screen earned a reward; the running screen redraws.
inline constexpr const char* kRefreshScene = "refresh_scene";
// engine::Bool: the mode of the mission lists changed (true: hard).
inline constexpr const char* kMissionMode = "mission_mode";

// --- Promotion events and banners -----------------------------------------------------------
// none: the event layer closed.
inline constexpr const char* kOvantisEventClose = "OvantisEvent_close";
// Ovantis::Settings: a settings verb of an event.
inline constexpr const char* kOvantisEventSet = "OvantisEvent_set";
// none: an event's purchase is about to start.
inline constexpr const char* kOvantisEventClick = "OvantisEvent_click";
// engine::String: the shop entry an event opens (the text after "shp:").
inline constexpr const char* kOvantisEventShopClick = "OvantisEvent_shopclick";
// none: the internal banner scene closed or was touched.
inline constexpr const char* kInternalBannerClose = "InternalBannerScene_close";
inline constexpr const char* kInternalBannerClick = "InternalBannerScene_click";
// engine::String: the shop entry the internal banner opens.
inline constexpr const char* kInternalBannerShopClick = "InternalBannerShop_click";

// --- Shop -----------------------------------------------------------------------------------
// none: a shop sub-screen asks to return to the shop menu.
inline constexpr const char* kShopBack = "shop_back";
// the offer bought (a shop item record).
inline constexpr const char* kItemUnlock = "item_unlock";
// none: rows check again whether their item is owned.
inline constexpr const char* kItemCheck = "item_check";

// --- Leaderboard and log-in -----------------------------------------------------------------
// none: the leaderboard log-in screen finished; the stage result submits again.
inline constexpr const char* kZolVaraLoginDone = "zol_vara_login_done";

// --- Service answers: each carries an Ovantis::OVCSResponse --------------------------------
inline constexpr const char* kLeaderboardPostScore = "LeaderboardHelper_postscore";
inline constexpr const char* kLeaderboardHighScore = "LeaderboardHelper_gethighscore";
inline constexpr const char* kLeaderboardRank = "LeaderboardHelper_getrank";
inline constexpr const char* kLeaderboardAppVersion = "LeaderboardHelper_getappversion";
inline constexpr const char* kLeaderboardEventProgress = "LeaderboardHelper_geteventprogress";
inline constexpr const char* kShopItems = "OVCSHelper_getshopitems";
inline constexpr const char* kUserProfileInitUser = "UserProfileHelper_inituser";
inline constexpr const char* kUserProfileProfile = "UserProfileHelper_profile";
inline constexpr const char* kUserProfileGetProfile = "UserProfileHelper_getuserprofile";
inline constexpr const char* kUserProfileSetValue = "UserProfileHelper_setprofiledata";
inline constexpr const char* kUserProfileGetGameData = "UserProfileHelper_getgamedata";
inline constexpr const char* kUserProfileGetUnclaimed = "UserProfileHelper_getunclaimcoin";
inline constexpr const char* kUserProfileAckUnclaimed = "UserProfileHelper_ackunclaimcoin";
inline constexpr const char* kUserProfileRegisterMigme = "UserProfileHelper_registermigmeid";
inline constexpr const char* kUserProfileRegisterGToken = "UserProfileHelper_registergtokenid";
// Ovantis::RedeemCodeResponse.
inline constexpr const char* kRedeemCode = "RedeemCodeHelper_redeem";

}  // namespace Notifications

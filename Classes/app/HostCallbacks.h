// The host's calls into the game. On a phone the host activity calls the exported `Java_...`
// entry points (defined in HostCallbacks.cpp under their JNI names); each one hands its
// arguments to the handler below, which posts the game notification or adds cocoa. The desktop
// host and the headless script step `host NAME [ARG]` reach the same handlers through
// platform::host's callback table, which `registerAll` fills.
// Leans on engine::NotificationCenter, engine values, PlayerInfo and platform/host.
#pragma once

#include <string>

class HostCallbacks {
public:
    HostCallbacks() = delete;

    // Fills platform::host's callback table with every entry point below (idempotent).
    static void registerAll();
    // Registers the headless script step `host NAME [ARG]` (NAME: the entry's method name or its
    // exported JNI name; ARG: its one argument, when it takes one).
    static void registerScriptStep();

    // "givecoin" with an integer object of `coins`.
    static void giveCoins(int coins);
    // "sponserpay_coin" with an integer object.
    static void notifySponsorPayCoinAdded(int coins);
    // "facebook_login", no object.
    static void notifyLoginFacebook();
    // "reward_unityvideo_callback", no object.
    static void unityVideoAward();
    // "reward_video_callback", no object.
    static void supersonicVideoAward();
    static void multiplayerGeneral();         // "multiplayer_callback"
    static void multiplayerConnectFail();     // "multiplayer_ConnectFail"
    static void multiplayerGameStart();       // "multiplayer_GameStart"
    static void multiplayerGameDisconnect();  // "multiplayer_GameDisconnect"
    static void multiplayerGameEnd();         // "multiplayer_GameEnd"
    static void multiplayerInvited();         // "multiplayer_Invited"
    // "multiplayer_Ready" with a string object of the message.
    static void multiplayerReceiveMessage(const std::string& message);
    // "migme_login" with a string object of the status.
    static void migmeLoginStatusChanged(const std::string& status);
    // "quorv_login" with a string object of the status.
    static void quorvLoginStatusChanged(const std::string& status);
    // "migme_shared", no object.
    static void migmeShared();
    // Only logs.
    static void duniaPurchaseDone();
    // "FacebookHelper_getaccesstoken" with a string object of the token.
    static void facebookAccessToken(const std::string& token);
    // Offer-wall points become cocoa in the profile at once; no notification. 0 or fewer: nothing.
    static void earnedTapPoints(int points);
};

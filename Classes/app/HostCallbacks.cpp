// The host callbacks: the exported JNI entry points and the handlers they share with the
// desktop host and the headless scripts.
#include "app/HostCallbacks.h"

#include "app/Notifications.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/JniHost.h"
#include "profile/PlayerInfo.h"

namespace {

// Brings events from the host into the game. An event enters through an exported Java_ function
// or, by name, through the callbacks that registerAll hands to platform::host, and both ways end
// in the same HostCallbacks handler. A handler normally posts a notification, with its number or
// text wrapped in an engine object; tap points go straight to PlayerInfo instead, and the Dunia
// purchase is only logged. Nothing here switches threads, so a handler runs on the thread that
// called it.
void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

}  // namespace

// Changes no balance itself. The amount travels as the notification's object, wrapped in an
// Integer because post() takes an engine::Ref pointer.
void HostCallbacks::giveCoins(int coins) { post(Notifications::kGiveCoin, engine::Integer::create(coins)); }

void HostCallbacks::notifySponsorPayCoinAdded(int coins) {
    engine::log("JNI sponsorpay coins");
    post(Notifications::kSponsorPayCoin, engine::Integer::create(coins));
}

// Carries no token; that arrives separately through facebookAccessToken.
void HostCallbacks::notifyLoginFacebook() {
    engine::log("JNI facebook logged in");
    post(Notifications::kFacebookLogin);
}

// No amount comes with the video rewards, so the notification has a null object and its observer
// must know what to grant.
void HostCallbacks::unityVideoAward() { post(Notifications::kRewardUnityVideo); }
void HostCallbacks::supersonicVideoAward() { post(Notifications::kRewardVideo); }
void HostCallbacks::multiplayerGeneral() { post(Notifications::kMultiplayerGeneral); }
void HostCallbacks::multiplayerConnectFail() { post(Notifications::kMultiplayerConnectFail); }
void HostCallbacks::multiplayerGameStart() { post(Notifications::kMultiplayerGameStart); }
void HostCallbacks::multiplayerGameDisconnect() { post(Notifications::kMultiplayerGameDisconnect); }
void HostCallbacks::multiplayerGameEnd() { post(Notifications::kMultiplayerGameEnd); }
void HostCallbacks::multiplayerInvited() { post(Notifications::kMultiplayerInvited); }

// Incoming messages go out under kMultiplayerReady, so that is the name to observe for them.
void HostCallbacks::multiplayerReceiveMessage(const std::string& message) {
    post(Notifications::kMultiplayerReady, engine::String::create(message));
}

// The status text is passed on as received; its meaning is left to the observers.
void HostCallbacks::migmeLoginStatusChanged(const std::string& status) {
    post(Notifications::kMigmeLogin, engine::String::create(status));
}

void HostCallbacks::quorvLoginStatusChanged(const std::string& status) {
    post(Notifications::kQuorvLogin, engine::String::create(status));
}

void HostCallbacks::migmeShared() { post(Notifications::kMigmeShared); }
void HostCallbacks::duniaPurchaseDone() { engine::log("JNI dunia coin done"); }

// The token is handed over in the notification and not kept here. Ovantis::getFacebookToken is the
// other route, asking the host for it on demand.
void HostCallbacks::facebookAccessToken(const std::string& token) {
    post(Notifications::kFacebookAccessToken, engine::String::create(token));
}

// Serves both the Tapjoy and the Metaps bridge classes. The count is logged before it is checked:
// 25 is logged and adds 25 through addCocoa, while 0 or -5 is logged and then dropped.
void HostCallbacks::earnedTapPoints(int points) {
    engine::log("JNI earned tap points %d", points);
    // Offer walls only ever grant points; nothing or less is no change at all.
    if (points <= 0) return;
    PlayerInfo::sharedPlayerInfo()->addCocoa(points);
}

// Lists each callback under the class path and method name the host uses, which can differ from
// the handler's name: "MultiplayerGeneralCallback" leads to multiplayerGeneral. A new callback
// needs a row here and an exported function below, or it works by only one of the two ways.
void HostCallbacks::registerAll() {
    using platform::host::HostValue;
    using platform::host::JniType;
    // These three adapters give handlers of different shapes one common type. Each returned lambda
    // holds the handler pointer by value, so it stays valid after this function and its local
    // table are gone.
    const auto none = [](void (*handler)()) { return [handler](const HostValue&) { handler(); }; };
    const auto number = [](void (*handler)(int)) {
        // std::get throws std::bad_variant_access if the value holds another type, so a row using
        // number() must declare JniType::Int. In the same way, text() rows must declare
        // JniType::String.
        return [handler](const HostValue& value) { handler(std::get<int32_t>(value)); };
    };
    const auto text = [](void (*handler)(const std::string&)) {
        return [handler](const HostValue& value) { handler(std::get<std::string>(value)); };
    };
    const std::string activity = "com/ovantis/base/Activity";
    // The class path is part of the entry because method names repeat: "earnedTapPoints" appears
    // for both the Tapjoy and the Metaps class.
    const struct {
        std::string classPath;
        const char* method;
        JniType argument;
        std::function<void(const HostValue&)> handler;
    } entries[] = {
        {activity, "giveCoins", JniType::Int, number(&giveCoins)},
        {activity, "notifySponsorPayCoinAdded", JniType::Int, number(&notifySponsorPayCoinAdded)},
        {activity, "notifyLoginFacebook", JniType::Void, none(&notifyLoginFacebook)},
        {activity, "unityVideoAward", JniType::Void, none(&unityVideoAward)},
        {activity, "supersonicVideoAward", JniType::Void, none(&supersonicVideoAward)},
        {activity, "MultiplayerGeneralCallback", JniType::Void, none(&multiplayerGeneral)},
        {activity, "MultiplayerConnectFailCallback", JniType::Void, none(&multiplayerConnectFail)},
        {activity, "MultiplayerGameStart", JniType::Void, none(&multiplayerGameStart)},
        {activity, "MultiplayerGameDisconnect", JniType::Void, none(&multiplayerGameDisconnect)},
        {activity, "MultiplayerGameEnd", JniType::Void, none(&multiplayerGameEnd)},
        {activity, "MultiplayerInvited", JniType::Void, none(&multiplayerInvited)},
        {activity, "MultiplayerReceiveMessage", JniType::String, text(&multiplayerReceiveMessage)},
        {activity, "MigmeLoginstatusChangedCallback", JniType::String, text(&migmeLoginStatusChanged)},
        {activity, "QuorvLoginstatusChangedCallback", JniType::String, text(&quorvLoginStatusChanged)},
        {activity, "MigmeSharedCallback", JniType::Void, none(&migmeShared)},
        {"com/ovantis/sdk/DuniaPlugin", "notifyDuniaPurchase", JniType::Void, none(&duniaPurchaseDone)},
        {"com/ovantis/facebook/FacebookHelper", "sendAccessToken", JniType::String, text(&facebookAccessToken)},
        {"com/quorvel/morvax/TapjoyXBridge", "earnedTapPoints", JniType::Int, number(&earnedTapPoints)},
        {"com/quorvel/morvax/MetapsXBridge", "earnedTapPoints", JniType::Int, number(&earnedTapPoints)},
    };
    for (const auto& entry : entries)
        platform::host::registerHostCallback({entry.classPath, entry.method, entry.argument, entry.handler});
}

void HostCallbacks::registerScriptStep() {
    // Registration comes first so that the callbacks are in place before a script can run the
    // step.
    registerAll();
    engine::registerScriptStep("host", [](const std::vector<std::string>& args, std::string& error) {
        // This check also protects the code below, which reads args[0] and starts a range at
        // begin() + 1; both need at least one element.
        if (args.empty()) {
            error = "host needs the name of a host callback";
            return false;
        }
        // The first word names the callback and the rest become its arguments, still as texts.
        // Three words give a name and a vector of two; a name alone gives an empty vector.
        return platform::host::invokeHostCallback(args[0], std::vector<std::string>(args.begin() + 1, args.end()),
                                                  error);
    });
}

// --- The exported entry points, as the host activity finds them ------------------------------
// The JNI handles are passed through untouched (platform::host::jni reads the strings), which
// keeps jni.h out of the game's code; the calling convention is the one JNI uses for these types.

#define ZV_HOST_ENTRY extern "C" __attribute__((visibility("default"))) void

using platform::host::jni::Env;
using platform::host::jni::Int;
using platform::host::jni::JString;
using platform::host::jni::Object;
using platform::host::jni::stringFromJava;

// Java finds these functions by symbol name: "Java_", the class path with underscores, then the
// method name. Renaming one, or the Java class or method behind it, breaks the link without a
// compile error here. The first two parameters are supplied by JNI and stay unnamed where unused.
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_giveCoins(Env, Object, Int coins) { HostCallbacks::giveCoins(coins); }
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_notifySponsorPayCoinAdded(Env, Object, Int coins) {
    HostCallbacks::notifySponsorPayCoinAdded(coins);
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_notifyLoginFacebook(Env, Object) { HostCallbacks::notifyLoginFacebook(); }
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_unityVideoAward(Env, Object) { HostCallbacks::unityVideoAward(); }
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_supersonicVideoAward(Env, Object) {
    HostCallbacks::supersonicVideoAward();
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerGeneralCallback(Env, Object) {
    HostCallbacks::multiplayerGeneral();
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerConnectFailCallback(Env, Object) {
    HostCallbacks::multiplayerConnectFail();
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerGameStart(Env, Object) {
    HostCallbacks::multiplayerGameStart();
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerGameDisconnect(Env, Object) {
    HostCallbacks::multiplayerGameDisconnect();
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerGameEnd(Env, Object) { HostCallbacks::multiplayerGameEnd(); }
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerInvited(Env, Object) { HostCallbacks::multiplayerInvited(); }
// The environment is named here because a Java string can be read only through it. The std::string
// made from it lasts until the handler returns.
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MultiplayerReceiveMessage(Env env, Object, JString message) {
    HostCallbacks::multiplayerReceiveMessage(stringFromJava(env, message));
}
// The lower-case "s" in "Loginstatus" belongs to the symbol and matches the name in registerAll,
// so it must not be tidied to fit the handler's spelling.
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MigmeLoginstatusChangedCallback(Env env, Object, JString status) {
    HostCallbacks::migmeLoginStatusChanged(stringFromJava(env, status));
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_QuorvLoginstatusChangedCallback(Env env, Object, JString status) {
    HostCallbacks::quorvLoginStatusChanged(stringFromJava(env, status));
}
ZV_HOST_ENTRY Java_com_ovantis_base_Activity_MigmeSharedCallback(Env, Object) { HostCallbacks::migmeShared(); }
ZV_HOST_ENTRY Java_com_ovantis_sdk_DuniaPlugin_notifyDuniaPurchase(Env, Object) { HostCallbacks::duniaPurchaseDone(); }
ZV_HOST_ENTRY Java_com_ovantis_facebook_FacebookHelper_sendAccessToken(Env env, Object, JString token) {
    HostCallbacks::facebookAccessToken(stringFromJava(env, token));
}
// This and the Metaps function below differ only in the class part of the symbol. Both are needed,
// since each Java class looks for its own.
ZV_HOST_ENTRY Java_com_quorvel_morvax_TapjoyXBridge_earnedTapPoints(Env, Object, Int points) {
    HostCallbacks::earnedTapPoints(points);
}
ZV_HOST_ENTRY Java_com_quorvel_morvax_MetapsXBridge_earnedTapPoints(Env, Object, Int points) {
    HostCallbacks::earnedTapPoints(points);
}

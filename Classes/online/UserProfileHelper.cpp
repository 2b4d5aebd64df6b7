// UserProfileHelper: requests and answers of the user-profile service.
#include "online/UserProfileHelper.h"

#include "app/SharedInstance.h"
#include "app/SettingsKeys.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/UserDefault.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace Ovantis {


UserProfileData* UserProfileData::create(float value) {
    auto* record = new UserProfileData();
    record->value_ = value;
    // Autoreleased, so a listener that wants the record after the notification must retain it.
    record->autorelease();
    return record;
}

UserGameData* UserGameData::create(float value) {
    auto* record = new UserGameData();
    record->value_ = value;
    record->autorelease();
    return record;
}

UserProfileHelper* UserProfileHelper::sharedHelper(const char* gameCode) {
    return SharedInstance<UserProfileHelper>::get([gameCode]() -> UserProfileHelper* {
        auto* helper = new UserProfileHelper();
        if (helper->init(gameCode)) return helper;
        delete helper;
        return nullptr;
    });
}

void UserProfileHelper::purgeSharedHelper() { SharedInstance<UserProfileHelper>::purge(); }

bool UserProfileHelper::init(const char* gameCode) {
    // Only a null code falls back to the bundle id; an empty string is kept as the code.
    gameCode_ = fitField(gameCode ? std::string(gameCode) : ServiceHost::bundleId(), 100);
    return true;
}

void UserProfileHelper::post(const char* path, const std::string& body, const char* logTag, Handler handler) {
    // Device ids, push tokens, account tokens and e-mail addresses stay out of the log.
    engine::log(logTag, Utils::maskFields(body, {"userID", "deviceid", "deviceToken", "gtokenID", "email"}).c_str());
    sendServiceRequest(Endpoints::api() + path, engine::HttpRequest::Type::POST, body, FormHeader::kUrlEncoded, this,
                       handler);
}

// Every request starts "appID=<game code>&userID=<device id>".
#define ZV_PROFILE_PREFIX(notification)                     \
    UrlEscaper escaper;                                     \
    std::string prefix =                                    \
        "appID=" + escaper.escape(gameCode_, 100) + "&userID=" + escaper.escape(ServiceHost::udid(), 20)

void UserProfileHelper::initUserRequest() {
    // The macro declares `escaper` and `prefix` in this scope, so it has to stand before the body
    // is built. It may also return from the method, after posting kRefused, in which case nothing
    // is sent. The device id is limited to 20 there, which leaves room for the 16-character
    // desktop id.
    ZV_PROFILE_PREFIX(Notifications::kUserProfileInitUser);
    // This value is encoded first and then limited to 200 in its encoded form, so it must not go
    // through `escaper` as well, or its percent signs would be encoded twice.
    std::string pushId = fitEscaped(
        Utils::urlEncode(engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kServerPushDeviceId)), 200);
    std::string body = prefix + "&platform=android&deviceid=" + pushId +
                       "&deviceToken=" + escaper.escape(ServiceHost::gcmRegisterId(), 500);
    post("/qvgames/apis/initUser.php", body, "PARAM_INITUSER: %s", &UserProfileHelper::onInitUser);
}

void UserProfileHelper::initProfileRequest(const std::string& currency) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileProfile);
    std::string body = prefix + "&currencyType=" + escaper.escape(currency, 50) +
                       "&migmeid=" + escaper.escape(ServiceHost::migmeUserId(), 200);
    // The handler attaches a profile record of 0 on success, so a listener that needs the stored
    // amount has to ask with getUserProfileRequest.
    post("/qvgames/apis/initProfile.php", body, "URL_INITPROFILE: %s", &UserProfileHelper::onInitProfile);
}

void UserProfileHelper::getUserProfileRequest(const std::string& currency) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileGetProfile);
    std::string body = prefix + "&currencyType=" + escaper.escape(currency, 50);
    post("/qvgames/apis/getProfile.php", body, "URL_GETPROFILE: %s", &UserProfileHelper::onGetProfile);
}

// Sends the new value itself, not a difference: 120 goes out as "&newValue=120" whatever the
// service held before.
void UserProfileHelper::updateUserProfileRequest(const std::string& currency, int newValue) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileSetValue);
    std::string body = prefix + "&currencyType=" + escaper.escape(currency, 50) +
                       "&newValue=" + std::to_string(newValue) +
                       "&migmeid=" + escaper.escape(ServiceHost::migmeUserId(), 200);
    post("/qvgames/apis/setProfile.php", body, "URL_SETPROFILE: %s", &UserProfileHelper::onSetValue);
}

void UserProfileHelper::getUserGameDataRequest(const std::string& key) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileGetGameData);
    std::string body = prefix + "&dataKey=" + escaper.escape(key, 50);
    post("/qvgames/apis/getData.php", body, "URL_GETGAMEDATA data: %s", &UserProfileHelper::onGetGameData);
}

// Shares its notification and handler with updateUserProfileRequest, so a listener cannot tell
// from the notification which of the two writes was answered.
void UserProfileHelper::updateUserGameDataRequest(const std::string& key, int newValue) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileSetValue);
    std::string body = prefix + "&dataKey=" + escaper.escape(key, 50) + "&newValue=" + std::to_string(newValue);
    post("/qvgames/apis/setData.php", body, "URL_SETGAMEDATA: %s", &UserProfileHelper::onSetValue);
}

// First half of a pair: this asks for the amount waiting under `key`, and ackUnclaimCoinRequest
// reports the amount claimed. Nothing here links the two, so the caller carries the value from one
// to the other.
void UserProfileHelper::getUnclaimCoinRequest(const std::string& key) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileGetUnclaimed);
    std::string body = prefix + "&dataKey=" + escaper.escape(key, 50);
    post("/qvgames/apis/getclaimmigmecoin.php", body, "URL_GETUNCLAIMCOIN data: %s",
         &UserProfileHelper::onGetUnclaimed);
}

void UserProfileHelper::ackUnclaimCoinRequest(const std::string& key, int claimValue) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileAckUnclaimed);
    std::string body = prefix + "&dataKey=" + escaper.escape(key, 50) + "&claimValue=" + std::to_string(claimValue);
    post("/qvgames/apis/ackclaimmigmecoin.php", body, "URL_ACKUNCLAIMCOIN: %s", &UserProfileHelper::onAckUnclaimed);
}

void UserProfileHelper::registerMigmeRequest(const std::string& migmeId, const std::string& email) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileRegisterMigme);
    // The currency is fixed to cocoa in both register requests, unlike the profile requests, where
    // the caller names it.
    std::string body =
        prefix + "&currencyType=cocoa&migmeID=" + escaper.escape(migmeId, 50) + "&email=" + escaper.escape(email, 200);
    post("/qvgames/apis/registerMigme.php", body, "URL_REGISTERMIGME: %s", &UserProfileHelper::onRegisterMigme);
}

void UserProfileHelper::registerGTokenRequest(const std::string& gtokenId, const std::string& email) {
    ZV_PROFILE_PREFIX(Notifications::kUserProfileRegisterGToken);
    std::string body = prefix + "&currencyType=cocoa&gtokenID=" + escaper.escape(gtokenId, 50) +
                       "&email=" + escaper.escape(email, 200);
    post("/qvgames/apis/registerGToken.php", body, "URL_REGISTERGTOKEN: %s", &UserProfileHelper::onRegisterGToken);
}

#undef ZV_PROFILE_PREFIX

// Posts one notification per answer on whichever path it takes. `reply` selects the record for the
// success case; failures found here carry a code and no record.
void UserProfileHelper::finishWithStatus(engine::HttpResponse* response, const char* notification, Reply reply) {
    std::string body;
    // takeAnswer has already posted the failure, so posting again here would notify listeners
    // twice.
    if (!takeAnswer(response, notification, body)) return;
    JsonAnswer answer;
    std::string prefix = std::string(notification) + " ";
    const bool parsed = answer.parse(body, prefix.c_str());
    const auto& root = answer.root();
    // Only the service's own answer says "status" 0: a 200 page from anything else on the way (a
    // captive portal, an empty body) is no success, or the installation would count as
    // registered without the service ever hearing of it.
    int status = 0;
    // The order matters: `root` is examined only once parsing has succeeded. Starting `status` at
    // 0 is harmless because a failed read leaves through this branch and never reaches the test
    // below.
    if (!parsed || !JsonAnswer::readIntFromText(root, "status", status)) {
        engine::log("%s: the answer is not the service's (no status); not a success", notification);
        postResponse(notification, OVCSResponse::kBadStatus);
        return;
    }
    // A status the service did send, such as 3, gives listeners the same code as a missing one;
    // the extra log line above tells the two apart.
    if (status != 0) {
        postResponse(notification, OVCSResponse::kBadStatus);
        return;
    }
    engine::Ref* data = nullptr;
    // Read before the switch although only the two value replies use it. A float holds whole
    // numbers exactly up to 16,777,216; beyond that, neighbouring values can merge.
    float value = static_cast<float>(JsonAnswer::doubleFromText(root, "value"));
    switch (reply) {
        // `data` stays null here, so listeners to the initUser notification must not expect a
        // record.
        case Reply::kNone: break;
        case Reply::kProfileZero: data = UserProfileData::create(0); break;
        case Reply::kProfileValue: data = UserProfileData::create(value); break;
        case Reply::kGameDataValue: data = UserGameData::create(value); break;
        case Reply::kGameDataZero: data = UserGameData::create(0); break;
    }
    postResponse(notification, OVCSResponse::kSuccess, data);
}

void UserProfileHelper::onInitUser(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileInitUser, Reply::kNone);
}
void UserProfileHelper::onInitProfile(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileProfile, Reply::kProfileZero);
}
void UserProfileHelper::onGetProfile(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileGetProfile, Reply::kProfileValue);
}
void UserProfileHelper::onSetValue(engine::HttpClient*, engine::HttpResponse* response) {
    // Used for profile and game-data writes alike, so both deliver a UserGameData of 0 and not the
    // value just written.
    finishWithStatus(response, Notifications::kUserProfileSetValue, Reply::kGameDataZero);
}
void UserProfileHelper::onGetGameData(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileGetGameData, Reply::kGameDataValue);
}
void UserProfileHelper::onRegisterMigme(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileRegisterMigme, Reply::kProfileZero);
}
void UserProfileHelper::onRegisterGToken(engine::HttpClient*, engine::HttpResponse* response) {
    finishWithStatus(response, Notifications::kUserProfileRegisterGToken, Reply::kProfileZero);
}

// The unclaimed-coin answers carry no status to check.
void UserProfileHelper::onGetUnclaimed(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kUserProfileGetUnclaimed, body)) return;
    JsonAnswer answer;
    answer.parse(body, "UserProfileHelper_getunclaimcoin ");
    // The amount travels in a UserGameData, the same record type that onGetGameData delivers, so
    // listeners can read both alike.
    postResponse(Notifications::kUserProfileGetUnclaimed, OVCSResponse::kSuccess,
                 UserGameData::create(static_cast<float>(JsonAnswer::doubleFromText(answer.root(), "value"))));
}

void UserProfileHelper::onAckUnclaimed(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kUserProfileAckUnclaimed, body)) return;
    JsonAnswer answer;
    answer.parse(body, "UserProfileHelper_ackunclaimcoin ");
    // The 0 is a fixed filler and not a remaining balance; the parsed answer is not used for the
    // record.
    postResponse(Notifications::kUserProfileAckUnclaimed, OVCSResponse::kSuccess, UserGameData::create(0));
}

}  // namespace Ovantis

// The user-profile service's client: registers the installation, creates and reads its currency
// profile, keeps integer game values and claims coins granted from outside. Every request is a
// form POST; answers carry a "status" text whose 0 means success (other values, and 200 answers
// without a readable status, give code 3).
// Main thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Ovantis {

class UserProfileData : public engine::Ref {
public:
    static UserProfileData* create(float value);
    float getValue() const { return value_; }

private:
    UserProfileData() = default;
    float value_ = 0;
};

class UserGameData : public engine::Ref {
public:
    static UserGameData* create(float value);
    float getValue() const { return value_; }

private:
    UserGameData() = default;
    float value_ = 0;
};

class UserProfileHelper : public engine::Ref {
public:
    // First call creates the client for `gameCode` (none: the host bundle id); later calls return it.
    static UserProfileHelper* sharedHelper(const char* gameCode);
    static UserProfileHelper* sharedHelper() { return sharedHelper(nullptr); }
    static void purgeSharedHelper();

    bool init(const char* gameCode);
    const std::string& getGameCode() const { return gameCode_; }

    void initUserRequest();
    void initProfileRequest(const std::string& currency);
    void getUserProfileRequest(const std::string& currency);
    void updateUserProfileRequest(const std::string& currency, int newValue);
    void getUserGameDataRequest(const std::string& key);
    void updateUserGameDataRequest(const std::string& key, int newValue);
    void getUnclaimCoinRequest(const std::string& key);
    void ackUnclaimCoinRequest(const std::string& key, int claimValue);
    void registerMigmeRequest(const std::string& migmeId, const std::string& email);
    void registerGTokenRequest(const std::string& gtokenId, const std::string& email);

    void onInitUser(engine::HttpClient*, engine::HttpResponse* response);
    void onInitProfile(engine::HttpClient*, engine::HttpResponse* response);
    void onGetProfile(engine::HttpClient*, engine::HttpResponse* response);
    void onSetValue(engine::HttpClient*, engine::HttpResponse* response);
    void onGetGameData(engine::HttpClient*, engine::HttpResponse* response);
    void onGetUnclaimed(engine::HttpClient*, engine::HttpResponse* response);
    void onAckUnclaimed(engine::HttpClient*, engine::HttpResponse* response);
    void onRegisterMigme(engine::HttpClient*, engine::HttpResponse* response);
    void onRegisterGToken(engine::HttpClient*, engine::HttpResponse* response);

private:
    UserProfileHelper() = default;
    using Handler = void (UserProfileHelper::*)(engine::HttpClient*, engine::HttpResponse*);
    // Posts the form `body` to `path`, logging it under `logTag`; refuses with code 2 on `refused`.
    void post(const char* path, const std::string& body, const char* logTag, Handler handler);
    enum class Reply { kNone, kProfileZero, kProfileValue, kGameDataValue, kGameDataZero };
    void finishWithStatus(engine::HttpResponse* response, const char* notification, Reply reply);
    std::string gameCode_;
};

}  // namespace Ovantis

// Shared set-up of the service-client tests: a fresh settings store and writable directory,
// every endpoint at the test's emulator, fixed host values, and a notification recorder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ServicesEmulator.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/TempDir.h"
#include "online/Analytics.h"
#include "online/LeaderboardHelper.h"
#include "online/OVCSHelper.h"
#include "online/OVCSResponse.h"
#include "online/RedeemCodeHelper.h"
#include "online/Services.h"
#include "online/UserProfileHelper.h"
#include "profile/PlayerInfo.h"

namespace onlinetest {

// Records every post of one notification: how many, and the last object (retained).
class Heard {
public:
    explicit Heard(const std::string& name) : name_(name) {
        engine::NotificationCenter::getInstance()->addObserver(this, name, [this](engine::Ref* object) {
            ++count;
            if (object) object->retain();
            if (last) last->release();
            last = object;
        });
    }
    ~Heard() {
        engine::NotificationCenter::getInstance()->removeObserver(this, name_);
        if (last) last->release();
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    bool wait(double seconds = 15) {
        return pumpUntil([this] { return count > 0; }, seconds);
    }
    Ovantis::OVCSResponse* response() const { return dynamic_cast<Ovantis::OVCSResponse*>(last); }
    int code() const { return response() ? response()->getErrorCode() : -1; }
    template <class T> T* data() const { return response() ? dynamic_cast<T*>(response()->getData()) : nullptr; }
    int count = 0;
    engine::Ref* last = nullptr;

private:
    std::string name_;
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        emulator().useForGame();
        bundle_ = {{"RedeemCodeVersion", "3"}};
        Ovantis::HostInfo host;
        host.bundleId = [] { return std::string("com.quorvel.morvax"); };
        host.udid = [] { return std::string("device-0001"); };
        host.gcmRegisterId = [] { return std::string("gcm+token/1"); };
        host.migmeUserId = [] { return std::string("migme 7"); };
        host.bundleString = [this](const std::string& key) { return bundle_.count(key) ? bundle_[key] : ""; };
        Ovantis::ServiceHost::setProvider(host);
    }
    void TearDown() override {
        emulator().clearFaults();
    }
    ServicesEmulator& emulator() { return ServicesEmulator::get(); }
    engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }
    // The one request the game made to `path` (fails the test when there is not exactly one).
    LoggedRequest only(const std::string& path) {
        auto requests = emulator().requestsTo(path);
        EXPECT_EQ(requests.size(), 1u) << path;
        return requests.empty() ? LoggedRequest{} : requests.back();
    }

    std::map<std::string, std::string> bundle_;
};

}  // namespace onlinetest

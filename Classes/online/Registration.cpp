// Registration: the init-user and init-profile round trips, held until they end.
#include "online/Registration.h"

#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "online/OVCSResponse.h"
#include "online/UserProfileHelper.h"

namespace Ovantis {

namespace {
constexpr int kRegistered = 2;
Registration* running = nullptr;

bool succeeded(engine::Ref* object) {
    auto* response = dynamic_cast<OVCSResponse*>(object);
    return response && response->getErrorCode() == OVCSResponse::kSuccess;
}
}  // namespace

void Registration::startUnlessRegistered() {
    const int registered = engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kUserRegistered, 0);
    engine::log("USER_REGISTERED? %i", registered);
    if (registered == kRegistered || running) return;
    UserProfileHelper* profiles = UserProfileHelper::sharedHelper();
    if (!profiles) return;
    running = new Registration();  // its own reference, given up by finish()
    auto* notifications = engine::NotificationCenter::getInstance();
    notifications->addObserver(running, &Registration::onInitUser, Notifications::kUserProfileInitUser);
    notifications->addObserver(running, &Registration::onInitProfile, Notifications::kUserProfileProfile);
    profiles->initUserRequest();
}

bool Registration::isRunning() { return running != nullptr; }

void Registration::purge() {
    if (running) running->finish();
}

void Registration::onInitUser(engine::Ref* response) {
    UserProfileHelper* profiles = UserProfileHelper::sharedHelper();
    if (!succeeded(response) || !profiles) {
        engine::log("registration: the user was not registered; tried again the next time");
        finish();
        return;
    }
    profiles->initProfileRequest("cocoa");
}

void Registration::onInitProfile(engine::Ref* response) {
    if (succeeded(response)) {
        auto* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(SettingsKeys::kUserRegistered, kRegistered);
        store->flush();
    } else {
        engine::log("registration: the profile was not made; tried again the next time");
    }
    finish();
}

void Registration::finish() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (running == this) running = nullptr;
    autorelease();
}

}  // namespace Ovantis

// The launch, background and foreground sequences and the coin gifts. The steps run in a fixed
// order because each one relies on what the previous ones set up: the data tables are read
// before the resolution search order exists (they live at the resource root), and the first
// scene is built only once the display and the time-outs are in place.
#include "app/AppDelegate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/SettingsKeys.h"
#include "GameDatas.h"
#include "app/DisplaySetup.h"
#include "app/GameFonts.h"
#include "app/GameRandom.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/HostSetup.h"
#include "app/MetapsX.h"
#include "app/Screens.h"
#include "app/Notifications.h"
#include "app/SaveFailureNotice.h"
#include "data/PlayerLevelData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "online/Analytics.h"
#include "online/Services.h"
#include "platform/ads/SocialPlugin.h"
#include "platform/host/HostCall.h"
#include "platform/iap/Store.h"
#include "platform/iap/StoreEvents.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {

// The services ask for the device's ids through the host bridge once a host answers it; a run
// without any host keeps the services' own desktop stand-in.
void useHostForServices() {
    if (!platform::host::currentBackend()) return;
    Ovantis::HostInfo info;
    info.bundleId = [] {
        std::string id = Ovantis::getBundleId();
        return id.empty() ? engine::BuildSettings::get("BundleId") : id;
    };
    info.udid = [] { return Ovantis::getUDID(); };
    info.gcmRegisterId = [] { return Ovantis::getGCMRegisterID(); };
    info.migmeUserId = [] { return std::string(Ovantis::migme_getUserID()); };
    info.bundleString = [](const std::string& key) { return Ovantis::getBundleString(key.c_str()); };
    Ovantis::ServiceHost::setProvider(info);
}

// The first screen of a run: the splash.
engine::Scene* createFirstScene() {
    if (engine::Scene* scene = Screens::build(ScreenId::Splash)) return scene;
    engine::log("the first screen could not be built; starting on an empty scene");
    return engine::Scene::create();
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kGiveCoin);
    platform::iap::StoreEventDispatcher::getInstance()->removeEventHandler(&storeEvents_);
}

bool AppDelegate::applicationDidFinishLaunching() {
    GameFonts::install();
    SaveFailureNotice::install();
    useHostForServices();
    Ovantis::applyServicesTrust();

    // The two keys are build settings and never appear in the log.
    if (!HostSetup::startPurchaseFramework(&storeEvents_))
        engine::log("the purchase framework did not start; cocoa packs can't be bought this run");

    platform::ads::SocialPlugin::getInstance()->init();
    Ovantis::initFullScreenAds();

    // Every random draw of the game (lrand48) comes from this one sequence.
    GameRandom::seedForLaunch();

    GameData::loadData();

    auto* director = engine::Director::getInstance();
    // Design resolution, resource set ("using 1024" for the large one), statistics and frame rate.
    DisplaySetup::apply(director->getMaxTextureSize());

    auto* http = engine::HttpClient::getInstance();
    http->setTimeoutForConnect(kConnectTimeoutSeconds);
    http->setTimeoutForRead(kReadTimeoutSeconds);

    const std::string pushId = engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kServerPushDeviceId);
    // The push id names the device to the push service: the log tells only whether there is one.
    engine::log("serverpush %s", pushId.empty() ? "" : "***");

    engine::Scene* first = createFirstScene();

    engine::NotificationCenter::getInstance()->addObserver(this, &AppDelegate::onGiveCoins, Notifications::kGiveCoin);

    const std::string bundleId = Ovantis::getBundleId();
    engine::log("Bundle id %s", bundleId.c_str());

    Screens::present(first);

    // Full-screen ads are prepared a second time, now that the first scene is set.
    Ovantis::initFullScreenAds();

    platform::iap::Store::getInstance()->refreshMarketItemsDetails();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();

    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    if (!profile->save()) engine::log("the profile could not be saved on the way to the background");

    Ovantis::Analytics::sharedInstance()->pause();
    MetapsX::onPause();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();

    // The texts are looked up now, so the notifications speak the language chosen last.
    const PlayerLevelData* level = profile->getCurrentLevelData();
    const int maxStamina = level ? level->getStamina() : 0;
    if (profile->getStamina() < maxStamina) {
        const int delay =
            staminaPushDelay(profile->getLastRecoverTime(), profile->getStamina(), maxStamina, engine::Clock::now());
        Ovantis::showLocalNotification(StaticData::stringFromKey("push_1").c_str(), delay, kStaminaNotification);
    } else {
        engine::log("No stamina push");
    }
    Ovantis::showLocalNotification(StaticData::stringFromKey("push_2").c_str(), kThreeDaySeconds,
                                   kThreeDayNotification);
    Ovantis::showLocalNotification(StaticData::stringFromKey("push_3").c_str(), kWeekSeconds, kWeekNotification);
}

void AppDelegate::applicationWillEnterForeground() {
    engine::log("analytics resume 1");
    Ovantis::Analytics::sharedInstance()->resume();
    engine::log("analytics resume 2");

    engine::Director::getInstance()->startAnimation();

    // Cancelled by id whether or not each was scheduled: the host ignores unknown ids.
    Ovantis::cancelLocalNotification(kStaminaNotification);
    Ovantis::cancelLocalNotification(kThreeDayNotification);
    Ovantis::cancelLocalNotification(kWeekNotification);

    MetapsX::onResume();

    if (Global::isSoundOn()) engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::onGiveCoins(engine::Ref* object) {
    auto* coins = dynamic_cast<engine::Integer*>(object);
    if (!coins) return;
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    profile->addCocoa(coins->getValue());  // a refused change is logged there; the balance stands
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(profile->getCocoa()));
}

int AppDelegate::staminaPushDelay(int64_t lastRecoverTime, int stamina, int maxStamina, int64_t now) {
    const int64_t missing = static_cast<int64_t>(maxStamina) - stamina;
    const int64_t delay =
        lastRecoverTime + missing * PlayerInfo::kStaminaRecoverySeconds - now + kStaminaPushMarginSeconds;
    return static_cast<int>(std::clamp<int64_t>(delay, INT_MIN, INT_MAX));
}

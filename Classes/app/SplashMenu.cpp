// The splash's logos, background jobs, hand-over and the promotion event observers.
#include "app/SplashMenu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "online/EventSettings.h"
#include "online/ReferralHelper.h"
#include "online/SdkInfoLayer.h"
#include "profile/PlayerInfo.h"

namespace {
// The observer of the promotion event notifications: one for the whole run, whatever splash
// registered it.
const int kEventObserver = 0;
}  // namespace

engine::Scene* SplashMenu::scene() {
    SplashMenu* splash = SplashMenu::create();
    if (!splash) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(splash);
    return scene;
}

bool SplashMenu::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = Global::getVisibleSize();

    // White behind both logos, whatever the screen's shape.
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), 0);

    if (engine::Sprite* developer = engine::Sprite::create("kz-logoport.png")) {
        const engine::Size own = developer->getContentSize();
        developer->setScale(std::min(visible.width / own.width, visible.height / own.height));
        developer->setAnchorPoint(engine::Vec2(0.5f, 1));
        developer->setPosition(visible.width / 2, visible.height);
        developer->setOpacity(0);
        addChild(developer, 1, kDeveloperLogoTag);
        developer->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                                      engine::DelayTime::create(kLogoHoldSeconds),
                                                      engine::FadeOut::create(kFadeSeconds)));
    }

    // The publisher's logo ends the splash's own time; without its picture the same time passes.
    engine::FiniteTimeAction* publisherTime =
        engine::Sequence::create(engine::DelayTime::create(kPublisherDelaySeconds),
                                 engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(kLogoHoldSeconds),
                                 engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this] { change(); }));
    if (engine::Sprite* publisher = engine::Sprite::create("ovantis-logo.jpg")) {
        // Across the screen's width; on a wide window no taller than the screen.
        publisher->setScale(std::min(visible.width / kPublisherLogoWidth, visible.height / kPublisherLogoHeight));
        publisher->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        publisher->setPosition(Global::getVisibleCenter());
        publisher->setOpacity(0);
        addChild(publisher, 0, kPublisherLogoTag);
        publisher->runAction(publisherTime);
    } else {
        runAction(publisherTime);
    }

    referralAnswered_ = false;
    stockReady_ = false;
    observeEvents();
    // The two jobs start once the first frame is on screen: the stock and the profile's items
    // load the shared sprite sheets, which would otherwise hold the first picture of a run back.
    schedule(
        [this](float) {
            if (++framesShown_ < 2) return;
            unschedule(kStartJobsKey);
            startJobs();
        },
        0, kStartJobsKey);

    if (Ovantis::getBundleBoolean("SdkInfo")) {
        if (Ovantis::SdkInfoLayer* info = Ovantis::SdkInfoLayer::create()) addChild(info, kSdkInfoZ);
    }
    return true;
}

void SplashMenu::startJobs() {
    startReferral();
    generator_ = GizmekShopItemGenerator::create();
    const bool newUser = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    generator_->generate(!newUser, this, &SplashMenu::getPromotionItemCallback, true);
}

void SplashMenu::startReferral() {
    Ovantis::ReferralHelper* referral = Ovantis::ReferralHelper::create();
    // The request holds the client until its answer; an answer that comes after the splash is
    // gone (the run ended, a test moved on) reaches nobody.
    std::weak_ptr<bool> alive = alive_;
    referral->start(PlayerInfo::sharedPlayerInfo(), [this, alive] {
        if (!alive.expired()) referralAnswered_ = true;
    });
}

void SplashMenu::getPromotionItemCallback(engine::Array* stock) {
    Global::setPromotionItems(stock);
    stockReady_ = true;
}

void SplashMenu::change() {
    if (referralAnswered_ && stockReady_) {
        showPromotionEvent(true);
        return;
    }
    schedule([this](float dt) { tick(dt); }, 0, kHandOverKey);
}

void SplashMenu::tick(float) {
    if (!referralAnswered_ || !stockReady_) return;
    unschedule(kHandOverKey);
    showPromotionEvent(false);
}

void SplashMenu::showPromotionEvent(bool withInterstitial) {
    if (handedOver_) return;
    handedOver_ = true;
    if (!Screens::show(ScreenId::PromotionEvent)) {
        // No event scene to show: go on as if it had closed, so the player is never held here.
        engine::log("splash: the promotion event scene is not available; going on");
        onOvantisEventDone(nullptr);
    }
    if (withInterstitial) Ovantis::showCBAds();
}

void SplashMenu::observeEvents() {
    auto* notifications = engine::NotificationCenter::getInstance();
    if (notifications->hasObserver(&kEventObserver, Notifications::kOvantisEventClose)) return;
    notifications->addObserver(&kEventObserver, Notifications::kOvantisEventClose, &SplashMenu::onOvantisEventDone);
    notifications->addObserver(&kEventObserver, Notifications::kOvantisEventSet, &SplashMenu::onOvantisEventSet);
    notifications->addObserver(&kEventObserver, Notifications::kOvantisEventClick, &SplashMenu::onOvantisEventClick);
    notifications->addObserver(&kEventObserver, Notifications::kOvantisEventShopClick,
                               &SplashMenu::onOvantisEventShopClick);
}

void SplashMenu::stopObservingEvents() {
    engine::NotificationCenter::getInstance()->removeAllObservers(&kEventObserver);
}

void SplashMenu::onOvantisEventDone(engine::Ref*) {
    // "first_lang" is written when the language is chosen, so a start that ends on the language
    // screen shows it again.
    if (engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kFirstLang, 0) != 0) {
        if (!Screens::isRunning(ScreenId::Title)) Screens::show(ScreenId::Title);
        return;
    }
    if (!Screens::isRunning(ScreenId::Language)) Screens::show(ScreenId::Language);
}

bool SplashMenu::isPastTheWayIn() {
    const engine::UserDefault* store = engine::UserDefault::getInstance();
    return store->getIntegerForKey(SettingsKeys::kFirstLang, 0) != 0 &&
           !store->getBoolForKey(SettingsKeys::kIsNewUser, true);
}

void SplashMenu::onOvantisEventSet(engine::Ref* object) {
    auto* settings = dynamic_cast<Ovantis::Settings*>(object);
    if (settings && settings->getName() == "redeem") GameData::bRedeemCode = true;
}

void SplashMenu::onOvantisEventClick(engine::Ref*) { Ovantis::logEvent("promotion_banner"); }

void SplashMenu::onOvantisEventShopClick(engine::Ref*) {
    Ovantis::logEvent("promotion_banner");
    // A new player goes through the language choice, the title and the tutorial first; the
    // banner comes again on a later start.
    if (!isPastTheWayIn()) {
        engine::log("promotion banner: the shop waits until the language is chosen and the tutorial is done");
        return;
    }
    if (!Screens::isRunning(ScreenId::Shop)) Screens::show(ScreenId::Shop);
}

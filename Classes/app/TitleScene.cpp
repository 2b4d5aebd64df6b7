// The title screen's intro, touches, version check and back key.
#include "app/PictureWords.h"
#include "app/TitleScene.h"

#include <cstdlib>
#include <string>

#include "GameDatas.h"
#include "app/ConfirmPopupLayer.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Widget.h"
#include "online/LeaderboardHelper.h"
#include "online/OVCSResponse.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {
// Runs the title screen from its first frame to the hand-over to the next screen. init builds the
// pictures, onEnter starts the animation, its timer and the version request, and a lifted finger
// then either cuts the animation short or starts the game. introPlaying_ decides which: onEnter
// sets it, and the timer or skipIntro clears it. The version answer arrives as a notification,
// observed from onEnter until onExit.
constexpr const char* kIntroOverKey = "intro over";
}

bool TitleLayer::init() {
    if (!engine::Layer::init()) return false;
    Global::loadTitleSprite(this);
    const engine::Size visible = Global::getVisibleSize();
    const engine::Vec2 centre = Global::getVisibleCenter();

    // A missing widget file costs only the animation: introAction_ stays null, which onEnter and
    // skipIntro check, and touches work as usual.
    if (engine::Widget* intro = engine::WidgetReader::widgetFromFile(kIntroFile)) {
        PictureWords::dressTree(intro);
        introAction_ = intro->getAction(kIntroAction);
        engine::TouchGroup* holder = engine::TouchGroup::create();
        holder->addWidget(intro);
        // Half the widget's width left of the middle: on a 1152-wide screen x is 576 - 800 = -224,
        // so both sides are cut equally.
        holder->setPosition(visible.width / 2 - kIntroWidth / 2, 0);
        addChild(holder, kIntroZ, kIntroTag);
    }
    if (engine::Sprite* cover = engine::Sprite::create("cover_bg2.jpg")) {
        cover->setPosition(centre);
        cover->setOpacity(0);
        cover->runAction(engine::FadeIn::create(kCoverFadeSeconds));
        // Added after the intro but at the default order 0, below kIntroZ, so the cover fades in
        // behind the animation.
        addChild(cover);
    }
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

TitleLayer::~TitleLayer() {
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kLeaderboardAppVersion);
}

void TitleLayer::onEnter() {
    engine::Layer::onEnter();
    if (introAction_) introAction_->play();
    introPlaying_ = true;
    scheduleOnce([this](float) { introPlaying_ = false; }, kIntroSeconds, kIntroOverKey);

    auto* notifications = engine::NotificationCenter::getInstance();
    // Observing comes before the request, so even an immediate answer is heard; the check prevents
    // a second registration.
    if (!notifications->hasObserver(this, Notifications::kLeaderboardAppVersion))
        notifications->addObserver(this, &TitleLayer::onGetVersion, Notifications::kLeaderboardAppVersion);
    if (Ovantis::LeaderboardHelper* leaderboard = Ovantis::LeaderboardHelper::sharedHelper(kGameCode))
        leaderboard->getVersionNum(kAppId);
}

void TitleLayer::onExit() {
    // An answer arriving after the title is gone has nobody to show its popup to.
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kLeaderboardAppVersion);
    engine::Layer::onExit();
}

void TitleLayer::onTouchEnded(engine::Touch*) {
    if (introPlaying_) {
        skipIntro();
        return;
    }
    startGame();
}

// Only a touch gets here. When the five seconds run out by themselves the animation's node stays
// in place, no still picture is added, and the next touch starts the game.
void TitleLayer::skipIntro() {
    engine::log("animation still playing");
    introPlaying_ = false;
    unschedule(kIntroOverKey);
    if (introAction_) introAction_->stop();
    if (engine::Node* intro = getChildByTag(kIntroTag)) intro->removeFromParentAndCleanup(true);
    if (engine::Sprite* still = PictureWords::file("title_still.jpg")) {
        still->setPosition(Global::getVisibleCenter());
        // Same order as the cover but added later, so it is drawn on top of it.
        addChild(still, 0, kStillTag);
    }
}

void TitleLayer::startGame() {
    engine::log("animation done, load.....");
    // A missing key counts as a new user. The stage number must be 0 as well, so a player with
    // progress gets the stage selection even if the key was never written.
    const bool newUser = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (newUser && PlayerInfo::sharedPlayerInfo()->getStageNumber1() == 0) {
        // A first game starts in the first stage at once; the tutorial takes it from there.
        Global::nextLevel = 1;
        Screens::show(ScreenId::Battle);
    } else {
        Screens::show(ScreenId::StageSelect);
    }
}

void TitleLayer::keyBackClicked() {
    // The update offer takes the key for itself.
    if (GameData::bExitBlock) return;
    Screens::show(ScreenId::Ending, ScreenTransition::JumpZoom);
}

void TitleLayer::onGetVersion(engine::Ref* object) {
    // Only the leading number counts: "2.1" gives 2.1, and text without one gives 0.
    const double local = std::strtod(Ovantis::getVersionID().c_str(), nullptr);
    engine::log("onGetVersion Local version: %f", local);
    // A foreign object, an error code or an answer without version data ends here quietly; the
    // title goes on without an offer.
    auto* response = dynamic_cast<Ovantis::OVCSResponse*>(object);
    if (!response || response->getErrorCode() != Ovantis::OVCSResponse::kSuccess) return;
    auto* server = dynamic_cast<Ovantis::VersionData*>(response->getData());
    if (!server) return;
    engine::log("onGetVersion Server version: %f", static_cast<double>(server->getVersion()));
    if (local >= server->getVersion()) return;
    ConfirmPopupLayer* offer =
        ConfirmPopupLayer::create(StaticData::stringFromKey("msg_forceupdate"),
                                  [this](engine::Ref*, engine::Control::EventType) { OpenAppstore(); });
    if (offer) addChild(offer, kUpdatePopupZ);
}

void TitleLayer::OpenAppstore() {
    const std::string listing = engine::BuildSettings::get("StoreListingUrl");
    Ovantis::openURL(listing.c_str());
}

TitleScene* TitleScene::scene() { return TitleScene::create(); }

bool TitleScene::init() {
    if (!engine::Scene::init()) return false;
    TitleLayer* layer = TitleLayer::create();
    // Without its layer the scene reports failure instead of showing an empty screen.
    if (!layer) return false;
    addChild(layer);
    return true;
}

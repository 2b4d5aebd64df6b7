// The hub's layout, the daily bonus decision, the promotion, the mode buttons and the rewarded
// video for stamina.
#include "menus/StageSelectScene.h"

#include <cstdio>

#include "app/Global.h"
#include "app/MessagePopupLayer.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/RewardedVideo.h"
#include "app/SettingsKeys.h"
#include "app/Version.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "menus/MissionTableLayer.h"
#include "profile/PlayerInfo.h"
#include "shop/DailyBonusPopupLayer.h"
#include "shop/PromotionLayer.h"
#include "tutorial/TutorialLayer.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
// The counter is taken modulo this, so 4 is followed by 0.
constexpr int kBonusCycle = 5;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
}  // namespace

// Works on its arguments alone and stores nothing; decideDailyBonus writes the result.
StageSelectScene::DailyBonus StageSelectScene::dailyBonusFor(int64_t lastBonusTime, int counter, int64_t now) {
    // Days change at midnight UTC.
    const int64_t stored = lastBonusTime / kSecondsPerDay;
    // Whole days are compared, not elapsed time: 86399 is day 0 and 86400 is day 1, so two visits
    // a second apart can fall on consecutive days.
    const int64_t today = now / kSecondsPerDay;
    // Also covers a stored day later than today; the counter goes back unchanged.
    if (stored >= today) return {false, counter};
    // After a visit yesterday, a counter of 2 becomes 3. With a gap of two days or more it becomes
    // 1, which is also what a first visit gets, its stored time being 0.
    return {true, today - stored == 1 ? (counter + 1) % kBonusCycle : 1};
}

bool StageSelectScene::init() {
    if (!BaseUIScene::init()) return false;
    bonusDue_ = false;

    MissionTableLayer* normal = MissionTableLayer::create(false);
    MissionTableLayer* hard = MissionTableLayer::create(true);
    if (!normal || !hard) return false;
    // hardMode is static, so a rebuilt scene opens on the mode chosen last. Both lists exist from
    // here on and switching just changes which one is visible.
    normal->setVisible(!PlayerInfo::hardMode);
    hard->setVisible(PlayerInfo::hardMode);
    // Above the mode buttons, so a list's confirmation covers them.
    addChild(normal, kListZ, kNormalListTag);
    addChild(hard, kListZ, kHardListTag);

    // A new player gets the tutorial instead of the bonus decision, so the stored bonus time and
    // counter stay untouched and the promotion is not spent on this visit.
    isTutorial_ = settings()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (isTutorial_)
        startTutorial();
    else
        decideDailyBonus();

    addVersionLabel();
    addModeButtons();
    return true;
}

void StageSelectScene::startTutorial() {
    TutorialLayer* tutorial = TutorialLayer::create();
    if (!tutorial) return;
    addChild(tutorial, kTutorialZ);
    const int reached = PlayerInfo::sharedPlayerInfo()->getStageNumber1();
    // Stage 1 opens step 32, stage 2 opens step 37, and any other stage step 17.
    tutorial->setCurrentTutorialByIndex(reached == 1 ? 32 : reached == 2 ? 37 : 17);
}

void StageSelectScene::decideDailyBonus() {
    const int64_t now = engine::Clock::now();
    int64_t lastBonusTime = settings()->getIntegerForKey(SettingsKeys::kLastLoginBonusTime, 0);
    const int counter = settings()->getIntegerForKey(SettingsKeys::kLoginBonusGet, 0);
    if (lastBonusTime > now) {
        // One launch with the clock far ahead must not hold the bonus back until that day.
        engine::log("stored last_login_bonus_time %lld is after now (%lld); taken as now",
                    static_cast<long long>(lastBonusTime), static_cast<long long>(now));
        // Taken as now, the last bonus falls on today: nothing is due on this visit, and the next
        // UTC day brings a bonus again.
        lastBonusTime = now;
        settings()->setIntegerForKey(SettingsKeys::kLastLoginBonusTime, static_cast<int>(now));
    }
    const DailyBonus bonus = dailyBonusFor(lastBonusTime, counter, now);
    bonusDue_ = bonus.due;
    if (!bonus.due) {
        // No popup will call back in this case, so the promotion gets its turn directly.
        dailyBonusPopupCallback();
        return;
    }
    // Both values go into the store before the popup is created, because creating it triggers the
    // save that has to include them.
    settings()->setIntegerForKey(SettingsKeys::kLoginBonusGet, bonus.counter);
    settings()->setIntegerForKey(SettingsKeys::kLastLoginBonusTime, static_cast<int>(now));
    // The popup credits the day's cocoa, and the profile's save flushes the counter with it: the
    // store holds both or neither.
    if (DailyBonusPopupLayer* popup = DailyBonusPopupLayer::create([this] { dailyBonusPopupCallback(); })) {
        addChild(popup, kBonusZ);
        return;
    }
    // No credit was made (the balance can't take it): the day stays unused for a later visit.
    engine::log("the daily bonus could not be credited; the day stays unused");
    bonusDue_ = false;
    // Puts back the values from before the attempt, so the next visit reaches the same decision
    // again. The time is the corrected one if the stored time lay in the future.
    settings()->setIntegerForKey(SettingsKeys::kLoginBonusGet, counter);
    settings()->setIntegerForKey(SettingsKeys::kLastLoginBonusTime, static_cast<int>(lastBonusTime));
    dailyBonusPopupCallback();
}

void StageSelectScene::dailyBonusPopupCallback() {
    // The order of the tests matters: the pointer is checked before count() is called on it.
    if (Global::bShowPromotion && Global::promotionItems && Global::promotionItems->count() > 0) {
        if (PromotionLayer* promotion = PromotionLayer::create()) {
            promotion->setPosition(0, 450);
            addChild(promotion, kPromotionZ);
        }
    }
    // Cleared even when there was nothing to show or the layer could not be made, so a later visit
    // in the same run does not try again.
    Global::bShowPromotion = false;
}

void StageSelectScene::addVersionLabel() {
    const engine::Size visible = Global::getVisibleSize();
    char text[32];
    std::snprintf(text, sizeof text, "v%s.%d", Version::getVersion(), Version::getBuild());
    // Small and light inside the dark border strip at the top, clear of the mode tabs under it.
    if (engine::Label* label = Global::createLabel(text, kVersionSize)) {
        label->setFontFillColor(engine::Color3B(255, 236, 190));
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
        label->setPosition(visible.width / 2, visible.height - 4);
        addChild(label, kVersionZ);
    }
}

void StageSelectScene::addModeButtons() {
    const engine::Size visible = Global::getVisibleSize();
    const float centre = visible.width / 2;
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the buttons' positions are the scene's own coordinates, which
    // the slides in onModeSelect rely on.
    menu->setPosition(0, 0);
    addChild(menu, 0, kModeMenuTag);
    struct ModeButton {
        int tag;
        const char* frame;
        float x;
        bool hard;
    };
    const ModeButton buttons[2] = {{kHardButtonTag, "button_hard_a.png", centre + kModeButtonOffset, true},
                                   {kNormalButtonTag, "button_normal_a.png", centre - kModeButtonOffset, false}};
    for (const ModeButton& b : buttons) {
        // If the picture is missing, an empty node takes its place, so the button still exists and
        // can be found by its tag.
        engine::Sprite* look = PictureWords::frame(b.frame);
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(look ? static_cast<engine::Node*>(look) : engine::Node::create(), nullptr,
                                           [this](engine::Ref* sender) { onModeSelect(sender); });
        item->setAnchorPoint(engine::Vec2(0.5f, 1));
        // Buttons hang from their top edge. The current mode's button sits flush with the top of
        // the screen, the other one 70 units higher and so partly out of view.
        item->setPosition(b.x, visible.height + (b.hard == PlayerInfo::hardMode ? 0 : kModeButtonRaise));
        menu->addChild(item, kModeButtonZ, b.tag);
    }
}

void StageSelectScene::onModeSelect(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
    // The mode can't be changed until the new-player flag is cleared. The store is read on each
    // press, not isTutorial_, which was set when the scene was built.
    if (!pressed || settings()->getBoolForKey(SettingsKeys::kIsNewUser, true)) return;
    // A press while this button is still sliding is dropped, so two moves never fight over its
    // position.
    if (pressed->getNumberOfRunningActions() > 0) return;
    engine::Node* menu = getChildByTag(kModeMenuTag);
    const bool hard = pressed->getTag() == kHardButtonTag;
    const float top = Global::designH;
    // Pressing the current mode changes nothing: its button dips 30 units and springs back.
    if (hard == PlayerInfo::hardMode) {
        pressed->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(
                engine::MoveTo::create(kModeSlide, engine::Vec2(pressed->getPositionX(), top - kBounceDip))),
            engine::EaseBackIn::create(
                engine::MoveTo::create(kModeSlide, engine::Vec2(pressed->getPositionX(), top)))));
    } else {
        // The buttons swap places: the pressed one comes down to the top edge while the other
        // rises 70 units above it.
        engine::Node* other = menu->getChildByTag(hard ? kNormalButtonTag : kHardButtonTag);
        pressed->runAction(engine::EaseBackOut::create(
            engine::MoveTo::create(kModeSlide, engine::Vec2(pressed->getPositionX(), top))));
        if (other)
            other->runAction(engine::EaseBackOut::create(
                engine::MoveTo::create(kModeSlide, engine::Vec2(other->getPositionX(), top + kModeButtonRaise))));
        PlayerInfo::hardMode = hard;
    }
    // Not checked for null: init fails unless both lists were created.
    getList(hard)->setVisible(true);
    getList(!hard)->setVisible(false);
    // Posted after hardMode and the visible list have changed, so an observer finds the new mode
    // in place. It is also sent when the current mode was pressed again.
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kMissionMode,
                                                                engine::Bool::create(hard));
}

MissionTableLayer* StageSelectScene::getList(bool hard) const {
    // The cast is unchecked, so these two tags must belong to nothing but the lists. The result is
    // null when no child has the tag.
    return static_cast<MissionTableLayer*>(getChildByTag(hard ? kHardListTag : kNormalListTag));
}

void StageSelectScene::onStaminaUpdate() {
    // The hidden list is reloaded too, because onModeSelect shows it without a reload of its own.
    if (MissionTableLayer* normal = getList(false)) normal->reloadData();
    if (MissionTableLayer* hard = getList(true)) hard->reloadData();
}

void StageSelectScene::onVideoDone(engine::Ref*) {
    // Two notifications and the plugin's reward callback all lead here, so one video may report
    // more than once. claimReward decides whether a report counts, and stamina is refilled only
    // when it agrees.
    if (RewardedVideo::claimReward()) PlayerInfo::sharedPlayerInfo()->recoverStaminaFree();
}

void StageSelectScene::onPlayReward(engine::Ref*) {
    if (RewardedVideo::play()) return;
    if (MessagePopupLayer* message = MessagePopupLayer::create("Video not available,\n please try again later", "OK"))
        addChild(message, kVideoMessageZ);
}

void StageSelectScene::onEnter() {
    auto* centre = engine::NotificationCenter::getInstance();
    // The callbacks hold a bare pointer to this scene, so each registration here needs its removal
    // in onExit; otherwise a later notification could reach a destroyed scene.
    centre->addObserver(this, Notifications::kRewardUnityVideo, [this](engine::Ref* o) { onVideoDone(o); });
    centre->addObserver(this, Notifications::kVideoDone, [this](engine::Ref* o) { onVideoDone(o); });
    centre->addObserver(this, Notifications::kVungleStart, [this](engine::Ref* o) { onPlayReward(o); });
    platform::ads::VideoAdPlugin::getInstance()->setListener(this);
    BaseUIScene::onEnter();
}

void StageSelectScene::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    platform::ads::VideoAdPlugin::getInstance()->removeListener(this);
    BaseUIScene::onExit();
}

// onVideoDone ignores its argument, so null is enough.
void StageSelectScene::onVungleAdReward(const std::string&) { onVideoDone(nullptr); }
void StageSelectScene::onVungleCacheAvailable() { engine::log("stage select: video cached"); }
void StageSelectScene::onVungleStarted() { engine::log("stage select: video started"); }
void StageSelectScene::onVungleFinished() { engine::log("stage select: video finished"); }
// Grants nothing, even for a video seen to the end: the refill comes through onVideoDone.
void StageSelectScene::onVungleAdViewed(bool isComplete) {
    engine::log("stage select: video viewed%s", isComplete ? " to the end" : "");
}

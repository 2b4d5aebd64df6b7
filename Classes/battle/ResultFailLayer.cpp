// ResultFailLayer: layout, the two revives and the hints that lead to the shop.
#include "battle/ResultFailLayer.h"

#include "GameDatas.h"
#include "app/ConfirmPopupLayer.h"
#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/Layout.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/RewardedVideo.h"
#include "app/Screens.h"
#include "battle/GameSceneTTT.h"
#include "data/StageData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"
#include "tutorial/TaviroDialogBox.h"

namespace {

// A running scene of another type makes the cast give null, so both revive paths test the result
// before they call continueGame.
GameSceneTTT* runningBattle() {
    return dynamic_cast<GameSceneTTT*>(engine::Director::getInstance()->getRunningScene());
}

engine::Sprite* frame(const char* name) { return PictureWords::frame(name); }

engine::MenuItemSprite* pictureItem(engine::Node* normal, engine::Node* pressed, engine::Node* disabled,
                                    engine::MenuItem::Callback callback) {
    // Without its normal picture there is no item at all. The callers wrap the result in an if, so
    // the button is left out and the rest of the popup is still built.
    if (!normal) return nullptr;
    return engine::MenuItemSprite::create(normal, pressed, disabled, std::move(callback));
}

}  // namespace

ResultFailLayer* ResultFailLayer::create(int stageId, bool hardMode) {
    auto* layer = new ResultFailLayer();
    return engine::createWithInit(layer, layer->init(stageId, hardMode));
}

bool ResultFailLayer::init(int stageId, bool hardMode) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setModal(true);
    Global::loadGameSprite(this);
    const engine::Vec2 c = Global::getVisibleCenter();

    const auto& table = hardMode ? GameData::stageDataMap2 : GameData::stageDataMap1;
    const auto found = table.find(stageId);
    const std::string title = found != table.end() && found->second
                                  ? StaticData::stringFromKey(found->second->getStageName())
                                  : std::string();

    // Laid out for a 9 : 16 phone; on a narrower one the whole popup is shown scaled down about the
    // centre, so the stamp and the revive button keep their right ends.
    engine::Node* content = Layout::createFittedRoot();
    if (!content) return false;
    addChild(content);

    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2());
    content->addChild(menu_, kMenuZ, kMenuTag);
    if (auto* close = Global::createPictureButton("buttom_exit.png", [this](engine::Ref* s) { onCloseClicked(s); })) {
        close->setScale(0.5f);
        close->setPosition(engine::Vec2(c.x + 400, 1950));
        menu_->addChild(close);
    }
    if (engine::Sprite* light = frame("popup_lighting.png")) {
        light->setOpacity(128);
        light->setRotation(60);
        light->setPosition(engine::Vec2(c.x - 200, c.y - 200));
        content->addChild(light);
    }
    if (engine::Label* name = Global::createLabel(title, 120)) {
        name->setPosition(engine::Vec2(c.x, 1720));
        Global::fitLabelToWidth(name, content->getContentSize().width / content->getScale() - 60);
        content->addChild(name, 500);
    }
    if (engine::Sprite* fallen = engine::Sprite::create("fail.png")) {
        fallen->setPosition(engine::Vec2(c.x - 200, 1200));
        content->addChild(fallen);
    }
    if (engine::Sprite* stamp = frame("result_fail.png")) {
        stamp->setPosition(engine::Vec2(c.x + 300, 1400));
        content->addChild(stamp);
    }
    if ((balance_ = Global::createLabel("", 80))) {
        balance_->setAnchorPoint(engine::Vec2(1, 0.5f));
        balance_->setPosition(engine::Vec2(c.x + 450, 1000));
        content->addChild(balance_);
        showBalance();
    }
    if (engine::Sprite* cocoa = frame("icon_cocoa.png")) {
        cocoa->setScale(0.7f);
        cocoa->setPosition(engine::Vec2(c.x + 500, 1000));
        content->addChild(cocoa);
    }
    if (auto* revive =
            pictureItem(PictureWords::file("button_10cocoa.png"), PictureWords::file("button_10cocoa.png"),
                        nullptr, [this](engine::Ref* s) { onRevive(s); })) {
        revive->setPosition(engine::Vec2(c.x + 350, 250));
        menu_->addChild(revive);
    }
    const engine::Rect insets(18, 18, 146, 66);
    const engine::Size videoSize(800, 300);
    if (auto* video = pictureItem(FrameBox::create("buttom_shop_blue.png", insets, videoSize),
                                  FrameBox::create("buttom_shop_blue.png", insets, videoSize),
                                  FrameBox::create("buttom_shop_grey.png", insets, videoSize),
                                  [this](engine::Ref* s) { onVideo(s); })) {
        video->setPosition(engine::Vec2(c.x, 700));
        video->setTag(kVideoButtonTag);
        menu_->addChild(video);
    }
    // The offer wraps across the whole button (a 500-wide box broke it into three lines in an
    // 800-wide button) and a longer translation shrinks to keep inside the button's frame.
    if (engine::Label* offer =
            engine::Label::createWithTTF(StaticData::stringFromKey("video_ads2"), Global::kLabelFont, 80,
                                         engine::Size(videoSize.width - 2 * kVideoTextMargin, 0),
                                         engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        const float room = videoSize.height - 2 * kVideoTextMargin;
        if (offer->getContentSize().height > room) offer->setScale(room / offer->getContentSize().height);
        offer->setPosition(engine::Vec2(c.x, 700));
        content->addChild(offer, kMenuZ + 1);
    }
    platform::ads::VideoAdPlugin::getInstance()->setListener(this);
    return true;
}

void ResultFailLayer::onEnter() {
    engine::LayerColor::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, &ResultFailLayer::onVideoDone, Notifications::kVideoDone);
    centre->addObserver(this, &ResultFailLayer::onVideoDone, Notifications::kRewardUnityVideo);
    // A pack bought in the purchase popup over this one shows here before the player revives.
    centre->addObserver(this, &ResultFailLayer::showBalance, Notifications::kCurrencyBalanceChanged);
}

void ResultFailLayer::showBalance(engine::Ref*) {
    if (!balance_) return;
    balance_->setString(StaticData::formatInteger(StaticData::stringFromKey("you_have_"),
                                                  PlayerInfo::sharedPlayerInfo()->getCocoa()));
}

// The notification centre and the ad plugin were both given this layer's pointer, so both are told
// to drop it before the layer goes.
void ResultFailLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    platform::ads::VideoAdPlugin::getInstance()->removeListener(this);
    engine::LayerColor::onExit();
    Global::checkAndShowFullscreenAd();
}

// The flag is set before the removal, which can release the layer. Nothing may touch a member
// after that call, and both callers end with it.
void ResultFailLayer::revived() {
    done_ = true;
    removeFromParentAndCleanup(true);
}

void ResultFailLayer::onRevive(engine::Ref*) {
    if (done_) return;
    // A revive that cannot be paid opens the purchase popup over this one and hands out no turn:
    // the player stays here until they revive, watch a video or leave.
    GameSceneTTT* battle = runningBattle();
    if (battle && battle->continueGame(true)) revived();
}

void ResultFailLayer::keyBackClicked() {
    if (done_) return;
    done_ = true;
    if (!PlayerInfo::sharedPlayerInfo()->save()) engine::log("defeat: the profile could not be saved");
    if (GameSceneTTT* battle = runningBattle()) battle->backToStageSelect();
}

void ResultFailLayer::onVideo(engine::Ref*) {
    if (done_) return;
    // Disabled before playback is asked for, so a second tap cannot request another video.
    if (auto* video = dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kVideoButtonTag))) video->setEnabled(false);
    onPlayReward();
}

// A true result only means the request was taken; the revive itself waits for onVideoDone.
// Otherwise the notice goes on the running scene, not on this layer, with a z far above the
// popup's own.
void ResultFailLayer::onPlayReward() {
    if (RewardedVideo::play()) return;
    if (ConfirmPopupLayer* notice = ConfirmPopupLayer::create("Video not avAilable,\n please try again later", nullptr))
        engine::Director::getInstance()->getRunningScene()->addChild(notice, kNoticeZ);
}

// Order matters in the test: done_ comes first, so a report that arrives after a revive does not
// claim a reward. If two reports come for one video, the first revives and the second stops here.
void ResultFailLayer::onVideoDone(engine::Ref*) {
    if (done_ || !RewardedVideo::claimReward()) return;
    if (GameSceneTTT* battle = runningBattle()) battle->continueGame(false);
    revived();
}

void ResultFailLayer::onVungleCacheAvailable() { engine::log("Video loaded"); }
void ResultFailLayer::onVungleStarted() { engine::log("Video started"); }
void ResultFailLayer::onVungleFinished() { engine::log("Video finished"); }
// The completion flag is only logged. The revive depends on the reward callback or the
// notifications.
void ResultFailLayer::onVungleAdViewed(bool isComplete) {
    engine::log("Video viewed");
    engine::log(isComplete ? "Complete" : "Not Complete");
}
// Goes through onVideoDone so that the done_ and claimReward checks hold for this route too.
void ResultFailLayer::onVungleAdReward(const std::string&) {
    engine::log("Receive reward");
    onVideoDone(nullptr);
}

void ResultFailLayer::showFirstHint() {
    setTouchPriority(kHintTouchPriority);
    menu_->setEnabled(false);
    const std::string text = StaticData::stringFromKey("fail_hints1");
    if (text.empty()) return;
    if (TaviroDialogBox* hint = TaviroDialogBox::create(text)) {
        hint->setPosition(hintPlace());
        addChild(hint, kHintZ, kFirstHintTag);
    }
}

engine::Vec2 ResultFailLayer::hintPlace() {
    // Over the fallen hero, between the stamp and the balance line, clear of the offers' buttons.
    const engine::Vec2 c = Global::getVisibleCenter();
    return engine::Vec2(c.x, c.y + kHintLift);
}

void ResultFailLayer::onCloseClicked(engine::Ref*) {
    if (!getChildByTag(kFirstHintTag) && !getChildByTag(kSecondHintTag)) showFirstHint();
}

bool ResultFailLayer::onTouchBegan(engine::Touch* touch) {
    // The offers' own buttons take their touches while they work.
    if (menu_->isEnabled())
        for (engine::Node* child : menu_->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (item && item->isEnabled() && item->isVisible() &&
                item->getWorldBoundingBox().containsPoint(touch->getLocation()))
                return false;
        }
    if (auto* first = dynamic_cast<TaviroDialogBox*>(getChildByTag(kFirstHintTag))) {
        // The second hint takes the first one's place: the first folds away at once, so the two
        // never stand over each other (or over the offers' buttons).
        first->setTag(-1);
        first->collapesAndRemoveSelf();
        menu_->setEnabled(false);
        const std::string text = StaticData::stringFromKey("fail_hints2");
        if (!text.empty()) {
            if (TaviroDialogBox* hint = TaviroDialogBox::create(text)) {
                hint->setPosition(hintPlace());
                addChild(hint, kHintZ, kSecondHintTag);
            }
        }
        return false;
    }
    if (getChildByTag(kSecondHintTag)) {
        if (!Screens::isRunning(ScreenId::Shop)) Screens::show(ScreenId::Shop, ScreenTransition::FlipX);
        return true;
    }
    return true;
}

// Touches claimed during the second hint end here too; the tag test keeps them from starting the
// hints over.
void ResultFailLayer::onTouchEnded(engine::Touch*) {
    if (!getChildByTag(kFirstHintTag) && !getChildByTag(kSecondHintTag)) showFirstHint();
}

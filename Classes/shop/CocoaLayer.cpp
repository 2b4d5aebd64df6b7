// The pack and video entries of the get-cocoa screen.
#include "shop/CocoaLayer.h"

#include <cstdio>

#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/MessagePopupLayer.h"
#include "app/Notifications.h"
#include "app/RewardedVideo.h"
#include "app/Sound.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerInfo.h"
#include "shop/CocoaPacks.h"
#include "shop/IAPStore.h"
#include "text/StaticData.h"

bool CocoaLayer::init() {
    if (!ShopSubScreen::initWithTitle("title-getcocoa.png")) return false;
    const float x = Global::getVisibleCenter().x;
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the entries' positions are the same as positions in this layer.
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kEntryMenuTag);
    // kPackYs has four heights, so a fifth pack needs another one there.
    for (int index = 0; index < IAPStore::kPackCount; ++index) {
        auto* pack =
            engine::MenuItemSprite::create(entry(CocoaPacks::priceText(index), 100, IAPStore::item_nums[index]),
                                           nullptr, [this](engine::Ref* sender) { onBuy(sender); });
        pack->setPosition(x, kPackYs[index]);
        pack->setScale(Layout::fitScale(pack->getContentSize().width));
        // The tag carries the pack's index to onBuy: pack 2 gets 1522, and 1522 - 1520 gives 2
        // again. Pack tags have to stay below kVideoTag, 1530.
        menu->addChild(pack, 0, kPackTagBase + index);
    }
    // The 1 is only the amount shown; the grant itself is the addCocoa(1) in onVideoDone, so the
    // two must change together.
    auto* video = engine::MenuItemSprite::create(entry(StaticData::stringFromKey("video_ads"), 60, 1), nullptr,
                                                 [this](engine::Ref* sender) { onVideo(sender); });
    video->setPosition(x, kVideoY);
    video->setScale(Layout::fitScale(video->getContentSize().width));
    menu->addChild(video, 0, kVideoTag);
    // The plugin is handed this layer itself, and onExit takes it back.
    platform::ads::VideoAdPlugin::getInstance()->setListener(this);
    return true;
}

engine::Node* CocoaLayer::entry(const std::string& text, float textSize, int amount) {
    engine::Node* look = engine::Sprite::createWithSpriteFrameName("item-cocoa-bg.png");
    if (!look) look = engine::Node::create();
    // The amounts start in one column just right of the icon, so "x 130" stays clear of it.
    float amountX = kIconX;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png")) {
        icon->setScale(0.7f);
        icon->setPosition(kIconX, 120);
        look->addChild(icon);
        // The bounding box includes the 0.7 scale. An icon 100 wide covers 70 around x 740, so it
        // ends at 775 and the amount starts at 785. Without the icon the amount starts at 740.
        amountX = icon->getBoundingBox().maxX() + kAmountGap;
    }
    if (engine::Label* label = Global::createLabel(text, textSize)) {
        label->setPosition(450, 120);
        look->addChild(label);
    }
    // Room for any int: "x ", up to 11 characters and the closing zero make 14.
    char times[16];
    std::snprintf(times, sizeof times, "x %i", amount);
    if (engine::Label* label = Global::createLabel(times, 100)) {
        // Anchored at its left edge, the text grows to the right, so longer amounts keep the same
        // start.
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(amountX, 120);
        look->addChild(label, 0, kAmountTag);
    }
    return look;
}

void CocoaLayer::onEnter() {
    ShopSubScreen::onEnter();
    if (!Ovantis::isConnectedInternet())
        if (MessagePopupLayer* notice = MessagePopupLayer::create("Please check your Internet Connection.", "OK")) {
            addChild(notice, kNoticeZ);
        }
    engine::NotificationCenter::getInstance()->addObserver(this, &CocoaLayer::onVideoDone,
                                                           Notifications::kRewardUnityVideo);
}

void CocoaLayer::onExit() {
    platform::ads::VideoAdPlugin::getInstance()->removeListener(this);
    ShopSubScreen::onExit();
}

void CocoaLayer::onBuy(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    // A sender that is null or not a node fails the cast and is ignored, as is a tag below the
    // pack range, which would give a negative index.
    if (!pressed || pressed->getTag() < kPackTagBase) return;
    CocoaPacks::buy(pressed->getTag() - kPackTagBase);
}

void CocoaLayer::onVideo(engine::Ref*) {
    Ovantis::logEvent("get_free_video");
    // True ends the work here, and the cocoa comes later through onVideoDone. False leads to the
    // notice, and nothing is granted.
    if (RewardedVideo::play()) return;
    if (MessagePopupLayer* notice = MessagePopupLayer::create("Video not available,\n please try again later", "OK")) {
        addChild(notice, kNoticeZ);
    }
}

void CocoaLayer::onVideoDone(engine::Ref*) {
    // The notification and onVungleAdReward both end up here, so the claim has to come before the
    // grant; a report with nothing left to claim stops at this line. The sender is not used, so
    // null is fine.
    if (!RewardedVideo::claimReward()) return;
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    // A refused change ends without sound or redraw, since the balance is still the old one.
    if (!player->addCocoa(1)) return;
    Sound::changeTo(Sound::STAGE_MENU);
    auto* centre = engine::NotificationCenter::getInstance();
    // The balance is read after the grant, so going from 7 to 8 sends 8.
    centre->postNotification(Notifications::kCurrencyBalanceChanged, engine::Integer::create(player->getCocoa()));
    centre->postNotification(Notifications::kRefreshScene);
}

// Grants nothing; it only sends the current balance again so that displays listening for it can
// catch up.
void CocoaLayer::onVungleFinished() {
    engine::NotificationCenter::getInstance()->postNotification(
        Notifications::kCurrencyBalanceChanged, engine::Integer::create(PlayerInfo::sharedPlayerInfo()->getCocoa()));
}

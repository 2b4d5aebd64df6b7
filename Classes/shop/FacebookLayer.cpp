// The two social page entries and their one-time reward.
#include "shop/FacebookLayer.h"

#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {
struct Page {
    const char* key;
    const char* analyticsValue;
    const char* urlSetting;
};
const Page kMaker{SettingsKeys::kLikeKz, "kz", "MakerSocialPageUrl"};
constexpr float kRewardHalfGap = 55;  // the bean and its "+1" either side of the row's middle
const Page kGame{SettingsKeys::kLikeZv, "Zol Vara", "GameSocialPageUrl"};
}  // namespace

bool FacebookLayer::init() {
    if (!ShopSubScreen::initWithTitle("title-facebook.png")) return false;
    engine::Menu* menu = engine::Menu::create();
    // At the origin, so the entries' positions can be given in this layer's own coordinates.
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kEntryMenuTag);
    addEntry(menu, kMakerTag, kMaker.key, 1650);
    addEntry(menu, kGameTag, kGame.key, 1400);
    return true;
}

void FacebookLayer::addEntry(engine::Node* menu, int tag, const char* key, float y) {
    const bool used = engine::UserDefault::getInstance()->getBoolForKey(key, false);
    engine::Node* look = engine::Sprite::createWithSpriteFrameName("item-facebook-bg.png");
    if (!look) look = engine::Node::create();
    // The text and its reward stand in the middle of the row, which has no picture of its own to
    // fill its left part.
    const float mid = look->getContentSize().width / 2;
    if (engine::Label* text = Global::createLabel(StaticData::stringFromKey(key), 50)) {
        text->setPosition(mid, 170);
        look->addChild(text);
    }
    if (used) {
        if (engine::Sprite* like = engine::Sprite::createWithSpriteFrameName("icon-like.png")) {
            like->setScale(0.7f);
            like->setPosition(mid, 90);
            look->addChild(like);
        }
    } else {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png")) {
            icon->setScale(0.6f);
            icon->setPosition(mid - kRewardHalfGap, 90);
            look->addChild(icon);
        }
        if (engine::Label* plus = Global::createLabel("+1", 80)) {
            plus->setPosition(mid + kRewardHalfGap, 90);
            look->addChild(plus);
        }
    }
    auto* item = engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref* sender) { onUnlock(sender); });
    item->setPosition(Global::getVisibleCenter().x, y);
    item->setScale(Layout::fitScale(item->getContentSize().width));
    item->setEnabled(!used);
    menu->addChild(item, 0, tag);
}

void FacebookLayer::onUnlock(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!pressed || (pressed->getTag() != kMakerTag && pressed->getTag() != kGameTag)) return;
    const Page& page = pressed->getTag() == kMakerTag ? kMaker : kGame;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // A second press before the menu comes back finds the reward taken.
    if (settings->getBoolForKey(page.key, false)) return;
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kShopBack);
    Ovantis::logEvent("liked", page.analyticsValue);
    Ovantis::openURL(engine::BuildSettings::get(page.urlSetting).c_str());
    // The key and the cocoa reach the store in the profile's one flush; a cocoa the balance
    // refuses leaves the key unused, so the reward can still be had.
    settings->setBoolForKey(page.key, true);
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    if (!player->addCocoa(1)) {
        engine::log("like reward refused; \"%s\" stays unused", page.key);
        settings->setBoolForKey(page.key, false);
    }
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(player->getCocoa()));
}

// ResultLayer2: the grants, the result's layout, the leaderboard, sharing and closing.
#include "battle/ResultLayer2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "GameDatas.h"
#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "battle/GameSceneTTT.h"
#include "data/ItemData.h"
#include "data/PlayerLevelData.h"
#include "data/StageData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Menu.h"
#include "online/LeaderboardHelper.h"
#include "online/LeaderboardScreens.h"
#include "online/LoginLayer2.h"
#include "online/RankingLayer2.h"
#include "platform/ads/SocialPlugin.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {

constexpr float kNameMargin = 20;  // the reward's name keeps this clear of the screen's edge

// The achievement ids are the game listing's own: build settings, one comma-separated list per mode.
std::string achievementAt(const char* setting, int count) {
    // Valid counts are 0 to 29. Anything else gives an empty id, which the caller takes as no
    // achievement to unlock.
    if (count < 0 || count >= ResultLayer2::kAchievements) return {};
    std::stringstream ids(engine::BuildSettings::get(setting));
    std::string id;
    // Walks the list until the index matches: with "a,b,c" and count 1 it passes "a" and returns
    // "b". An id is cut at 50 characters, and a list that is too short falls through to the empty
    // result.
    for (int i = 0; std::getline(ids, id, ','); ++i)
        if (i == count) return id.substr(0, 50);
    return {};
}

engine::Sprite* frame(const std::string& name) { return PictureWords::frame(name); }

// Anchored at the left middle, so rows placed at the same x line up on their left edge however
// long their texts are.
engine::Label* leftLabel(const std::string& text, float size) {
    engine::Label* label = Global::createLabel(text, size);
    if (label) label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}

// A missing key reads as true, so a player counts as new until the setting is stored as false.
bool isNewPlayer() { return engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true); }

}  // namespace

std::string ResultLayer2::normalAchievement(int count) { return achievementAt("NormalAchievementIds", count); }
std::string ResultLayer2::hardAchievement(int count) { return achievementAt("HardAchievementIds", count); }

// The init call is an argument, so it runs first: the rewards are already granted when the caller
// gets the layer, before it is added to any scene.
ResultLayer2* ResultLayer2::create(int stageId, int score, bool hardMode) {
    auto* layer = new ResultLayer2();
    return engine::createWithInit(layer, layer->initWithStageId(stageId, score, hardMode));
}

bool ResultLayer2::initWithStageId(int stageId, int score, bool hardMode) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    stageId_ = stageId;
    score_ = score;
    hardMode_ = hardMode;
    levelUpShown_ = false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The back key closes it as a tap does (the level-up panel first).
    setKeypadEnabled(true);
    setModal(true);
    Global::loadGameSprite(this);
    grantAndLayOut();
    return true;
}

void ResultLayer2::grantAndLayOut() {
    const engine::Vec2 c = Global::getVisibleCenter();
    const auto& table = PlayerInfo::hardMode ? GameData::stageDataMap2 : GameData::stageDataMap1;
    const auto found = table.find(stageId_);
    StageData* stage = found != table.end() ? found->second : nullptr;
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    // The item, the first clear's cocoa and count, and the experience: one write.
    PlayerInfo::SaveTogether grants(profile);

    // Laid out for a 9 : 16 phone; on a narrower one the whole result is shown scaled down about
    // the centre, never cut at the sides.
    content_ = Layout::createFittedRoot();
    addChild(content_);

    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2());
    content_->addChild(menu_, kMenuZ);
    auto addButton = [this](const std::string& name, engine::Vec2 at, engine::MenuItem::Callback pressed) {
        engine::MenuItemSprite* item = Global::createPictureButton(name, std::move(pressed));
        if (!item) return item;
        item->setPosition(at);
        menu_->addChild(item);
        return item;
    };
    // The close cross stands left of the enemy's weakness badge (the battle's top right corner
    // under this layer), so the two never pile up on a narrow phone.
    const float fit = content_->getScale() > 0 ? content_->getScale() : 1;
    const float crossRoom = Global::getVisibleSize().width - kBadgeCorner - kCrossHalfWidth * fit;
    const float crossX = c.x + (std::min(c.x + 400 * fit, crossRoom) - c.x) / fit;
    if (auto* close = addButton("buttom_exit.png", engine::Vec2(crossX, 1950), [this](engine::Ref*) { this->close(); }))
        close->setScale(0.5f);
    if (auto* share =
            addButton("buttom_share.png", engine::Vec2(c.x + 300, 480), [this](engine::Ref*) { facebookShare(); })) {
        share->setTag(kShareTag);
        share->setVisible(!isNewPlayer());
    }
    if (stageId_ > 3 || hardMode_) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("pop_up_ranking.json");
        if (engine::Armature* look = engine::Armature::create("pop_up_ranking")) {
            look->getAnimation()->play("Animation1");
            if (look->getContentSize().width <= 0) look->setContentSize(engine::Size(300, 200));
            auto* ranking = engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref*) { showLeaderBoard(); });
            ranking->setPosition(engine::Vec2(c.x + 300, 280));
            menu_->addChild(ranking);
        }
    }
    if (engine::Sprite* light = frame("popup_lighting.png")) {
        light->setOpacity(128);
        light->setRotation(60);
        light->setPosition(engine::Vec2(c.x - 200, c.y - 200));
        content_->addChild(light);
    }
    if (engine::Sprite* light = frame("popup_lightingblue.png")) {
        light->setRotation(-20);
        light->setPosition(engine::Vec2(c.x + 200, c.y - 600));
        content_->addChild(light);
    }
    engine::Sprite* stamp = frame("result_complete.png");
    if (stamp) {
        stamp->setPosition(engine::Vec2(c.x + 270, 1600));
        content_->addChild(stamp);
    }
    if (engine::Label* name = Global::createLabel(stage ? StaticData::stringFromKey(stage->getStageName()) : "", 120)) {
        // The name stands on the stamp's top edge at the lowest, so the stamp never crosses its letters.
        const float stampTop = stamp ? stamp->getBoundingBox().maxY() : 0;
        name->setPosition(engine::Vec2(c.x, std::max(1720.0f, stampTop + name->getContentSize().height / 2)));
        Global::fitLabelToWidth(name, Global::getVisibleSize().width - 60);
        content_->addChild(name, 500, kStageNameTag);
    }

    // The reward: 80 % the first, 15 % the second, 5 % the third of the stage's items.
    if (stage) {
        const int r = static_cast<int>(lrand48() % 100);
        rewardItemId_ = stage->getRewardProbability()[r < 80 ? 0 : r < 95 ? 1 : 2];
        profile->addItemById(rewardItemId_);
    }
    const auto item = GameData::itemDataMap.find(rewardItemId_);
    if (item != GameData::itemDataMap.end() && item->second) {
        ItemData* data = item->second;
        char image[32];
        std::snprintf(image, sizeof image, "item_%02d.png", data->getImgId());
        engine::Sprite* picture = frame(image);
        const float width = picture ? picture->getContentSize().width * 1.5f : 0;
        if (picture) {
            picture->setAnchorPoint(engine::Vec2(0.5f, 1));
            picture->setScale(1.5f);
            picture->setPosition(engine::Vec2(c.x - 200, 1400));
            content_->addChild(picture, 1001);
        }
        auto scaledTo = [width](engine::Sprite* sprite) {
            if (sprite && sprite->getContentSize().width > 0) sprite->setScale(width / sprite->getContentSize().width);
        };
        std::string bar, background, active, passive;
        data->getBarFramename(bar);
        data->getBgFramename(background);
        data->getActiveFramename(active);
        data->getPassiveFramename(passive);
        if (engine::Sprite* sprite = bar.empty() ? nullptr : frame(bar)) {
            sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
            scaledTo(sprite);
            sprite->setPosition(engine::Vec2(c.x - 200, 1400));
            content_->addChild(sprite, 1002);
        }
        if (engine::Sprite* sprite = background.empty() ? nullptr : frame(background)) {
            sprite->setAnchorPoint(engine::Vec2(0.5f, 1));
            scaledTo(sprite);
            sprite->setPosition(engine::Vec2(c.x - 200, 1400));
            content_->addChild(sprite, 999);
        }
        // The active and passive icons sit on the rarity bar above the card, side by side from
        // its left end, never loose beside the card.
        const float barLeft = c.x - 200 - width / 2;
        const struct {
            const std::string& name;
            float x;
        } icons[] = {{active, barLeft + kBarIconStep}, {passive, barLeft + 2 * kBarIconStep}};
        for (const auto& icon : icons) {
            if (engine::Sprite* sprite = icon.name.empty() ? nullptr : frame(icon.name)) {
                sprite->setScale(0.3f);
                sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
                sprite->setPosition(engine::Vec2(icon.x, 1410));
                content_->addChild(sprite, 1003);
            }
        }
        if (engine::Label* name = Global::createLabel(data->getLocalisedName(), 100)) {
            // Centred under the picture, left of the screen's centre: on a narrow screen the room
            // a long name has is what lies between that centre and the screen's left edge, twice.
            const float nameX = c.x - 200;
            const float leftEdge = c.x - Global::getVisibleSize().width / 2;
            name->setPosition(engine::Vec2(nameX, 800));
            Global::fitLabelToWidth(name, std::min(700.0f, 2 * (nameX - leftEdge - kNameMargin)));
            content_->addChild(name, 700);
        }
    }

    const int levelBefore = profile->getLevel();

    // First clear in the mode being played: cocoa, the achievement and the new count.
    const int count = profile->getStageNumber_();
    if (count < stageId_) {
        firstClear_ = true;
        // The first clear's cocoa stands on one row with its banner, below the item's name, so
        // "+2" reads as the bonus and not as a stat of the item.
        if (engine::Sprite* bonus = frame("result_bonus.png")) {
            bonus->setPosition(engine::Vec2(c.x - 150, kFirstClearRowY));
            content_->addChild(bonus);
        }
        if (engine::Sprite* cocoa = frame("icon_cocoa.png")) {
            cocoa->setScale(0.7f);
            cocoa->setPosition(engine::Vec2(c.x + 130, kFirstClearRowY));
            content_->addChild(cocoa);
        }
        const bool hard = PlayerInfo::hardMode;
        profile->addCocoa(hard ? kHardFirstClearCocoa : kNormalFirstClearCocoa);
        if (engine::Label* plus = Global::createLabel(hard ? "+1" : "+2", 100)) {
            plus->setAnchorPoint(engine::Vec2(0, 0.5f));
            plus->setPosition(engine::Vec2(c.x + 210, kFirstClearRowY));
            content_->addChild(plus, 500, kBonusLabelTag);
        }
        const std::string achievement = hard ? hardAchievement(count) : normalAchievement(count);
        if (!achievement.empty()) {
            if (!hard) engine::log("unlock google achievement 2b");
            engine::log("name : %s", achievement.c_str());
            Ovantis::unlockAchievement(achievement.c_str());
        }
        profile->setStageNumber_(stageId_);
    }

    if (stage) profile->addExp(stage->getExp());
    // Score, level and experience as this stage left them.
    const int expNow = profile->getExp();
    const int levelNow = profile->getLevel();
    const PlayerLevelData* level = profile->getCurrentLevelData();
    const int levelExp = level ? level->getExp() : 0;
    const struct {
        std::string text;
        float y;
        int z;
    } rows[] = {{StaticData::stringFromKey("score_text"), 1420, 500},
                {std::to_string(score_), 1340, 500},
                {StaticData::stringFromKey("level_text"), 1220, 2},
                {std::to_string(levelNow), 1140, 2},
                {"EXP", 1020, 500},
                {std::to_string(expNow) + " / " + std::to_string(levelExp), 940, 500}};
    for (const auto& row : rows) {
        if (engine::Label* label = leftLabel(row.text, 70)) {
            label->setPosition(engine::Vec2(c.x + 100, row.y));
            Global::fitLabelToWidth(label, Global::getVisibleSize().width - (c.x + 120));
            content_->addChild(label, row.z);
        }
    }
    const engine::Rect barInsets(10, 0, 20, 40);
    if (engine::Scale9Sprite* empty = FrameBox::create("bar_empty.png", barInsets, engine::Size(400, 40))) {
        empty->setAnchorPoint(engine::Vec2(0, 0.5f));
        empty->setPosition(engine::Vec2(c.x + 100, 860));
        content_->addChild(empty, 501);
    }
    const float fill = levelExp > 0 ? std::min(1.0f, static_cast<float>(expNow) / levelExp) * 400 : 0;
    if (fill >= 20) {
        if (engine::Scale9Sprite* green = FrameBox::create("bar_green.png", barInsets, engine::Size(fill, 20))) {
            green->setAnchorPoint(engine::Vec2(0, 0.5f));
            green->setPosition(engine::Vec2(c.x + 100, 860));
            content_->addChild(green, 501);
        }
    }

    // Everything granted is on disk before the player sees it.
    if (!grants.finish()) engine::log("result: the rewards could not be saved yet; they are kept and saved again");
    if (profile->getLevel() > levelBefore) {
        levelUpShown_ = true;
        showLevelupEffect();
    }
}

void ResultLayer2::showLevelupEffect() {
    const engine::Vec2 c = Global::getVisibleCenter();
    const engine::Size visible = Global::getVisibleSize();
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("popup_reward2.json");
    // A soft dimming over the whole result, and on it a framed card holding the banner, the chest
    // and the close bar: no hard-edged black block across the screen.
    engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, kLevelUpDim), 1600, visible.height);
    if (!panel) return;
    panel->setPosition(engine::Vec2(c.x - 800, 0));
    // The panel's own middle is the screen's (it is placed 800 left of it): the banner, the chest
    // and the close bar stand on it on every screen shape, the chest just above the banner so the
    // banner does not hide it.
    const float middle = panel->getContentSize().width / 2;
    const float bannerY = visible.height / 2 - 500 + kLevelUpBase;
    const float cardWidth = std::min(kLevelUpCardWidth, visible.width - 2 * kLevelUpCardMargin);
    if (engine::Scale9Sprite* card = FrameBox::create("info_box.png", engine::Rect(80, 0, 99, 1298),
                                                      engine::Size(cardWidth, kLevelUpCardHeight))) {
        card->setPosition(engine::Vec2(middle, kLevelUpBase + kLevelUpCardMiddle));
        panel->addChild(card, 0);
    }
    if (engine::Sprite* message = frame("popup_msg03.png")) {
        message->setPosition(engine::Vec2(middle, bannerY));
        panel->addChild(message, 1600);
    }
    if (engine::Armature* reward = engine::Armature::create("popup_reward2")) {
        reward->getAnimation()->playWithIndex(0);
        reward->setPosition(engine::Vec2(middle, bannerY + kLevelUpChestRise));
        panel->addChild(reward, 1500);
    }
    if (engine::Sprite* bar = frame("popup_exitbar.png")) {
        bar->setPosition(engine::Vec2(middle, kLevelUpBase + 1280 - kLevelUpBarDrop));
        panel->addChild(bar, 100);
    }
    addChild(panel, kLevelUpZ, kLevelUpTag);
}

std::string ResultLayer2::leaderboardName() const { return LeaderboardScreens::leaderboardName(stageId_, hardMode_); }

// Without a registration nothing is sent. The score stays in the field, and onLoginClose tries
// again once the login has finished.
void ResultLayer2::submitScore() {
    Ovantis::LeaderboardHelper* board = Ovantis::LeaderboardHelper::sharedHelper(LeaderboardScreens::kGameCode);
    if (board->isRegistered()) board->submitScore(leaderboardName(), score_, nullptr, nullptr, true, "");
}

// A registered player's score goes out at once. The observer serves the player who logs in from
// this screen through showLeaderBoard.
void ResultLayer2::onEnter() {
    engine::LayerColor::onEnter();
    submitScore();
    engine::NotificationCenter::getInstance()->addObserver(this, &ResultLayer2::onLoginClose,
                                                           Notifications::kZolVaraLoginDone);
}

// Stages 1 to 3 end without an advertisement, in both modes, since only the id is tested.
void ResultLayer2::onExit() {
    if (stageId_ > 3) Ovantis::showFullScreenAds();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::LayerColor::onExit();
}

void ResultLayer2::onLoginClose(engine::Ref*) { submitScore(); }

// A tap outside the buttons acts like the close button: the first one takes away a level-up panel
// if there is one, the next leaves the result.
bool ResultLayer2::onTouchBegan(engine::Touch* touch) {
    // The menu's own buttons take their touches.
    for (engine::Node* child : menu_->getChildren()) {
        // Children that are not menu items give null here and are passed over.
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && item->isEnabled() && item->isVisible() &&
            item->getWorldBoundingBox().containsPoint(touch->getLocation()))
            return false;
    }
    if (engine::Node* panel = getChildByTag(kLevelUpTag)) {
        panel->removeFromParentAndCleanup(true);
        // Must be cleared together with the panel; left true, it would make the next close stop
        // early instead of leaving.
        levelUpShown_ = false;
        setTouchPriority(kTouchPriority + 1);
        return true;
    }
    close();
    return true;
}

// Reached from the close button and from a tap outside the buttons. While a level-up is showing it
// takes away only the panel and returns, so leaving needs another call.
void ResultLayer2::close() {
    if (levelUpShown_) {
        levelUpShown_ = false;
        if (engine::Node* panel = getChildByTag(kLevelUpTag)) panel->removeFromParentAndCleanup(true);
        return;
    }
    // Switched off first so that a further tap cannot start the closing again while the scene
    // changes.
    setTouchEnabled(false);
    // The parent is asked for before the removal, since afterwards there is none. Under a parent
    // that is not the battle the layer just removes itself.
    if (auto* battle = dynamic_cast<GameSceneTTT*>(getParent())) battle->backToStageSelect();
    // Stays last: the layer may be released here, so no member can be used after it.
    removeFromParentAndCleanup(true);
}

// A registered player gets the ranking for this stage and mode; anyone else gets the login, which
// is handed the stage and the score.
void ResultLayer2::showLeaderBoard() {
    Ovantis::LeaderboardHelper* board = Ovantis::LeaderboardHelper::sharedHelper(LeaderboardScreens::kGameCode);
    if (board->isRegistered()) {
        const auto& table = hardMode_ ? GameData::stageDataMap2 : GameData::stageDataMap1;
        const auto found = table.find(stageId_);
        const std::string name = found != table.end() && found->second
                                     ? StaticData::stringFromKey(found->second->getStageName())
                                     : std::string();
        if (RankingLayer2* ranking = RankingLayer2::create(stageId_, name, hardMode_)) {
            ranking->setPosition(engine::Vec2(0, 450));
            // The ranking is added to the running scene, so unlike the login it is not a child of
            // this layer and does not leave with it.
            engine::Director::getInstance()->getRunningScene()->addChild(ranking, kRankingZ);
        }
        return;
    }
    if (LoginLayer2* login = LoginLayer2::create(stageId_, score_)) {
        login->setPosition(engine::Vec2());
        addChild(login, kLoginZ);
    }
}

void ResultLayer2::facebookShare() {
    engine::log("facebook share");
    // The stage number is put into the translated text, which then opens the description below.
    const std::string body = StaticData::formatInteger(StaticData::stringFromKey("share_body"), stageId_);
    platform::ads::ShareLink link;
    link.type = 1;
    link.link = engine::BuildSettings::get("GameSocialPageUrl");
    link.title = "Zol Vara";
    // The three escaped bytes are the UTF-8 form of a curly apostrophe. The s after them is not a
    // hex digit, so the last escape ends where it should.
    link.description =
        body +
        "|Taviro Zol Vara|Morvax and all his minions are ready for a final attack. Use Taviro\xe2\x80\x99s "
        "powers to defeat them one by one, level by level!|" +
        engine::BuildSettings::get("GameIconUrl");
    link.picture = engine::BuildSettings::get("GameIconUrl");
    platform::ads::SocialPlugin* social = platform::ads::SocialPlugin::getInstance();
    // The same link object goes to both calls, so it must be filled in completely before the first
    // one.
    social->shareDialog(link);
    social->share(link);
}

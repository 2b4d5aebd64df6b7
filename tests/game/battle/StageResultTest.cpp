// The stage result: first clears in both modes (cocoa, the achievement, the new count), replays,
// the grants made once and on disk before the result shows, the level-up's extra close, and the
// leaderboard overlays (ranking rows fitting the screen and closed by a tap, the log-in's name box
// taking a tap, a refused display name).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "BattleFixture.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "battle/ResultLayer2.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/BuildSettings.h"
#include "engine/ui/Armature.h"
#include "engine/ui/EditBox.h"
#include "fixtures/LogCapture.h"
#include "fixtures/ProcessState.h"
#include "fixtures/TempDir.h"
#include "online/LeaderboardHelper.h"
#include "online/LoginLayer2.h"
#include "online/OVCSResponse.h"
#include "online/RankingLayer2.h"
#include "platform/ads/SocialPlugin.h"

namespace {

using battletest::BattleTest;

class StageResultTest : public BattleTest {
protected:
    void TearDown() override {
        Ovantis::LeaderboardHelper::purgeSharedHelper();
        BattleTest::TearDown();
    }
    ResultLayer2* result() const {
        return dynamic_cast<ResultLayer2*>(battle->getChildByTag(GameSceneTTT::kTagResult));
    }
    std::vector<std::string> achievements() const {
        std::vector<std::string> ids;
        for (const auto& call : host_->calls())
            if (call.key.method == "unlockAchievement") ids.push_back(std::get<std::string>(call.args.at(0)));
        return ids;
    }
    static int stored(const char* key) { return engine::UserDefault::getInstance()->getIntegerForKey(key, -1); }
};

TEST_F(StageResultTest, FirstClearsReplaysAndJumpsInBothModes) {
    struct Case {
        bool hard;
        int stage;
        int countBefore;
        int cocoaGained;
        int achievementEntry;  // -1: none unlocked
        int countAfter;
    };
    const Case cases[] = {
        {false, 1, 0, 2, -1, 1},  // entry 0 of the normal table is empty
        {true, 5, 4, 1, 4, 5},
        {false, 1, 3, 0, -1, 3},  // a replay: the item and experience only
        {false, 7, 3, 2, 3, 7},   // the count follows the stage id
    };
    for (const Case& c : cases) {
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
        if (c.hard)
            profile->setStageNumber2(c.countBefore);
        else
            profile->setStageNumber1(c.countBefore);
        profile->save();
        PlayerInfo::hardMode = c.hard;
        host_->clear();
        start(c.stage);
        ASSERT_NE(battle, nullptr) << c.stage;
        const int cocoa = profile->getCocoa();
        const size_t items = profile->getItems()->count();
        battle->popupResult();
        ASSERT_NE(result(), nullptr) << c.stage;
        EXPECT_EQ(result()->isFirstClear(), c.cocoaGained > 0) << c.stage;
        EXPECT_EQ(profile->getCocoa(), cocoa + c.cocoaGained) << c.stage;
        EXPECT_EQ(c.hard ? profile->getStageNumber2() : profile->getStageNumber1(), c.countAfter) << c.stage;
        const std::string entry = c.achievementEntry < 0
                                      ? ""
                                      : (c.hard ? ResultLayer2::hardAchievement(c.achievementEntry)
                                                : ResultLayer2::normalAchievement(c.achievementEntry));
        EXPECT_EQ(achievements(), entry.empty() ? std::vector<std::string>{} : std::vector<std::string>{entry})
            << c.stage;
        const int reward = result()->getRewardItemId();
        EXPECT_GT(reward, 0);
        EXPECT_GE(profile->getItems()->count(), items);
        // On disk before the player sees it: a store read again from the file has it all.
        engine::UserDefault::reopenAt(fixtures::processDataDir());
        EXPECT_EQ(stored(SettingsKeys::kCocoa), cocoa + c.cocoaGained) << c.stage;
        EXPECT_EQ(stored(c.hard ? SettingsKeys::kStageNumber2 : SettingsKeys::kStageNumber), c.countAfter) << c.stage;
        EXPECT_NE(
            engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kItems).find(std::to_string(reward)),
            std::string::npos)
            << c.stage;
    }
    EXPECT_TRUE(ResultLayer2::normalAchievement(0).empty());
    EXPECT_FALSE(ResultLayer2::hardAchievement(0).empty());
}

TEST_F(StageResultTest, TheResultIsGrantedOnce) {
    start(2);
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    const int cocoa = profile->getCocoa();
    const int exp = profile->getExp();
    battle->popupResult();
    battle->popupResult();
    EXPECT_EQ(profile->getCocoa(), cocoa + 2);
    int results = 0;
    for (engine::Node* child : battle->getChildren()) results += dynamic_cast<ResultLayer2*>(child) ? 1 : 0;
    EXPECT_EQ(results, 1);
    EXPECT_NE(profile->getExp(), exp);
}

TEST_F(StageResultTest, TheGrantsReachTheDiskInOneWrite) {
    start(2);  // a first clear: the item, two cocoa, the count and the experience
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    ASSERT_TRUE(profile->save());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string before = fixtures::readFile(store->filePath());
    // Built, not yet shown: the grants alone have written.
    ASSERT_NE(ResultLayer2::create(2, 0, false), nullptr);
    // The generation before the newest is the store as it stood before the result, so a kill
    // at any moment of the grants finds all of them on disk or none.
    EXPECT_EQ(fixtures::readFile(store->backupPath()), before);
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    EXPECT_EQ(stored(SettingsKeys::kStageNumber), 2);
    EXPECT_EQ(stored(SettingsKeys::kExp), profile->getExp());
    EXPECT_EQ(stored(SettingsKeys::kCocoa), profile->getCocoa());
}

TEST_F(StageResultTest, EveryPieceStandsWholeOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        start(13);
        auto* result = ResultLayer2::create(13, 12111, false);
        ASSERT_NE(result, nullptr);
        battle->addChild(result);
        seconds(2);  // the stamp and the reward have dropped into place
        if (result->getChildByTag(ResultLayer2::kLevelUpTag)) result->close();  // the level-up's panel first
        expectWholeBetweenTheSides(result);
        // The stamp stands below the stage's name, clear of its letters.
        engine::Node* name = nullptr;
        for (engine::Node* content : result->getChildren())
            if (engine::Node* found = content->getChildByTag(ResultLayer2::kStageNameTag)) name = found;
        ASSERT_NE(name, nullptr);
        for (engine::Node* piece : name->getParent()->getChildren()) {
            auto* stamp = dynamic_cast<engine::Sprite*>(piece);
            if (!stamp || stamp->getSpriteFrameName() != "result_complete.png") continue;
            EXPECT_LE(stamp->getWorldBoundingBox().maxY(), name->getWorldBoundingBox().minY());
        }
        result->removeFromParentAndCleanup(true);
    }
}

TEST_F(StageResultTest, ALevelUpTakesTwoClosesToLeave) {
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    profile->setExp(1, 29, false);  // one point short of level 2
    profile->save();
    start(1);
    battle->popupResult();
    ASSERT_NE(result(), nullptr);
    ASSERT_EQ(profile->getLevel(), 2);
    engine::Node* panel = result()->getChildByTag(ResultLayer2::kLevelUpTag);
    ASSERT_NE(panel, nullptr);
    // Its close bar stands in the middle of the screen.
    int bars = 0;
    for (engine::Node* piece : panel->getChildren()) {
        auto* bar = dynamic_cast<engine::Sprite*>(piece);
        if (!bar || bar->getSpriteFrameName() != "popup_exitbar.png") continue;
        ++bars;
        EXPECT_NEAR(bar->getWorldBoundingBox().midX(), Global::getVisibleCenter().x, 1);
    }
    EXPECT_EQ(bars, 1);
    result()->close();
    frame();
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->getChildByTag(ResultLayer2::kLevelUpTag), nullptr);
    result()->close();
    seconds(1);
    EXPECT_TRUE(Screens::isScreen(running(), ScreenId::StageSelect));
}

TEST_F(StageResultTest, TheLevelUpBannerAndChestStandInTheMiddleOfEveryShapeTheChestAboveTheBanner) {
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        profile->setExp(1, 29, false);  // one point short of level 2
        profile->save();
        start(1);
        battle->popupResult();
        ASSERT_NE(result(), nullptr);
        engine::Node* panel = result()->getChildByTag(ResultLayer2::kLevelUpTag);
        ASSERT_NE(panel, nullptr);
        engine::Sprite* banner = nullptr;
        engine::Node* chest = nullptr;
        for (engine::Node* piece : panel->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(piece);
                sprite && sprite->getSpriteFrameName() == "popup_msg03.png")
                banner = sprite;
            if (dynamic_cast<engine::Armature*>(piece)) chest = piece;
        }
        ASSERT_NE(banner, nullptr);
        ASSERT_NE(chest, nullptr);
        const float middle = Global::getVisibleCenter().x;
        const engine::Rect bannerBox = banner->getWorldBoundingBox();
        EXPECT_NEAR(bannerBox.midX(), middle, 1);
        const engine::Vec2 chestAt = panel->convertToWorldSpace(chest->getPosition());
        EXPECT_NEAR(chestAt.x, middle, 1);
        EXPECT_GE(chestAt.y - 160, bannerBox.maxY());  // the chest (320 tall) whole above the banner
        result()->removeFromParentAndCleanup(true);
    }
}

// What the result shows, on every shape: the level and experience this stage left (not those
// before it), the first clear's cocoa on the row of its banner, and the close cross clear of the
// battle's top right corner where the enemy's weakness badge stands.
TEST_F(StageResultTest, TheResultShowsWhatTheStageLeftAndKeepsItsPiecesApart) {
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        profile->setStageNumber1(0);
        profile->setExp(1, 29, false);  // one point short of level 2
        profile->save();
        start(1);
        battle->popupResult();
        ASSERT_NE(result(), nullptr);
        ASSERT_EQ(profile->getLevel(), 2);
        std::vector<std::string> texts;
        const engine::Sprite* bonus = nullptr;
        const engine::Node* cross = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
                if (sprite->getSpriteFrameName() == "result_bonus.png") bonus = sprite;
                if (sprite->getSpriteFrameName() == "buttom_exit.png" && !cross) cross = sprite->getParent();
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(result());
        const std::string exp = std::to_string(profile->getExp()) + " / ";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(exp, 0) == 0; }))
            << "no label starts with " << exp;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end()) << "the new level";
        ASSERT_NE(bonus, nullptr);
        const engine::Node* plus = nullptr;
        walk = [&](engine::Node* node) {
            if (node->getTag() == ResultLayer2::kBonusLabelTag && dynamic_cast<engine::Label*>(node)) plus = node;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(result());
        ASSERT_NE(plus, nullptr);
        EXPECT_NEAR(plus->getWorldBoundingBox().midY(), bonus->getWorldBoundingBox().midY(), 10);
        ASSERT_NE(cross, nullptr);
        const engine::Size visible = director()->getVisibleSize();
        EXPECT_LE(cross->getWorldBoundingBox().maxX(), visible.width - ResultLayer2::kBadgeCorner + 1);
        result()->removeFromParentAndCleanup(true);
    }
}

TEST_F(StageResultTest, SharingHandsTheStageToTheSocialKit) {
    start(5);
    battle->popupResult();
    ASSERT_NE(result(), nullptr);
    platform::ads::SocialPlugin::getInstance()->init();
    result()->facebookShare();
    const auto& shared = platform::ads::SocialPlugin::getInstance()->shared();
    ASSERT_EQ(shared.size(), 2u);  // the share dialog, then the share operation
    const platform::ads::ShareLink& link = shared.back().link;
    EXPECT_EQ(link.title, "Zol Vara");
    EXPECT_EQ(link.link, engine::BuildSettings::get("GameSocialPageUrl"));
    EXPECT_EQ(link.picture, engine::BuildSettings::get("GameIconUrl"));
    const std::string body = StaticData::formatInteger(StaticData::stringFromKey("share_body"), 5);
    EXPECT_EQ(link.description.rfind(body + "|Taviro Zol Vara|", 0), 0u) << link.description;
}

TEST_F(StageResultTest, RankingRowsShowTheEntriesThenNotAvailable) {
    start(5);
    RankingLayer2* ranking = RankingLayer2::create(5, "Stage 5", false);
    ASSERT_NE(ranking, nullptr);
    battle->addChild(ranking, ResultLayer2::kRankingZ);
    engine::Array* ranks = engine::Array::create();
    ranks->addObject(Ovantis::Rank::create(1, 900, "Ann"));
    ranks->addObject(Ovantis::Rank::create(2, 700, "Bo"));
    ranks->addObject(Ovantis::Rank::create(3, 50, "Cy"));
    engine::NotificationCenter::getInstance()->postNotification(
        Notifications::kLeaderboardHighScore, Ovantis::OVCSResponse::create(Ovantis::OVCSResponse::kSuccess, ranks));
    const char* expected[] = {"1.Ann 900", "2.Bo 700", "3.Cy 50", "4.  --- N/A ---", "5.  --- N/A ---"};
    for (int row = 1; row <= 5; ++row) {
        auto* label = dynamic_cast<engine::Label*>(ranking->getChildByTag(RankingLayer2::kRowTagBase + row));
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->getString(), expected[row - 1]);
        EXPECT_FLOAT_EQ(label->getPositionY(), RankingLayer2::kFirstRowY - RankingLayer2::kRowStep * (row - 1));
        EXPECT_FLOAT_EQ(label->getRotation(), RankingLayer2::kRowRotation);
    }
    EXPECT_TRUE(GameData::bExitBlock);
    // A failed request draws five "N/A" rows.
    engine::NotificationCenter::getInstance()->postNotification(
        Notifications::kLeaderboardHighScore, Ovantis::OVCSResponse::create(Ovantis::OVCSResponse::kNoAnswer));
    auto* first = dynamic_cast<engine::Label*>(ranking->getChildByTag(RankingLayer2::kRowTagBase + 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "1.  --- N/A ---");
    // The longest name with a long score still ends inside the screen.
    engine::Array* longRow = engine::Array::create();
    longRow->addObject(Ovantis::Rank::create(1, 1234567, "Tavirooo9"));
    ranking->updateRank(longRow);
    auto* longest = dynamic_cast<engine::Label*>(ranking->getChildByTag(RankingLayer2::kRowTagBase + 1));
    ASSERT_NE(longest, nullptr);
    EXPECT_LE(longest->getWorldBoundingBox().maxX(), Global::getVisibleSize().width);
    // The exit button closes it, through the layer that takes every touch.
    frame();
    tap(engine::Vec2(Global::getVisibleSize().width - 100, 100 + ranking->getPositionY()));
    bool stillShown = false;
    for (engine::Node* child : battle->getChildren()) stillShown = stillShown || dynamic_cast<RankingLayer2*>(child);
    EXPECT_FALSE(stillShown);
    EXPECT_FALSE(GameData::bExitBlock);
}

TEST_F(StageResultTest, AnUnregisteredPlayerIsOfferedTheLogInAndARefusedNameEndsIt) {
    start(5);
    battle->popupResult();
    ASSERT_NE(result(), nullptr);
    result()->showLeaderBoard();
    LoginLayer2* login = nullptr;
    for (engine::Node* child : result()->getChildren())
        if (auto* found = dynamic_cast<LoginLayer2*>(child)) login = found;
    ASSERT_NE(login, nullptr);
    int done = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, Notifications::kZolVaraLoginDone,
                                                           [&done](engine::Ref*) { ++done; });
    fixtures::LogCapture log;
    login->onRegister(nullptr);  // an empty name does nothing
    EXPECT_TRUE(log.contains("edit box is empty"));
    EXPECT_EQ(done, 0);
    auto* name = dynamic_cast<engine::EditBox*>(login->getChildByTag(LoginLayer2::kNameBoxTag));
    ASSERT_NE(name, nullptr);
    seconds(1.7);  // the box has dropped into place
    tap(engine::Vec2(name->getWorldBoundingBox().midX(), name->getWorldBoundingBox().midY()));
    EXPECT_TRUE(name->isEditing());  // the tap reached the box through the layer that takes every touch
    director()->getTextInputDispatcher().insertText("a&b");
    EXPECT_EQ(name->getText(), "a&b");
    login->onRegister(nullptr);
    frame();
    EXPECT_TRUE(log.contains("submit score 0.5"));  // the leaderboard refuses the name at once
    EXPECT_EQ(done, 1);                             // the result hears the log-in is over
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace

// The enemy wave in a played battle: the "Battle n/N" announcements in the player's language, damage that stops at the
// enemy it killed, a weakness changed by an item lasting only for that enemy, the HP bar sliding
// to each new length, and the result only after the last enemy.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

using battletest::BattleTest;
using battletest::Foe;
using battletest::kRightItem;
using battletest::LEFT;

// One earth line in the layout: with attack 10 and no weakness each turn deals 10.
const std::vector<int> kOneEarthLine = {1, 1, 1, 0, 0, 0, 0, 0, 0};

class EnemyWaveTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PlayerInfo::sharedPlayerInfo()->setAttackDamage(10);
        // Item 2 (passive earth +2) stays out of the way: items 1 and 13 (both passive spin).
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kItems, "1,2,8,13");
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kEquipedItems, "1,13");
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo::sharedPlayerInfo()->setAttackDamage(10);
    }
    std::string waveText() const { return wave()->getWaveLabel()->getString(); }
};

TEST_F(EnemyWaveTest, ThreeEnemiesAreAnnouncedInTurnAndTheResultFollowsOnlyTheThird) {
    start(addStage(kOneEarthLine, {{10}, {10}, {10}}));
    EXPECT_EQ(waveText(), "Battle 1/3");
    for (const char* next : {"Battle 2/3", "Battle 3/3"}) {
        drop(LEFT, 8);
        resolveTurn();
        EXPECT_EQ(waveText(), next);
        EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Fighting);
        EXPECT_TRUE(play()->isTouchInputOn());
        EXPECT_TRUE(battle->getNewTouchLayer()->isTouchEnabled());
    }
    drop(LEFT, 8);
    resolveTurn();
    EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Fighting);  // the last one still flies off
    seconds(1);
    EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Won);
    EXPECT_TRUE(wave()->isAllKilled());
    // The last fall leaves touch input off: the result takes over.
    EXPECT_FALSE(battle->getNewTouchLayer()->isTouchEnabled());
}

TEST_F(EnemyWaveTest, DamageBeyondTheEnemysHitPointsDoesNotReachTheNext) {
    start(addStage(kOneEarthLine, {{3}, {50}}));
    drop(LEFT, 8);
    resolveTurn();
    ASSERT_EQ(enemy()->getMaxHp(), 50);
    EXPECT_EQ(enemy()->getCurrHp(), 50);
    EXPECT_EQ(enemy()->getHpLabel()->getString(), "HP 50/50");
    drop(LEFT, 8);
    resolveTurn();
    EXPECT_EQ(enemy()->getCurrHp(), 40);
    EXPECT_EQ(enemy()->getHpLabel()->getString(), "HP 40/50");
    EXPECT_FLOAT_EQ(enemy()->getCurrHpBar()->getContentSize().width, 0.8f * Enemy::kBarWidth);
}

TEST_F(EnemyWaveTest, AWeaknessChangedByAnItemLastsUntilTheNextEnemy) {
    // Item 8 (right): the weakness becomes lighting.
    engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kEquipedItems, "8,1");
    PlayerInfo::purgeSharedPlayerInfo();
    PlayerInfo::sharedPlayerInfo()->setAttackDamage(10);
    start(addStage(kOneEarthLine, {{10, 7}, {100, 8}}));
    auto badgeFrame = [this] { return wave()->getWeaknessBadge()->getSpriteFrameName(); };
    EXPECT_EQ(play()->getWeakNessType(), 7);
    EXPECT_EQ(badgeFrame(), "battle_weak_fire.png");
    tap(kRightItem);
    EXPECT_EQ(play()->getWeakNessType(), 2);
    EXPECT_EQ(badgeFrame(), "battle_weak_l.png");
    EXPECT_EQ(enemy()->getWeakness(), 7);
    drop(LEFT, 8);
    resolveTurn();
    ASSERT_EQ(enemy()->getMaxHp(), 100);
    EXPECT_EQ(play()->getWeakNessType(), 8);
    EXPECT_EQ(badgeFrame(), "battle_weak_water.png");
}

TEST_F(EnemyWaveTest, AnEnemyTallerThanSixHundredUnitsHasItsBarLower) {
    start(addStage(kOneEarthLine, {{10}}));
    Enemy* standing = enemy();
    const float height = standing->getEnemySprite()->getContentSize().height;
    const float expected = height >= 600 ? 350 - (height - 600) / 2 : 350;
    EXPECT_FLOAT_EQ(standing->getHpBar()->getPositionY(), expected);
    EXPECT_FLOAT_EQ(standing->getHpBar()->getPositionX(), -200);
    // Damage never takes the HP below 0 or above the maximum.
    EXPECT_FALSE(standing->updateHpBarAndCheckIsDead(-50));
    EXPECT_EQ(standing->getCurrHp(), 10);
    EXPECT_TRUE(standing->updateHpBarAndCheckIsDead(2147483647));
    EXPECT_EQ(standing->getCurrHp(), 0);
    seconds(Enemy::kHpEaseSeconds + 0.1);
    EXPECT_FALSE(standing->getCurrHpBar()->isVisible());
}

TEST_F(EnemyWaveTest, TheHpBarSlidesToItsNewLengthAndASecondHitCarriesOnFromWhereItIs) {
    start(addStage(kOneEarthLine, {{100}}));
    Enemy* standing = enemy();
    const float full = standing->getShownHpWidth();
    standing->updateHpBarAndCheckIsDead(50);
    EXPECT_EQ(standing->getCurrHp(), 50);  // the HP and its label change at once
    EXPECT_FLOAT_EQ(standing->getShownHpWidth(), full);
    seconds(Enemy::kHpEaseSeconds / 2);
    const float midway = standing->getShownHpWidth();
    EXPECT_LT(midway, full);
    EXPECT_GT(midway, full / 2);
    standing->updateHpBarAndCheckIsDead(25);
    seconds(0.02);
    EXPECT_LE(standing->getShownHpWidth(), midway);
    EXPECT_GT(standing->getShownHpWidth(), full / 4);
    seconds(Enemy::kHpEaseSeconds);
    EXPECT_NEAR(standing->getShownHpWidth(), full / 4, 0.5f);
}

}  // namespace

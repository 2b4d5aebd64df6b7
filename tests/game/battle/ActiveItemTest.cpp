// The equipped items in a battle: the left is the second equipped, usable once per battle and
// never while the countdown runs; direct damage, and extra time that lengthens the next turn.
#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace {

using battletest::BattleTest;
using battletest::Foe;
using battletest::kLeftItem;
using battletest::kRightItem;
using battletest::LEFT;

const std::vector<int> kEmptyBoard(9, 0);

class ActiveItemTest : public BattleTest {
protected:
    void equip(const char* items) {
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kEquipedItems, items);
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo::sharedPlayerInfo()->setAttackDamage(10);
    }
};

TEST_F(ActiveItemTest, ItemsWorkOncePerBattleAndNotWhileTheCountdownRuns) {
    equip("1,2");  // left: item 2, earth damage x 3
    start(addStage(kEmptyBoard, {{1000, 1}}));
    ASSERT_EQ(play()->getLeftItem()->getItemId(), 2);
    ASSERT_EQ(play()->getRightItem()->getItemId(), 1);
    drop(LEFT, 0);
    ASSERT_TRUE(play()->isCounting());
    tap(kLeftItem);
    EXPECT_TRUE(play()->getLeftItem()->getUseable());
    EXPECT_EQ(enemy()->getCurrHp(), 1000);
    resolveTurn();

    const int turns = play()->getAttackTimesRemain();
    tap(kLeftItem);
    // 10 x 3, doubled against the earth weakness; no turn is spent.
    EXPECT_EQ(enemy()->getCurrHp(), 1000 - 60);
    EXPECT_FALSE(play()->getLeftItem()->getUseable());
    EXPECT_EQ(play()->getAttackTimesRemain(), turns);
    // Stages from 9001 on are past the first five, whose item use the analytics hear of.
    EXPECT_TRUE(loggedEvents().empty());
    seconds(2);
    tap(kLeftItem);
    EXPECT_EQ(enemy()->getCurrHp(), 1000 - 60);
}

TEST_F(ActiveItemTest, ExtraTimeMakesTheNextCountdownLongerAndOnlyThatOne) {
    equip("2,7");  // left: item 7, one extra second
    start(addStage(kEmptyBoard, {{1000}}));
    CountdownBar* bar = play()->getCountdownBar();
    const float rest = bar->getStencil()->getScaleY();
    tap(kLeftItem);
    EXPECT_EQ(bar->getExtraTime(), 1);
    EXPECT_GT(bar->getStencil()->getScaleY(), rest);

    drop(LEFT, 0);
    EXPECT_NEAR(play()->getCountdownRemaining(), 6.0f, 0.11f);
    EXPECT_EQ(bar->getExtraTime(), 0);
    seconds(5.4);
    EXPECT_EQ(play()->getResolvedTurns(), 0);  // a plain turn would have ended by now
    seconds(0.8);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    EXPECT_FLOAT_EQ(bar->getStencil()->getScaleY(), rest);
    resolveTurn();

    drop(LEFT, 0);
    EXPECT_NEAR(play()->getCountdownRemaining(), 5.0f, 0.11f);
}

}  // namespace

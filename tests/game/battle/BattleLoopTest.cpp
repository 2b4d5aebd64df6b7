// The battle loop played by touches: the countdown and its early end, a turn's cost and regained
// turns, defeat after the last turn, the score, the way into the battle, the bottom row's layout on
// every shape, and the hint of the first battle after the tutorial.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BottomRow.h"
#include "battle/rules/ScoreRules.h"
#include "engine/nodes/Label.h"
#include "text/StaticData.h"
#include "tutorial/TaviroDialogBox.h"

namespace {

using battletest::BattleTest;
using battletest::Foe;
using battletest::kBoardTap;
using battletest::LEFT;
using battletest::RIGHT;

const std::vector<int> kEmptyBoard(9, 0);

TEST_F(BattleTest, TheBattleScreenBuildsTheStageOfNextLevelWithItsLayers) {
    const int stage = addStage({1, 1, 0, 0, 6, 0, 0, 0, 0}, {{100, 2, 3}});
    ASSERT_NE(start(stage), nullptr);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Battle));
    EXPECT_EQ(battle->getStageId(), stage);
    struct Layer {
        int tag, z;
        const char* cls;
    };
    for (const Layer& l :
         {Layer{2004, 0, "BackgroundLayer"}, Layer{2003, 50, "NewEnemyLayer"}, Layer{2001, 200, "GameLayer"},
          Layer{2002, 500, "NewTouchLayer"}, Layer{2005, 1000, "AnimationLayer"}}) {
        engine::Node* layer = battle->getChildByTag(l.tag);
        ASSERT_NE(layer, nullptr) << l.cls;
        EXPECT_EQ(layer->getLocalZOrder(), l.z) << l.cls;
        EXPECT_STREQ(layer->getClassName(), l.cls);
    }
    EXPECT_EQ(battle->getPanelLayer()->getLocalZOrder(), 1200);
    EXPECT_EQ(battle->getBackgroundLayer()->getBackdropFile(), "bg_01.jpg");
    EXPECT_EQ(board()->getCellTypes()[4], 6);
    EXPECT_EQ(enemy()->getMaxHp(), 100);
    EXPECT_EQ(play()->getWeakNessType(), 2);
    // The profile's turns plus the passive spin bonus of the starting items (+1 of item 1).
    EXPECT_EQ(play()->getAttackTimesRemain(), PlayerInfo::sharedPlayerInfo()->getSpin() + 1);
    EXPECT_EQ(play()->getTurnsLabel()->getString(), std::to_string(play()->getAttackTimesRemain()));
    EXPECT_FALSE(battle->getIsTutorial());
}

TEST_F(BattleTest, AStageMissingFromTheTableIsNotShown) {
    ASSERT_TRUE(Screens::show(ScreenId::Language));
    frame();
    Global::nextLevel = 4242;
    EXPECT_FALSE(Screens::show(ScreenId::Battle));
    frame();
    EXPECT_TRUE(Screens::isRunning(ScreenId::Language));
}

TEST_F(BattleTest, TheFirstDropStartsAFiveSecondCountdownThatLaterDropsDoNotRestart) {
    start(addStage(kEmptyBoard, {{1000}}));
    EXPECT_FALSE(play()->isCounting());
    drop(LEFT, 0);
    EXPECT_TRUE(play()->isCounting());
    EXPECT_NEAR(play()->getCountdownRemaining(), 5.0f, 0.11f);
    // The gauge shows the time left: full at the drop, then emptying with the countdown.
    CountdownBar* bar = play()->getCountdownBar();
    const float full = bar->getRestScaleY();
    EXPECT_NEAR(bar->getStencil()->getScaleY() / full, 1, 0.01f);
    seconds(2);
    drop(RIGHT, 8);
    EXPECT_NEAR(play()->getCountdownRemaining(), 3.0f, 0.15f);
    EXPECT_NEAR(bar->getStencil()->getScaleY() / full, 3.0f / 5, 0.03f);
    const int turns = play()->getAttackTimesRemain();
    seconds(2.7);
    EXPECT_EQ(play()->getResolvedTurns(), 0);
    EXPECT_LT(bar->getStencil()->getScaleY() / full, 0.07f);  // all but empty as the turn fires
    seconds(0.4);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    EXPECT_FALSE(play()->isCounting());
    EXPECT_EQ(play()->getAttackTimesRemain(), turns - 1);
}

TEST_F(BattleTest, TheFirstBattleAfterTheTutorialHintsOnceAtManyDropsAndTheDoubleTap) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(SettingsKeys::kFirstBattleHintShown, false);
    store->setBoolForKey(SettingsKeys::kIsNewUser, true);  // still in the tutorial: no hint
    start(addStage(kEmptyBoard, {{1000}}));
    EXPECT_EQ(battle->getFirstBattleHint(), nullptr);

    store->setBoolForKey(SettingsKeys::kIsNewUser, false);
    start(addStage(kEmptyBoard, {{1000}}));
    TaviroDialogBox* hint = battle->getFirstBattleHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->getLabel(), nullptr);
    EXPECT_EQ(hint->getLabel()->getString(), StaticData::stringFromKey("battle_first_hint"));
    EXPECT_TRUE(store->getBoolForKey(SettingsKeys::kFirstBattleHintShown, false));
    // The hint takes no touch: drops and the double tap work under it, and it stays until the
    // turn fires.
    drop(LEFT, 0);
    drop(RIGHT, 8);
    EXPECT_EQ(battle->getFirstBattleHint(), hint);
    resolveTurn();
    EXPECT_EQ(battle->getFirstBattleHint(), nullptr);
    EXPECT_EQ(play()->getResolvedTurns(), 1);

    start(addStage(kEmptyBoard, {{1000}}));  // the next battle: given once only
    EXPECT_EQ(battle->getFirstBattleHint(), nullptr);
}

// The machine's bottom row on the three picture shapes: the six queue icons and the two items
// keep apart, clear of the board, and the items keep clear of the screen's edges.
TEST_F(BattleTest, TheQueuesAndItemsNeverOverlapAndTheItemsStayOffTheEdges) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        start(addStage(kEmptyBoard, {{1000}}));
        seconds(0.2);  // the icons entering the queues have dropped into their places
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        std::vector<std::pair<std::string, engine::Rect>> pieces;
        for (int tag = GameLayer::kTagLeftCurrent; tag <= GameLayer::kTagRightAfter; ++tag) {
            engine::Node* icon = play()->getChildByTag(tag);
            ASSERT_NE(icon, nullptr) << tag;
            pieces.push_back({"icon " + std::to_string(tag), icon->getWorldBoundingBox()});
        }
        for (PlayerItem* item : {play()->getLeftItem(), play()->getRightItem()}) {
            ASSERT_NE(item, nullptr);
            const engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
            const float half = BottomRow::kItemHalf * item->getScaleX();
            const engine::Rect box(at.x - half, at.y - half, 2 * half, 2 * half);
            EXPECT_GE(box.minX(), 10) << "an item touches the left edge";
            EXPECT_LE(box.maxX(), visible.width - 10) << "an item touches the right edge";
            pieces.push_back({"item", box});
        }
        const float boardBottom = board()->getCellPosition(7).y - 120;  // the bottom row's cells
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LT(pieces[i].second.maxY(), boardBottom + 120) << pieces[i].first;
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const engine::Rect& a = pieces[i].second;
                const engine::Rect& b = pieces[j].second;
                const bool apart = a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() ||
                                   b.maxY() <= a.minY();
                EXPECT_TRUE(apart) << pieces[i].first << " and " << pieces[j].first;
            }
        }
    }
}

// The queue moves up after a drop, and a quick tap on the front icon during that move (or a second
// drop) never leaves an icon off its place: every move ends where the layout puts it.
TEST_F(BattleTest, AQuickTapDuringTheQueuesMoveLeavesEveryIconOnItsPlace) {
    start(addStage(kEmptyBoard, {{1000}}));
    seconds(0.5);
    const int tags[] = {GameLayer::kTagLeftCurrent, GameLayer::kTagLeftNext, GameLayer::kTagLeftAfter};
    std::vector<engine::Vec2> places;
    for (int tag : tags) places.push_back(play()->getChildByTag(tag)->getPosition());
    drop(LEFT, 0);
    touchDown(battletest::kLeftIcon);  // a tap on the front icon while it is still moving in
    touchUp(battletest::kLeftIcon);
    frame();
    drop(LEFT, 1);  // and a second drop before the moves are over
    seconds(0.3);
    for (size_t i = 0; i < places.size(); ++i) {
        engine::Node* icon = play()->getChildByTag(tags[i]);
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_NEAR(icon->getPositionX(), places[i].x, 0.01f) << i;
        EXPECT_NEAR(icon->getPositionY(), places[i].y, 0.01f) << i;
        EXPECT_FLOAT_EQ(icon->getScale(), i == 0 ? 1.0f : play()->getChildByTag(tags[1])->getScale()) << i;
    }
}

TEST_F(BattleTest, TwoTapsOnTheBoardEndTheCountdownAndOneOnlyBlinks) {
    start(addStage(kEmptyBoard, {{1000}}));
    engine::Node* overlay = board()->getChildByTag(ChessBoard::kTagBlinkOverlay);
    tap(kBoardTap);  // no countdown yet: nothing
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(play()->getBoardTaps(), 0);

    drop(LEFT, 0);
    seconds(0.5);
    tap(kBoardTap);
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(play()->getBoardTaps(), 1);
    seconds(1);
    EXPECT_TRUE(play()->isCounting());
    EXPECT_GT(play()->getCountdownRemaining(), 3.0f);

    tap(kBoardTap);
    EXPECT_FALSE(overlay->isVisible());
    seconds(0.2);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    EXPECT_FALSE(play()->isCounting());
    EXPECT_EQ(play()->getBoardTaps(), 0);
}

TEST_F(BattleTest, ATurnWithoutALineCostsATurnAndShowsMinusZero) {
    start(addStage(kEmptyBoard, {{1000}}));
    const int turns = play()->getAttackTimesRemain();
    drop(LEFT, 0);
    seconds(5.3);  // the turn resolves; no line, so the damage lands at once
    EXPECT_EQ(play()->getAttackTimesRemain(), turns - 1);
    EXPECT_EQ(play()->getTurnsLabel()->getString(), std::to_string(turns - 1));
    EXPECT_EQ(damageNumbers(), std::vector<std::string>{"- 0"});
    EXPECT_EQ(enemy()->getCurrHp(), 1000);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    resolveTurn();
    EXPECT_FALSE(play()->isResolving());
    EXPECT_TRUE(play()->isTouchInputOn());
    EXPECT_TRUE(battle->getNewTouchLayer()->isTouchEnabled());
}

TEST_F(BattleTest, TwoCocoaLinesWithSpinRecoveryTwoAndThreeTurnsLeftLeaveSix) {
    // Rows 0 and 1 are cocoa from the start; one drop starts the turn.
    PlayerInfo::sharedPlayerInfo()->setSpinRecover(2);
    start(addStage({5, 5, 5, 5, 5, 5, 0, 0, 0}, {{100000}}));
    ASSERT_EQ(play()->getSpinRecovery(), 2);  // the starting items add no recovery
    play()->updateRemainAttTime(3);
    drop(LEFT, 6);
    resolveTurn();
    EXPECT_EQ(play()->getAttackTimesRemain(), 6);
    EXPECT_EQ(play()->getTurnsLabel()->getString(), "6");
    EXPECT_EQ(play()->getTotalCombos(), 2);
}

TEST_F(BattleTest, DefeatComesAfterTheLastTurnsDamageEvenWhenItKillsAnEnemyWithOthersLeft) {
    // Three earth lines in the layout kill the first enemy; two more wait.
    PlayerInfo::sharedPlayerInfo()->setAttackDamage(10);
    start(addStage({1, 1, 1, 1, 1, 1, 0, 0, 0}, {{5}, {1000}, {1000}}));
    play()->updateRemainAttTime(1);
    drop(LEFT, 8);
    seconds(5.2);
    EXPECT_TRUE(play()->isResolving());
    EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Fighting);  // the damage has not landed
    resolveTurn();
    EXPECT_EQ(play()->getAttackTimesRemain(), 0);
    EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Lost);
    // The wave still moved on to the second enemy, untouched.
    EXPECT_EQ(enemy()->getCurrHp(), 1000);
    EXPECT_EQ(wave()->getNextIndex(), 0);
    // No more turns are played until a revive.
    drop(LEFT, 7);
    EXPECT_EQ(board()->getCellTypes()[7], 0);
    EXPECT_FALSE(play()->isCounting());
}

TEST_F(BattleTest, ARevivePaidWithCocoaGivesFiveTurnsAndTooLittleCocoaGivesNone) {
    start(addStage({0, 0, 0, 0, 0, 0, 0, 0, 0}, {{1000}}));
    play()->updateRemainAttTime(1);
    drop(LEFT, 0);
    resolveTurn();
    ASSERT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Lost);
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    profile->addCocoa(1 - profile->getCocoa());
    EXPECT_TRUE(battle->continueGame(true));
    EXPECT_EQ(profile->getCocoa(), 0);
    EXPECT_EQ(play()->getAttackTimesRemain(), GameLayer::kReviveTurns);
    EXPECT_EQ(play()->getTurnsLabel()->getString(), "5");
    EXPECT_EQ(battle->getOutcome(), GameSceneTTT::Outcome::Fighting);
    battle->removeChildByTag(GameSceneTTT::kTagResult);  // the defeat popup closes itself after a revive
    frame();
    drop(LEFT, 0);
    EXPECT_TRUE(play()->isCounting());

    play()->updateRemainAttTime(0);
    EXPECT_FALSE(battle->continueGame(true));  // no cocoa left: the turns stay
    EXPECT_EQ(play()->getAttackTimesRemain(), 0);
    EXPECT_TRUE(battle->continueGame(false));  // a watched video pays
    EXPECT_EQ(play()->getAttackTimesRemain(), 5);
}

TEST_F(BattleTest, ScoreOfTenCombosInFiveTurnsIs9692) {
    EXPECT_EQ(BattleRules::battleScore(10, 5), 9692);
    EXPECT_EQ(BattleRules::battleScore(0, 0), 0);
    EXPECT_EQ(BattleRules::battleScore(0, 1), 11111);
    EXPECT_EQ(BattleRules::battleScore(24, 3), 8000 + 9090);
    // Played: two lines a turn for five turns.
    start(addStage({7, 7, 7, 8, 8, 8, 0, 0, 0}, {{1000000}}));
    for (int turn = 0; turn < 5; ++turn) {
        drop(LEFT, 8);
        resolveTurn();
    }
    EXPECT_EQ(play()->getTotalCombos(), 10);
    EXPECT_EQ(play()->getResolvedTurns(), 5);
    EXPECT_EQ(play()->getTotalScore(), 9692);
}

}  // namespace

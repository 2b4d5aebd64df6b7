// Pausing a battle: the pause button (not for a new player), the back key that pauses and
// resumes, a return to the foreground, and the tutorial battle's back key to the title.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "app/Notifications.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/Menu.h"

namespace {

using battletest::BattleTest;
using battletest::LEFT;
using battletest::RIGHT;

const std::vector<int> kEmptyBoard(9, 0);

class PauseAndBackTest : public BattleTest {
protected:
    // The button's position is relative to its parent, so it is converted to the world point that
    // tap() needs.
    engine::Vec2 pauseButton() const {
        engine::MenuItemSprite* button = battle->getPanelLayer()->getPauseButton();
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    // Posts the notification directly, which stands in for a real switch away from the app and
    // back.
    void comeToForeground() {
        engine::NotificationCenter::getInstance()->postNotification(Notifications::kComeToForeground);
        frame();
    }
};

TEST_F(PauseAndBackTest, ThePauseButtonFreezesTheCountdownAndTheBackKeyGoesOn) {
    start(addStage(kEmptyBoard, {{1000}}));
    EXPECT_FLOAT_EQ(pauseButton().x, 40 + 80);
    drop(LEFT, 0);
    seconds(1);
    // About 4 of the 5 seconds are left here. The 10 seconds waited while paused are well beyond
    // that, so a countdown that kept running would have resolved the turn.
    const float left = play()->getCountdownRemaining();
    tap(pauseButton());
    ASSERT_TRUE(battle->isPaused());
    EXPECT_FALSE(battle->getNewTouchLayer()->isTouchEnabled());
    seconds(10);
    EXPECT_FLOAT_EQ(play()->getCountdownRemaining(), left);
    EXPECT_EQ(play()->getResolvedTurns(), 0);
    // Touches on the board do nothing while paused.
    dragTo(RIGHT, cell(8));
    EXPECT_EQ(board()->getCellTypes()[8], 0);

    back();
    EXPECT_FALSE(battle->isPaused());
    EXPECT_TRUE(battle->getNewTouchLayer()->isTouchEnabled());
    // The wait is measured from the value saved before the pause. The turn resolving within it
    // shows that the countdown went on from there and did not start again at 5.
    seconds(left + 0.2);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    // The back key pauses a running battle too.
    back();
    EXPECT_TRUE(battle->isPaused());
}

TEST_F(PauseAndBackTest, ANewPlayerCannotPauseButAReturnToTheForegroundPausesOthers) {
    start(addStage(kEmptyBoard, {{1000}}));
    comeToForeground();
    EXPECT_TRUE(battle->isPaused());
    EXPECT_EQ(play()->getTurnsLabel()->getString(), std::to_string(play()->getAttackTimesRemain()));
    back();
    ASSERT_FALSE(battle->isPaused());

    // The flag changes while the battle is already running, so both ways of pausing have to look
    // at its current value, not at the one from the start.
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, true);
    tap(pauseButton());
    EXPECT_FALSE(battle->isPaused());
    comeToForeground();
    EXPECT_FALSE(battle->isPaused());
}

TEST_F(PauseAndBackTest, ResumingDuringAResolutionKeepsTouchesOffUntilItEnds) {
    // The top row is a finished line from the start. The drop on cell 8 only starts the countdown,
    // and at 5.1 seconds the turn is still resolving.
    start(addStage({1, 1, 1, 0, 0, 0, 0, 0, 0}, {{1000}}));
    drop(LEFT, 8);
    seconds(5.1);
    ASSERT_TRUE(play()->isResolving());
    // The first press pauses and the second resumes. Resuming must not switch touches on by itself
    // here, as it does outside a resolution.
    back();
    back();
    EXPECT_FALSE(battle->isPaused());
    EXPECT_FALSE(battle->getNewTouchLayer()->isTouchEnabled());
    seconds(1);
    EXPECT_TRUE(battle->getNewTouchLayer()->isTouchEnabled());
}

TEST_F(PauseAndBackTest, TheBackKeyOfATutorialBattleGoesToTheTitle) {
    // Set before start(), since SetUp has marked the player as not new.
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, true);
    start(1);
    ASSERT_TRUE(battle->getIsTutorial());
    ASSERT_NE(battle->getTutorialLayer(), nullptr);
    EXPECT_EQ(battle->getTutorialLayer()->getLocalZOrder(), GameSceneTTT::kZTutorial);
    back();
    frames(2);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
}

TEST_F(PauseAndBackTest, AVeteranReplayingTheFirstStagesStillHasTheOverlay) {
    // Stage 2 comes from the real tables, as addStage numbers its own from 9001. The player is not
    // new here, so the overlay depends on the stage, and hard mode below turns it off.
    start(2);
    EXPECT_TRUE(battle->getIsTutorial());
    ASSERT_NE(battle->getTutorialLayer(), nullptr);
    EXPECT_EQ(battle->getTutorialLayer()->getCurrentTutorialIndex(), 7);
    PlayerInfo::hardMode = true;
    start(2);
    EXPECT_FALSE(battle->getIsTutorial());
    EXPECT_EQ(battle->getTutorialLayer(), nullptr);
}

TEST_F(PauseAndBackTest, LeavingABattleForAnotherLeavesTheNewOneRunning) {
    start(addStage(kEmptyBoard, {{1000}}));
    seconds(1);
    // The second battle replaces the first while that one is still running, and battle now points
    // to the new one. The second waited afterwards gives the old battle's departure time to show
    // any effect on its pause state or touch input.
    start(addStage(kEmptyBoard, {{1000}}));
    seconds(1);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_TRUE(battle->getNewTouchLayer()->isTouchEnabled());
}

}  // namespace

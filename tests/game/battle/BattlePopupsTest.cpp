// The battle's popups: the pause menu (continue, the back key continuing, exit without any
// grant), the defeat popup's revives for cocoa and for a video, and its hints leading to the shop.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "app/HostCallbacks.h"
#include "engine/input/ModalStack.h"
#include "battle/PausePopup.h"
#include "battle/ResultFailLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/core/Transition.h"
#include "engine/ui/ControlButton.h"
#include "fixtures/LogCapture.h"
#include "text/StaticData.h"
#include "tutorial/TaviroDialogBox.h"

namespace {

using battletest::BattleTest;

// Nine zeros, a layout with nothing laid out. These tests open their popups by direct calls and
// never drop a piece, so the board's content plays no part.
const std::vector<int> kEmptyBoard(9, 0);

class BattlePopupsTest : public BattleTest {
protected:
    // Looked up afresh on each call, because one test closes and reopens the menu: a kept pointer
    // would go stale. The result is null when nothing carries the tag or when the node is of
    // another type.
    PausePopup* pauseMenu() const {
        return dynamic_cast<PausePopup*>(battle->getChildByTag(GameSceneTTT::kTagPausePopup));
    }
    // The tag is shared with the won stage's result, which StageResultTest finds under the same
    // kTagResult as a ResultLayer2. The cast therefore tells a defeat from a win.
    ResultFailLayer* defeat() const {
        return dynamic_cast<ResultFailLayer*>(battle->getChildByTag(GameSceneTTT::kTagResult));
    }
    // Finds only direct children of the popup, which must not be null. A missing button ends this
    // helper with a fatal failure, but the calling test runs on to its next line.
    void pressButton(engine::Node* popup, int tag) {
        auto* button = dynamic_cast<engine::ControlButton*>(popup->getChildByTag(tag));
        ASSERT_NE(button, nullptr) << tag;
        // A node's position is given in its parent's space, so the parent does the conversion, not
        // the button.
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // Waits out a transition and reports the scene it brought in.
    engine::Scene* settled() {
        seconds(1);
        return running();
    }
    void setCocoa(int cocoa) {
        PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
        // addCocoa takes a change, not a total, so the difference is passed: with 5 held and 0
        // wanted it adds -5.
        profile->addCocoa(cocoa - profile->getCocoa());
    }
};

TEST_F(BattlePopupsTest, PauseMenuContinuesByButtonOrBackKeyAndExitsWithoutGrants) {
    start(addStage(kEmptyBoard, {{1000}}));
    battle->getPanelLayer()->pauseBattle();
    frame();
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    for (int tag : {PausePopup::kContinueTag, PausePopup::kSoundTag, PausePopup::kExitTag})
        EXPECT_NE(pauseMenu()->getChildByTag(tag), nullptr) << tag;

    // The back key closes the pause menu and the battle goes on; it does not pause again.
    back();
    frame();
    EXPECT_EQ(pauseMenu(), nullptr);
    EXPECT_FALSE(battle->isPaused());

    battle->getPanelLayer()->pauseBattle();
    frame();
    pressButton(pauseMenu(), PausePopup::kContinueTag);
    EXPECT_EQ(pauseMenu(), nullptr);
    EXPECT_FALSE(battle->isPaused());

    // Read just before leaving, so the check compares against whatever the profile holds at this
    // point and not against fixed numbers.
    const int stage = PlayerInfo::sharedPlayerInfo()->getStageNumber1();
    const int exp = PlayerInfo::sharedPlayerInfo()->getExp();
    battle->getPanelLayer()->pauseBattle();
    frame();
    pressButton(pauseMenu(), PausePopup::kExitTag);
    EXPECT_TRUE(Screens::isScreen(settled(), ScreenId::StageSelect));
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getStageNumber1(), stage);
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getExp(), exp);
}

// The sound toggle names the new state in the player's language, both ways.
TEST_F(BattlePopupsTest, PauseMenuSoundToggleSpeaksThePlayersLanguage) {
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::THAI);
    // Starting from sound on fixes the order of the titles below: the first press must give the
    // "off" text and the second the "on" text again.
    Global::setSoundOn(true);
    start(addStage(kEmptyBoard, {{1000}}));
    battle->getPanelLayer()->pauseBattle();
    frame();
    ASSERT_NE(pauseMenu(), nullptr);
    // Fetches the button on each call, so it reads the title as it stands after a press. A missing
    // button or label gives "(none)", which fails the comparison with readable text instead of
    // crashing.
    auto title = [this] {
        auto* button = dynamic_cast<engine::ControlButton*>(pauseMenu()->getChildByTag(PausePopup::kSoundTag));
        return button && button->getTitleLabel() ? button->getTitleLabel()->getString() : std::string("(none)");
    };
    EXPECT_EQ(title(), StaticData::stringFromKey("sound_on_text"));
    for (const char* key : {"sound_off_text", "sound_on_text"}) {
        pressButton(pauseMenu(), PausePopup::kSoundTag);
        EXPECT_EQ(title(), StaticData::stringFromKey(key));
        // The equality above would also hold if the key had no text and both sides were empty, so
        // the title must be non-empty too.
        EXPECT_FALSE(title().empty());
    }
}

// At no cocoa the revive opens the purchase popup over the defeat, which stays: no turn is handed
// out and the battle does not go on.
TEST_F(BattlePopupsTest, ReviveForCocoaAtOneAndAtNone) {
    struct Case {
        int cocoa;
        int cocoaAfter;
        bool revived;
    };
    // With 1 cocoa the revive spends it, leaving 0, and the battle resumes. With 0 nothing is
    // spent and the defeat stays. Each case starts its own battle.
    for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}}) {
        start(addStage(kEmptyBoard, {{1000}}));
        setCocoa(c.cocoa);
        // Taken before the defeat, as the refused revive must leave this same number of turns.
        const int turns = play()->getAttackTimesRemain();
        battle->popupFail();
        ASSERT_NE(defeat(), nullptr) << c.cocoa;
        defeat()->onRevive(nullptr);
        frame();
        // Compares two booleans: the defeat must be gone exactly when the case revives.
        EXPECT_EQ(defeat() == nullptr, c.revived) << c.cocoa;
        EXPECT_EQ(battle->getOutcome(),
                  c.revived ? GameSceneTTT::Outcome::Fighting : GameSceneTTT::Outcome::Lost)
            << c.cocoa;
        engine::Layer* top = director()->getModalStack().top();
        // The stack may have no top layer, so the pointer is tested before its class name is read.
        // After a revive, no layer or a different one passes.
        EXPECT_EQ(top && std::string(top->getClassName()) == "PurchasePopupLayer", !c.revived) << c.cocoa;
        EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), c.cocoaAfter) << c.cocoa;
        EXPECT_EQ(play()->getAttackTimesRemain(), c.revived ? GameLayer::kReviveTurns : turns) << c.cocoa;
        // Stored at once.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kCocoa, -1), c.cocoaAfter);
    }
}

TEST_F(BattlePopupsTest, AVideoRevivesWithoutCocoaOnce) {
    start(addStage(kEmptyBoard, {{1000}}));
    // With no cocoa left, the revive below can be paid for only by the video.
    setCocoa(0);
    offerRewardedVideo();
    battle->popupFail();
    ASSERT_NE(defeat(), nullptr);
    defeat()->onVideo(nullptr);
    HostCallbacks::unityVideoAward();  // the host's rewarded video reports its reward
    frame();
    EXPECT_EQ(defeat(), nullptr);
    EXPECT_EQ(play()->getAttackTimesRemain(), GameLayer::kReviveTurns);
    // The video's reward is the revive itself: the balance neither rises nor drops below 0.
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 0);

    // The plugin's late report of that same video does not revive the next defeat for nothing.
    battle->popupFail();
    ASSERT_NE(defeat(), nullptr);
    // onVideo was not called on this second defeat, so it has no video of its own to be rewarded
    // for.
    defeat()->onVungleAdReward("cocoa");
    frame();
    EXPECT_NE(defeat(), nullptr);
}

TEST_F(BattlePopupsTest, TheDefeatStandsWholeOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        // useFrame both switches to the shape and returns the text that names it in a failure
        // message.
        SCOPED_TRACE(useFrame(shape));
        start(addStage(kEmptyBoard, {{1000}}));
        battle->popupFail();
        ASSERT_NE(defeat(), nullptr);
        frame();
        expectWholeBetweenTheSides(defeat());
    }
}

TEST_F(BattlePopupsTest, ThePauseMenusBoxStandsWholeOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        start(addStage(kEmptyBoard, {{1000}}));
        battle->getPanelLayer()->pauseBattle();
        ASSERT_NE(pauseMenu(), nullptr);
        frame();
        const engine::Rect box = pauseMenu()->getBox()->getWorldBoundingBox();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), director()->getVisibleSize().width);
        expectWholeBetweenTheSides(pauseMenu());
        // The paused battle is dimmed edge to edge behind a box that says what it is.
        const auto centreOf = [](engine::Node* node) {
            // Taken from the world box so that the point can be tested against the menu's box,
            // which is in world space as well.
            const engine::Rect r = node->getWorldBoundingBox();
            return engine::Vec2(r.midX(), r.midY());
        };
        bool dimmed = false, titled = false;
        for (engine::Node* child : pauseMenu()->getChildren()) {
            if (auto* dim = dynamic_cast<engine::LayerColor*>(child)) {
                const engine::Rect area = dim->getWorldBoundingBox();
                dimmed = area.minX() <= 0 && area.minY() <= 0 && area.maxX() >= director()->getVisibleSize().width &&
                         area.maxY() >= 2048 && dim->getOpacity() >= 100;
            }
            if (auto* label = dynamic_cast<engine::Label*>(child))
                titled = titled || (label->getString() == StaticData::stringFromKey("title_pause") &&
                                    box.containsPoint(centreOf(label)));
        }
        EXPECT_TRUE(dimmed);
        EXPECT_TRUE(titled);
    }
}

TEST_F(BattlePopupsTest, ThreeTapsAwayFromTheButtonsShowTwoHintsThenTheShop) {
    start(addStage(kEmptyBoard, {{1000}}));
    battle->popupFail();
    ASSERT_NE(defeat(), nullptr);
    const engine::Vec2 away(100, 1500);
    tap(away);
    EXPECT_NE(dynamic_cast<TaviroDialogBox*>(defeat()->getChildByTag(ResultFailLayer::kFirstHintTag)), nullptr);
    seconds(0.5);
    tap(away);
    EXPECT_EQ(defeat()->getChildByTag(ResultFailLayer::kFirstHintTag), nullptr);
    EXPECT_NE(dynamic_cast<TaviroDialogBox*>(defeat()->getChildByTag(ResultFailLayer::kSecondHintTag)), nullptr);
    seconds(0.5);
    // Only the second hint stands: the first has folded away instead of lying under it.
    int hints = 0;
    // Counted by type, since a box that had lost its tag but was still a child would slip past the
    // lookup by tag above.
    for (engine::Node* child : defeat()->getChildren()) hints += dynamic_cast<TaviroDialogBox*>(child) != nullptr;
    EXPECT_EQ(hints, 1);
    // Capturing starts before the third tap, so that a message logged during the tap is caught.
    fixtures::LogCapture log;
    tap(away);
    engine::Scene* now = settled();
    // Either outcome passes: the shop scene is running, or the log says that there is no such
    // screen to show.
    EXPECT_TRUE(Screens::isScreen(now, ScreenId::Shop) || log.contains("no Shop screen to show"));
}

}  // namespace

// The player bar on a plain menu scene: gauges and numbers, the live stamina display, the cocoa
// panel and purchases through the bar, the equipped items and their information, the back key.
#include <gtest/gtest.h>

#include "app/BaseUIScene.h"
#include "app/MessagePopupLayer.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "app/Sound.h"
#include "engine/base/Values.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "game/menus/MenuFixture.h"
#include "menus/InfoLayer.h"
#include "menus/PlayerBarLayer.h"
#include "online/ReferralScene.h"

namespace {

// Counts the bar's stamina reports.
class CountingScene : public BaseUIScene {
public:
    ZV_CREATE_FUNC(CountingScene)
    void onStaminaUpdate() override { ++updates; }
    // Tests compare this before and after a frame, since opening the scene may already have raised
    // it.
    int updates = 0;
};

// Each test opens a bar through show() and reads it back through the bar's getters; scene_ gives
// access to the scene around it.
class PlayerBarLayerTest : public menutest::MenuSceneTest {
protected:
    // Runs the scene directly, without Screens, and steps one frame so that the bar is live on
    // return. Profile values must be stored before the call. A second call in the same test
    // replaces the running scene and scene_, so bars from earlier calls must no longer be used.
    PlayerBarLayer* show(int param = BaseUIScene::kParamPlain) {
        auto* scene = new CountingScene();
        engine::createWithInit(scene, scene->initWithParam(param));
        scene_ = scene;
        director()->runWithScene(scene);
        frame();
        return scene->getPlayerBar();
    }
    static float fillWidth(engine::Scale9Sprite* fill) { return fill->getContentSize().width; }
    // A plain pointer that holds no reference; it is meant for use while that scene is running.
    CountingScene* scene_ = nullptr;
};

TEST_F(PlayerBarLayerTest, LaysOutFiveButtonsAcrossTheScreenAndThePanelsAboveThem) {
    PlayerBarLayer* bar = show();
    ASSERT_NE(bar, nullptr);
    // Right end of the previous button. Each button must start at or beyond it, less 0.01 for
    // rounding, which rules out overlaps and a wrong order in one check.
    float right = 0;
    for (int tag = 0; tag < 5; ++tag) {
        auto* button = dynamic_cast<engine::ControlButton*>(bar->getChildByTag(tag));
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_FLOAT_EQ(button->getContentSize().height, PlayerBarLayer::kButtonHeight);
        EXPECT_GT(button->getPositionX(), right - 0.01f) << tag;
        right = button->getPositionX() + button->getContentSize().width;
    }
    EXPECT_LE(right, visibleWidth());
    // With the check above, the last button must end within the final 20 units of the screen, so
    // the row really spans it.
    EXPECT_GT(right, visibleWidth() - 20);
    // The item panel stands right-aligned above the buttons, the player panel fills the rest.
    const engine::Rect items = bar->getItemPanel()->getBoundingBox();
    const engine::Rect player = bar->getPlayerPanel()->getBoundingBox();
    EXPECT_FLOAT_EQ(items.maxX(), visibleWidth());
    EXPECT_FLOAT_EQ(player.maxX(), items.minX());
    EXPECT_FLOAT_EQ(player.minY(), items.minY());
    EXPECT_GT(player.minY(), 0);
    EXPECT_FLOAT_EQ(player.size.height, PlayerBarLayer::kPanelHeight);
    EXPECT_EQ(Sound::stage, Sound::STAGE_MENU);
}

// One stored state and what the bar must show for it. The fractions are shares of the gauge's room
// beyond the stub, not of its whole width.
struct GaugeCase {
    const char* what;
    int level, exp, stamina;
    const char* expText;
    float expFraction;
    const char* staminaText;
    float staminaFraction;
};

TEST_F(PlayerBarLayerTest, GaugesShowPercentAndStaminaWithTheirFills) {
    // The map is ordered by level, so its last key is the top level.
    const int top = GameData::playerLevelDataMap1.rbegin()->first;
    // Level 1 needs 30 experience and holds 10 stamina; the top level needs nothing more.
    const GaugeCase cases[] = {
        {"nothing yet", 1, 1, 0, "3%", 1.0f / 30, "0", 0},
        {"half way", 1, 15, 5, "50%", 0.5f, "5", 0.5f},
        {"top level, stamina above the maximum", top, 0, 1000, "100%", 1, "1000", 1},
    };
    // In the first case 1 of 30 experience is 3.33 percent, shown as "3%", while the fill keeps
    // the exact 1/30. In the last, stamina 1000 is printed in full but its fill stops at 1.
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.what);
        store(SettingsKeys::kLevel, c.level);
        store(SettingsKeys::kExp, c.exp);
        // Drops the loaded profile so that the next player() call reads this case's level and
        // experience, not those of the case before.
        PlayerInfo::purgeSharedPlayerInfo();
        player()->setStamina(c.stamina);
        PlayerBarLayer* bar = show();
        EXPECT_EQ(bar->getExpLabel()->getString(), c.expText);
        EXPECT_EQ(bar->getStaminaLabel()->getString(), c.staminaText);
        // A fill is the stub plus its fraction of this room: fraction 0 leaves the stub alone and
        // fraction 1 covers the whole gauge. The stamina fill is measured against the same room,
        // so both gauges must be equally wide.
        const float room = bar->getExpGauge()->getContentSize().width - PlayerBarLayer::kGaugeStub;
        EXPECT_NEAR(fillWidth(bar->getExpFill()), room * c.expFraction + PlayerBarLayer::kGaugeStub, 0.01);
        EXPECT_NEAR(fillWidth(bar->getStaminaFill()), room * c.staminaFraction + PlayerBarLayer::kGaugeStub, 0.01);
        EXPECT_EQ(bar->getExpFill()->getPosition(), bar->getExpGauge()->getPosition());
    }
}

TEST_F(PlayerBarLayerTest, EmptyAndOverfullFillsKeepTheStubAndTheGauge) {
    PlayerBarLayer* bar = show();
    const float gauge = bar->getExpGauge()->getContentSize().width;
    bar->setExpBarFill(0);
    // A fraction of 3.5 must be held at 1, or the fill would run far past its gauge.
    bar->setStaminaBarFill(3.5f);
    EXPECT_FLOAT_EQ(fillWidth(bar->getExpFill()), PlayerBarLayer::kGaugeStub);
    EXPECT_FLOAT_EQ(fillWidth(bar->getStaminaFill()), gauge);
}

TEST_F(PlayerBarLayerTest, StaminaChangesReachTheBarAndTheSceneOnTheNextFrame) {
    player()->setStamina(3);
    PlayerBarLayer* bar = show();
    // Taken after show() has run its frame, so a report made while opening doesn't count.
    const int before = scene_->updates;
    frame();
    EXPECT_EQ(scene_->updates, before);  // nothing changed, nothing reported

    // 3 + 4 = 7 stays below the 10 that level 1 holds, so the whole amount is accepted.
    ASSERT_TRUE(player()->addStamina(4));
    frame();
    EXPECT_EQ(bar->getStaminaLabel()->getString(), "7");
    // Exactly one report for one change; a report on each frame would fail the check above as
    // well.
    EXPECT_EQ(scene_->updates, before + 1);
}

TEST_F(PlayerBarLayerTest, CocoaPanelSlidesUpInTheShopAndFollowsTheBalance) {
    store(SettingsKeys::kCocoa, 12);
    PlayerBarLayer* bar = show(BaseUIScene::kParamCocoaBar);
    EXPECT_EQ(bar->getDisplayMode(), PlayerBarLayer::kModeCocoaBar);
    engine::Scale9Sprite* panel = bar->getCocoaPanel();
    ASSERT_NE(panel, nullptr);
    // Half a second is 30 frames of the virtual clock, time for the slide to finish before the
    // position is read.
    run(0.5);
    EXPECT_FLOAT_EQ(panel->getBoundingBox().minY(), bar->getPlayerPanel()->getBoundingBox().maxY());
    auto cocoaText = [&] {
        return static_cast<engine::Label*>(panel->getChildByTag(PlayerBarLayer::kCocoaLabelTag))->getString();
    };
    EXPECT_EQ(cocoaText(), "X 12");

    EXPECT_TRUE(bar->addCocoa(-2));
    EXPECT_EQ(cocoaText(), "X 10");
    // 10 - 11 would be -1, so the purchase is refused whole: the balance and the label both stay
    // at 10.
    EXPECT_FALSE(bar->addCocoa(-11));  // never below zero
    EXPECT_EQ(player()->getCocoa(), 10);
    EXPECT_EQ(cocoaText(), "X 10");

    // This credit goes to the player and not through the bar, so the label is refreshed by the
    // notification, which carries the new total, 10 + 5.
    ASSERT_TRUE(player()->addCocoa(5));
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(15));
    EXPECT_EQ(cocoaText(), "X 15");

    bar->dismissCocoaBar();
    run(0.5);
    // The dismissed panel's top edge has sunk below the top of the player panel, on which it stood
    // before.
    EXPECT_LT(panel->getBoundingBox().maxY(), bar->getPlayerPanel()->getBoundingBox().maxY());
}

TEST_F(PlayerBarLayerTest, TheCocoaPanelsIconAndBalanceStayOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        // The frame is changed before show(), because the bar is laid out for the screen it opens
        // on.
        SCOPED_TRACE(useFrame(shape));
        engine::Scale9Sprite* panel = show(BaseUIScene::kParamCocoaBar)->getCocoaPanel();
        ASSERT_NE(panel, nullptr);
        for (engine::Node* piece : panel->getChildren())
            EXPECT_GE(piece->getWorldBoundingBox().minX(), 0) << piece->getClassName();
    }
}

// A tall phone's gauges are long enough to read, not stubs: the items give up width first, and
// the gauges, their labels and the item panel stay apart and on the screen.
TEST_F(PlayerBarLayerTest, GaugesStayReadableOnEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        PlayerBarLayer* bar = show();
        ASSERT_NE(bar, nullptr);
        const engine::Rect items = bar->getItemPanel()->getBoundingBox();
        EXPECT_FLOAT_EQ(items.maxX(), visibleWidth());
        EXPECT_FLOAT_EQ(bar->getPlayerPanel()->getBoundingBox().maxX(), items.minX());
        for (engine::Scale9Sprite* gauge : {bar->getExpGauge(), bar->getStaminaGauge()}) {
            // One unit of tolerance below the shortest permitted gauge.
            EXPECT_GE(gauge->getContentSize().width, PlayerBarLayer::kShortestGauge - 1);
            EXPECT_LE(gauge->getBoundingBox().maxX(), items.minX());
        }
    }
}

TEST_F(PlayerBarLayerTest, PlainBarHasNoCocoaPanel) {
    PlayerBarLayer* bar = show();
    // Waits as long as the shop's panel takes to slide in, so a panel arriving late would be
    // noticed too.
    run(0.5);
    EXPECT_EQ(bar->getCocoaPanel(), nullptr);
}

TEST_F(PlayerBarLayerTest, EquippedItemOpensItsInformationWhichTheBackKeyClosesAlone) {
    storeText(SettingsKeys::kItems, "1,2,3");
    // Both lists are stored before show(), and the equipped items are among the owned ones.
    storeText(SettingsKeys::kEquipedItems, "3,1");
    PlayerBarLayer* bar = show();
    auto* menu = findA<engine::Menu>(bar->getItemPanel());
    ASSERT_NE(menu, nullptr);
    // Slot 1 on the left, slot 0 on the right.
    engine::Node* left = menu->getChildByTag(1);
    engine::Node* right = menu->getChildByTag(0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_LT(left->getPositionX(), right->getPositionX());

    tap(right);
    auto* info = dynamic_cast<InfoLayer*>(scene_->getChildByTag(InfoLayer::kSceneTag));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLocalZOrder(), InfoLayer::kSceneZ);
    EXPECT_FLOAT_EQ(info->getPositionY(), -InfoLayer::kDrop);
    // While the information is open this flag keeps the back key from leaving the scene; closing
    // the information must clear it again.
    EXPECT_TRUE(GameData::bExitBlock);

    // The back key closes the information and does not leave the scene.
    director()->getKeypadDispatcher().dispatchBack();
    frame();
    EXPECT_EQ(scene_->getChildByTag(InfoLayer::kSceneTag), nullptr);
    EXPECT_FALSE(GameData::bExitBlock);
    EXPECT_FALSE(Screens::isRunning(ScreenId::Ending));
    // Compares the scene object itself, so a rebuilt scene of the same kind would fail.
    EXPECT_EQ(director()->getRunningScene(), scene_);
}

TEST_F(PlayerBarLayerTest, BackKeyClosesAPopupWithoutLeavingTheScene) {
    show();
    // The tag 77 only serves to find the popup again; after the back key the lookup must come back
    // empty.
    scene_->addChild(MessagePopupLayer::create("hello", "OK"), 1000, 77);
    frame();
    back();
    EXPECT_EQ(scene_->getChildByTag(77), nullptr);
    EXPECT_FALSE(Screens::isRunning(ScreenId::Ending));
    EXPECT_EQ(director()->getRunningScene(), scene_);
}

TEST_F(PlayerBarLayerTest, BackKeyLeavesForTheExitConfirmationUnlessBlocked) {
    show();
    // Set by hand, with no overlay open, to show that the flag alone stops the back key.
    GameData::bExitBlock = true;
    director()->getKeypadDispatcher().dispatchBack();
    frame();
    EXPECT_FALSE(Screens::isRunning(ScreenId::Ending));

    GameData::bExitBlock = false;  // the overlay closed a frame ago
    frame();
    director()->getKeypadDispatcher().dispatchBack();
    frame();
    EXPECT_TRUE(Screens::isRunning(ScreenId::Ending));
}

// A button, the screen it must open and the host call for the ad expected first; a null adCall
// means that neither kind of ad may be called.
struct NavigationCase {
    int button;
    ScreenId target;
    const char* adCall;  // none: no ad before leaving
};

TEST_F(PlayerBarLayerTest, ButtonsFlipToTheirScreensAfterTheirAds) {
    const NavigationCase cases[] = {
        {PlayerBarLayer::kMissionsButton, ScreenId::StageSelect, nullptr},
        {PlayerBarLayer::kEquipmentButton, ScreenId::Inventory, "showCBAds"},
        {PlayerBarLayer::kStatusButton, ScreenId::PlayerStatus, "showFullScreenAds"},
        {PlayerBarLayer::kInfoButton, ScreenId::Settings, "showFullScreenAds"},
    };
    storeBool(SettingsKeys::kIsNewUser, false);
    // The stored time equals the virtual clock, so today's bonus counts as taken.
    store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(menutest::kNoon));  // no bonus popup over the hub
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(Screens::name(c.target));
        PlayerBarLayer* bar = show();
        // Cleared after show(), so calls made while the bar's scene opened aren't counted as the
        // button's.
        host_->clear();
        GameData::bExitBlock = true;  // pressing a button clears a stale block
        tap(bar->getChildByTag(c.button));
        EXPECT_FALSE(GameData::bExitBlock);
        // The tap steps only two frames, so the half-second flip is still the running scene here.
        auto* flip = dynamic_cast<engine::TransitionFlipX*>(director()->getRunningScene());
        ASSERT_NE(flip, nullptr);
        EXPECT_FLOAT_EQ(flip->getDuration(), 0.5f);
        EXPECT_TRUE(Screens::isRunning(c.target));
        // The sum over both kinds catches a second ad of the wrong kind; the check below then
        // tells which kind was called.
        EXPECT_EQ(hostCalls("showCBAds") + hostCalls("showFullScreenAds"), c.adCall ? 1 : 0);
        if (c.adCall) {
            EXPECT_EQ(hostCalls(c.adCall), 1);
        }
        // Lets the flip end before the next case puts its own scene up.
        run(1);
    }
}

TEST_F(PlayerBarLayerTest, TheButtonOfTheScreenShownStaysExceptInfoOnTheSettingsMenu) {
    storeBool(SettingsKeys::kIsNewUser, false);
    ASSERT_TRUE(Screens::show(ScreenId::Inventory));
    frame();
    // scene() looks through a transition to the scene coming in, so this is the inventory even if
    // it is still arriving.
    engine::Scene* inventory = scene();
    host_->clear();
    tap(BaseUIScene::runningPlayerBar()->getChildByTag(PlayerBarLayer::kEquipmentButton));
    run(1);
    // The same object after a full second means that the button neither left the screen nor opened
    // it anew.
    EXPECT_EQ(director()->getRunningScene(), inventory);
    EXPECT_EQ(hostCalls("showCBAds"), 0);

    ASSERT_TRUE(Screens::show(ScreenId::Settings));
    frame();
    auto* settings = dynamic_cast<ReferralScene*>(scene());
    ASSERT_NE(settings, nullptr);
    // Leaves the main menu first; otherwise the mode check at the end would hold even if the
    // button did nothing.
    settings->show(ReferralScene::kReferralPanel);
    run(1);
    tap(settings->getPlayerBar()->getChildByTag(PlayerBarLayer::kInfoButton));
    run(1);
    // The info button goes back to the main menu within the same scene, without a transition to a
    // new one.
    EXPECT_EQ(director()->getRunningScene(), settings);
    EXPECT_EQ(settings->getMode(), ReferralScene::kMainMenu);
}

}  // namespace

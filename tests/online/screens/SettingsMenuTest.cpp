// The settings menu on the generated resources, with its redeem codes answered by the local
// services emulator: the main menu's rows, the language choice, the referral panel's id and
// ticks, the redeem form (empty box, used and failed codes, cocoa and item rewards given once
// and stored before they show, a double tap sending one request) and the offline log-in notice.
#include <gtest/gtest.h>

#include <string>

#include "GameDatas.h"
#include "ServicesEmulator.h"
#include "app/HostSetup.h"
#include "app/MessagePopupLayer.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/storage/BuildSettings.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "game/menus/MenuFixture.h"
#include "online/FadeLayer.h"
#include "online/RedeemCodeHelper.h"
#include "online/ReferralScene.h"
#include "online/Services.h"
#include "platform/iap/Store.h"
#include "profile/PlayerItem.h"
#include "platform/iap/StoreEvents.h"
#include "shop/EventHandler.h"

namespace {

using onlinetest::pumpUntil;
using onlinetest::ServicesEmulator;

// Starts each test on a running settings scene whose services are the local emulator and whose
// host reports a fixed device. The helpers look nodes up by tag through scene_ at every call
// instead of keeping pointers, so a test that presents another settings scene has to update scene_
// before it uses them again.
class SettingsMenuTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        menutest::MenuSceneTest::SetUp();
        ServicesEmulator::get().useForGame();
        // COCOA7 is worth 7 cocoa and SWORD is worth item 12; the tests below rely on these
        // amounts. Any other code, such as NOPE, is unknown to the emulator.
        ServicesEmulator::get().configure(R"({"redeem": {"COCOA7": "give:cocoa_7", "SWORD": "give:item_12"}})");
        Ovantis::HostInfo host;
        host.bundleId = [] { return std::string("com.quorvel.morvax"); };
        host.udid = [] { return std::string("device-0001"); };
        host.bundleString = [](const std::string& key) { return key == "RedeemCodeVersion" ? "3" : ""; };
        Ovantis::ServiceHost::setProvider(host);
        ASSERT_TRUE(HostSetup::startPurchaseFramework(&storeEvents_));
        // The flag has to be set before the scene is built, because the layout of the rows depends
        // on it.
        GameData::bRedeemCode = true;
        // Building and presenting are separate steps here so that the typed pointer can be kept
        // and checked before the scene runs.
        scene_ = static_cast<ReferralScene*>(Screens::build(ScreenId::Settings));
        ASSERT_NE(scene_, nullptr);
        Screens::present(scene_);
        frame();
    }
    void TearDown() override {
        // The dispatcher is a singleton, while storeEvents_ is a member that dies with the
        // fixture. Left registered, the handler would be a dangling pointer for the next store
        // event.
        platform::iap::StoreEventDispatcher::getInstance()->removeEventHandler(&storeEvents_);
        ServicesEmulator::get().clearFaults();
        menutest::MenuSceneTest::TearDown();
    }
    engine::Node* content() const { return scene_->getContent(); }
    engine::ControlButton* menuButton(int mode) const {
        return dynamic_cast<engine::ControlButton*>(content()->getChildByTag(mode));
    }
    engine::EditBox* redeemBox() const {
        return dynamic_cast<engine::EditBox*>(content()->getChildByTag(ReferralScene::kEditBoxTag));
    }
    engine::ControlButton* submitButton() const {
        return dynamic_cast<engine::ControlButton*>(content()->getChildByTag(ReferralScene::kSubmitTag));
    }
    void openRedeemForm() {
        tap(menuButton(ReferralScene::kRedeem));
        // The form gets a second to come in before its box is looked up and its button is touched.
        run(1.0);
        ASSERT_NE(redeemBox(), nullptr);
    }
    // Types `code` and presses submit; waits for the answer when one is expected.
    void submit(const std::string& code, bool waitForAnswer = true) {
        redeemBox()->setText(code);
        if (!waitForAnswer) {
            tap(submitButton());
            return;
        }
        // The button goes off as it is pressed, before a frame could bring the answer in, and
        // stays off until the answer is handled: a refusal turns it on again, a reward starts its
        // animation.
        const engine::Rect box = submitButton()->getWorldBoundingBox();
        const engine::Vec2 middle(box.midX(), box.midY());
        // Press and release are sent by hand, with a single frame between them, so that the check
        // for the disabled button comes right after the release. Both carry touch id 1, which ties
        // them together.
        director()->getTouchDispatcher().touchBegan(1, middle);
        frame();
        director()->getTouchDispatcher().touchEnded(1, middle);
        EXPECT_FALSE(submitButton()->isEnabled());
        // Either outcome ends the wait. Without the second condition a rewarded code would wait
        // until the time runs out, since its button stays off.
        ASSERT_TRUE(pumpUntil(
            [&] { return submitButton()->isEnabled() || content()->getChildByTag(ReferralScene::kRewardTag); }));
        frame();
    }
    // Counts what arrived at the emulator, so a request that the client held back does not show up
    // here.
    size_t redeemRequests() const { return ServicesEmulator::get().requestsTo("/qvgames/apis/redeem.php").size(); }
    // Gives an empty text when there is no notice or no label in it, so a missing notice fails the
    // comparison with the expected words instead of crashing the test.
    std::string noticeText() const {
        engine::Node* notice = content()->getChildByTag(ReferralScene::kRedeemResultTag);
        auto* label = notice ? findA<engine::Label>(notice) : nullptr;
        return label ? label->getString() : "";
    }
    // Reads the store directly and not the player object, which lets a test tell a saved reward
    // from one that is held in memory alone.
    int storedCocoa() const { return engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kCocoa, 0); }

    EventHandler storeEvents_;
    ReferralScene* scene_ = nullptr;
};

TEST_F(SettingsMenuTest, MainMenuRowsWithAndWithoutTheRedeemEntry) {
    const float top = director()->getVisibleSize().height;
    // The modes stand in the order of the rows from top to bottom; a button's tag is the mode it
    // belongs to.
    const int modes[] = {ReferralScene::kSound,    ReferralScene::kMoreGames, ReferralScene::kLike,
                         ReferralScene::kLanguage, ReferralScene::kRedeem,    ReferralScene::kLogin};
    for (int row = 0; row < 6; ++row) {
        engine::ControlButton* button = menuButton(modes[row]);
        ASSERT_NE(button, nullptr) << row;
        // Rows lie 230 apart: the first at top - 180, the sixth at top - 180 - 1150 = top - 1330.
        EXPECT_FLOAT_EQ(button->getPositionY(), top - 180 - 230 * row) << row;
        EXPECT_TRUE(button->isVisible()) << row;
    }
    GameData::bRedeemCode = false;
    // A new scene is needed for the changed flag to take effect. scene_ still means the old one,
    // so the checks below go through running().
    Screens::show(ScreenId::Settings);
    frame();
    auto* without = static_cast<ReferralScene*>(running());
    // The redeem button is hidden but still a child of the content, and the five rows left start
    // 100 lower, at top - 280 instead of top - 180.
    EXPECT_FALSE(without->getContent()->getChildByTag(ReferralScene::kRedeem)->isVisible());
    EXPECT_FLOAT_EQ(without->getContent()->getChildByTag(ReferralScene::kSound)->getPositionY(), top - 280);
}

// The menu is laid out for a 9 : 16 phone: on a tall one the box and its buttons are fitted, not cut.
TEST_F(SettingsMenuTest, TheMenuStandsWholeOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        // The scene is built anew after each change of frame, so that its layout is made for the
        // shape under test.
        auto* settings = static_cast<ReferralScene*>(Screens::build(ScreenId::Settings));
        ASSERT_NE(settings, nullptr);
        Screens::present(settings);
        frame();
        const float width = director()->getVisibleSize().width;
        for (engine::Node* piece : settings->getContent()->getChildren()) {
            const engine::Rect box = piece->getWorldBoundingBox();
            EXPECT_GE(box.minX(), 0) << piece->getClassName() << " tag " << piece->getTag();
            EXPECT_LE(box.maxX(), width) << piece->getClassName() << " tag " << piece->getTag();
        }
    }
}

TEST_F(SettingsMenuTest, SoundRowTogglesAndMoreGamesOpensEachTime) {
    // The sound may be on or off at the start, so the test compares with the value it found.
    const bool before = Global::isSoundOn();
    tap(menuButton(ReferralScene::kSound));
    EXPECT_NE(Global::isSoundOn(), before);
    EXPECT_EQ(scene_->getMode(), ReferralScene::kMainMenu);
    tap(menuButton(ReferralScene::kMoreGames));
    // The second tap shows that opening the page leaves the button usable and the menu in its
    // mode.
    tap(menuButton(ReferralScene::kMoreGames));
    EXPECT_EQ(hostCalls("openURL"), 2);  // the developer's store page, twice
    EXPECT_EQ(scene_->getMode(), ReferralScene::kMainMenu);
}

TEST_F(SettingsMenuTest, TheCurrentLanguageCannotBeChosenAndAnotherGoesToTheHub) {
    // The language must be in the store before the tap, since the tap opens the list that disables
    // the current one.
    store(SettingsKeys::kCurrentLang, StaticData::THAI);
    tap(menuButton(ReferralScene::kLanguage));
    run(1.0);
    auto* menu = findA<engine::Menu>(content());
    ASSERT_NE(menu, nullptr);
    // The item tags are the language constants themselves, which is why THAI can be compared with
    // a tag and MALAY used to find its item.
    for (int tag : {1, 2, 3, 4, 5}) {
        auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_EQ(item->isEnabled(), tag != StaticData::THAI) << tag;
    }
    tap(menu->getChildByTag(StaticData::MALAY));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kCurrentLang, 0), StaticData::MALAY);
    EXPECT_EQ(hostCalls("setPushLanguage"), 1);
    EXPECT_TRUE(Screens::isRunning(ScreenId::StageSelect));
}

TEST_F(SettingsMenuTest, TheBackKeyFromASubScreenReturnsToTheMainMenu) {
    // The referral panel is not among the six rows of the main menu, so the test opens it by its
    // mode.
    scene_->show(ReferralScene::kReferralPanel);
    run(1.0);
    back();
    EXPECT_EQ(scene_->getMode(), ReferralScene::kMainMenu);
}

TEST_F(SettingsMenuTest, ReferralIdsShowInThreeDottedGroupsAndTicksFollowTheTiers) {
    // Nine digits split into three groups. With eight digits or none, just the "ID: " prefix is
    // left.
    EXPECT_EQ(ReferralScene::referralIdText("123456789"), "ID: 123.456.789");
    EXPECT_EQ(ReferralScene::referralIdText("12345678"), "ID: ");
    EXPECT_EQ(ReferralScene::referralIdText(""), "ID: ");
    player()->setReferralid("987654321");
    // The player's values are set before the panel is shown, as it is built from them. Mind the
    // two numberings: the cocoa flags count 1, 2, while the tick tags carry 1, 3 and 5. Three
    // referrals with both flags set show ticks 1 and 3 but not 5.
    player()->setReferral(3);
    player()->setReferralCocoa(1, true);
    player()->setReferralCocoa(2, true);
    scene_->show(ReferralScene::kReferralPanel);
    run(1.0);
    bool shown = false;
    // The callback answers false even on a match, so the finding comes out through `shown` and not
    // through the result of find.
    find(content(), [&](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        if (label && label->getString() == "ID: 987.654.321") shown = true;
        return false;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(content()->getChildByTag(ReferralScene::kTickTagBase + 1)->isVisible());
    EXPECT_TRUE(content()->getChildByTag(ReferralScene::kTickTagBase + 3)->isVisible());
    EXPECT_FALSE(content()->getChildByTag(ReferralScene::kTickTagBase + 5)->isVisible());
}

TEST_F(SettingsMenuTest, AnEmptyRedeemBoxBlinksAndSendsNothing) {
    openRedeemForm();
    // Passing false skips the check that the button goes off, because an empty box leaves it
    // enabled.
    submit("", false);
    run(0.2);
    EXPECT_EQ(redeemRequests(), 0u);
    EXPECT_TRUE(submitButton()->isEnabled());
    run(0.5);
    // The blink must be over by now, 0.7 s after the tap, and must end with the box visible:
    // stopped in a hidden phase, it would leave no box to type in.
    EXPECT_TRUE(redeemBox()->isVisible());
}

TEST_F(SettingsMenuTest, RefusedCodesSayWhyAndTheButtonComesBack) {
    openRedeemForm();
    submit("NOPE");
    EXPECT_EQ(noticeText(), StaticData::stringFromKey("redeem_fail"));
    EXPECT_TRUE(submitButton()->isEnabled());
    // The reason reads in full white inside its box, not dimmed by the box's half-transparent black.
    engine::Node* notice = content()->getChildByTag(ReferralScene::kRedeemResultTag);
    ASSERT_NE(notice, nullptr);
    auto* reason = findA<engine::Label>(notice);
    ASSERT_NE(reason, nullptr);
    // The displayed opacity includes what a parent passes down, so 255 proves that the box's own
    // transparency does not reach the text.
    EXPECT_EQ(reason->getDisplayedOpacity(), 255);
    const engine::Rect box = notice->getWorldBoundingBox(), text = reason->getWorldBoundingBox();
    EXPECT_GE(text.minY(), box.minY());
    EXPECT_LE(text.maxY(), box.maxY());

    // A valid code is sent on purpose: the emulator would reward it, so the failure can come from
    // the fault alone.
    ServicesEmulator::get().setFault("/qvgames/apis/redeem.php", "refuse");
    submit("COCOA7");
    ServicesEmulator::get().clearFaults();
    EXPECT_EQ(noticeText(), StaticData::stringFromKey("redeem_fail"));  // no answer: code 6
    EXPECT_TRUE(submitButton()->isEnabled());
    run(2.6);
    EXPECT_EQ(content()->getChildByTag(ReferralScene::kRedeemResultTag), nullptr);  // gone after 2.5 s
}

TEST_F(SettingsMenuTest, ACocoaCodeRewardsOnceStoredBeforeItShowsThenReadsUsed) {
    const int before = player()->getCocoa();
    openRedeemForm();
    submit("COCOA7");
    ASSERT_NE(content()->getChildByTag(ReferralScene::kRewardTag), nullptr);
    // Player and store are both checked while the reward node is still there: closing the game
    // during the animation must not lose the cocoa.
    EXPECT_EQ(player()->getCocoa(), before + 7);
    EXPECT_EQ(storedCocoa(), before + 7);  // in the store while the animation plays
    EXPECT_EQ(redeemBox()->getText(), "");

    run(4.2);  // the animation ends and the menu goes on to the shop
    EXPECT_TRUE(Screens::isRunning(ScreenId::Shop));
    // The shop has replaced the first settings scene, so scene_ must point at a new one before the
    // helpers are used again.
    scene_ = static_cast<ReferralScene*>(Screens::build(ScreenId::Settings));
    ASSERT_NE(scene_, nullptr);
    Screens::present(scene_);
    run(1.0);
    openRedeemForm();
    // The host still reports the same device, so the emulator knows the code as used: the balance
    // stays at before + 7 and does not reach before + 14.
    submit("COCOA7");
    EXPECT_EQ(noticeText(), StaticData::stringFromKey("redeem_used"));
    EXPECT_EQ(player()->getCocoa(), before + 7);
}

TEST_F(SettingsMenuTest, AnItemCodeAddsTheItemOnce) {
    // Counts the entries instead of looking for one, so an item given twice would show as 2.
    auto owned = [] {
        int n = 0;
        for (engine::Ref* item : player()->getItems()->items())
            if (static_cast<PlayerItem*>(item)->getItemId() == 12) ++n;
        return n;
    };
    ASSERT_EQ(owned(), 0);
    openRedeemForm();
    submit("SWORD");
    EXPECT_EQ(owned(), 1);
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kItems).find("12"), std::string::npos);
}

TEST_F(SettingsMenuTest, ADoubleTapOnSubmitSendsOneRequest) {
    openRedeemForm();
    // submit() is not used here because it waits for the answer, and the second press would then
    // come too late to be a double tap.
    redeemBox()->setText("NOPE");
    tap(submitButton());
    tap(submitButton());
    // NOPE is refused, which turns the button on again and gives the wait its end; a rewarded code
    // would leave it off.
    ASSERT_TRUE(pumpUntil([&] { return submitButton()->isEnabled(); }));
    EXPECT_EQ(redeemRequests(), 1u);
}

TEST_F(SettingsMenuTest, LoggingInOfflineSaysSo) {
    tap(menuButton(ReferralScene::kLogin));  // the recording host answers "not connected"
    EXPECT_NE(findA<MessagePopupLayer>(scene_), nullptr);
    // While the notice is up the scene is in no mode, not back in the main menu, and the log-in
    // call has not reached the host.
    EXPECT_EQ(scene_->getMode(), ReferralScene::kNoMode);
    EXPECT_EQ(hostCalls("quorv_login"), 0);
}

}  // namespace

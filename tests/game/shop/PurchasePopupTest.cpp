// The purchase choice: one button per pack the framework sells, a pack bought on the scripted
// market adding exactly its amount once, a second press while the market answers buying
// nothing more, and the two screens that open it when cocoa runs short.
#include <gtest/gtest.h>

#include <memory>

#include "app/HostSetup.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "game/menus/MenuFixture.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "shop/EventHandler.h"
#include "shop/PurchasePopupLayer.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "battle/GameSceneTTT.h"
#include "menus/MissionTableLayer.h"
#include "menus/StageSelectScene.h"

namespace {

using platform::iap::ScriptedMarket;

// Drives the cocoa purchase popup against a market that the test controls. SetUp runs an empty
// scene for the popups to hang on and hands the scripted market to the store; startStore then
// brings up the purchase framework, and a popup created without it has no packs to list. Presses
// go straight to onIapButtonPress, and the outcome is read back from the player's cocoa, the saved
// settings and the market's record of purchases. The balance observer counts how often a redraw is
// asked for.
class PurchasePopupTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        menutest::MenuSceneTest::SetUp();
        director()->runWithScene(engine::Scene::create());
        market_ = std::make_shared<ScriptedMarket>();
        platform::iap::Store::getInstance()->setMarket(market_);
        engine::NotificationCenter::getInstance()->addObserver(this, "onCurrencyBalanceChanged",
                                                               [this](engine::Ref*) { ++redraws_; });
    }
    void TearDown() override {
        // The observer's lambda captures this fixture while the notification center is a
        // singleton, so it has to go before the fixture does; a later balance change would
        // otherwise write to a dead redraws_.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        menutest::MenuSceneTest::TearDown();
    }
    void startStore() {
        // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
        // and stops at its own check of the button count.
        ASSERT_TRUE(HostSetup::startPurchaseFramework(&handler_));
        platform::iap::Store::getInstance()->refreshMarketItemsDetails();
    }
    static std::vector<std::string> labelsOf(engine::Node* button) {
        std::vector<std::string> texts;
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }

    EventHandler handler_;
    std::shared_ptr<ScriptedMarket> market_;
    int redraws_ = 0;
};

TEST_F(PurchasePopupTest, AFrameworkThatKnowsNoPacksLeavesOnlyTheCloseButton) {
    PurchasePopupLayer* popup = PurchasePopupLayer::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getPackButtons().empty());
    EXPECT_NE(popup->getChildByTag(PurchasePopupLayer::kCloseMenuTag), nullptr);
}

TEST_F(PurchasePopupTest, EveryPackHasItsButtonAndAPressAddsExactlyItsAmount) {
    startStore();
    player()->addCocoa(3);
    PurchasePopupLayer* popup = PurchasePopupLayer::create();
    running()->addChild(popup);
    ASSERT_EQ(popup->getPackButtons().size(), 4u);
    const char* prices[] = {"US$0.99", "US$1.99", "US$3.99", "US$7.99"};
    const char* amounts[] = {"X10", "X25", "X55", "X130"};
    // Higher than a real button position, so the first comparison passes; from then on each button
    // must lie below the one before.
    float above = 1e9f;
    for (int i = 0; i < 4; ++i) {
        engine::ControlButton* button = popup->getPackButtons()[i];
        EXPECT_EQ(button->getTag(), 152 + i);
        EXPECT_LT(button->getPositionY(), above) << "stacked from the top";
        above = button->getPositionY();
        const auto texts = labelsOf(button);
        // Whole strings are compared, so "X10" can't be satisfied by a label such as "X130".
        EXPECT_NE(std::find(texts.begin(), texts.end(), prices[i]), texts.end()) << i;
        EXPECT_NE(std::find(texts.begin(), texts.end(), amounts[i]), texts.end()) << i;
    }

    // Index 2 is the third pack, X55: the 3 cocoa given at the start plus 55 make 58.
    popup->onIapButtonPress(popup->getPackButtons()[2], engine::Control::TOUCH_DOWN);
    frame();
    EXPECT_EQ(player()->getCocoa(), 58);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("cocoa"), 58) << "saved";
    // The counter is not reset after the opening addCocoa(3), so one notification is expected for
    // the whole test up to here.
    EXPECT_EQ(redraws_, 1);
    ASSERT_EQ(market_->purchases().size(), 1u);
    EXPECT_EQ(market_->purchases()[0], "com.quorvel.morvax.cocoapack3");
}

TEST_F(PurchasePopupTest, ASecondPressWhileTheMarketAnswersBuysNothingMore) {
    startStore();
    // Holds the market's answer back until finishPending, which leaves the first purchase open
    // while the second press arrives.
    market_->setDeferred(true);
    PurchasePopupLayer* popup = PurchasePopupLayer::create();
    running()->addChild(popup);
    popup->onIapButtonPress(popup->getPackButtons()[0], engine::Control::TOUCH_DOWN);
    popup->onIapButtonPress(popup->getPackButtons()[0], engine::Control::TOUCH_DOWN);
    market_->finishPending();
    frame();
    // One X10 pack on an empty balance; had the second press counted, this would be 20.
    EXPECT_EQ(player()->getCocoa(), 10);
    EXPECT_EQ(market_->purchases().size(), 1u);
}

TEST_F(PurchasePopupTest, TheCloseButtonAndTheBackKeyRemoveIt) {
    for (bool byKey : {false, true}) {
        PurchasePopupLayer* popup = PurchasePopupLayer::create();
        running()->addChild(popup);
        frame();
        if (byKey) {
            back();
        } else {
            tap(popup->getChildByTag(PurchasePopupLayer::kCloseMenuTag)->getChildren().front());
        }
        frame();
        EXPECT_EQ(findA<PurchasePopupLayer>(running()), nullptr) << byKey;
    }
}

TEST_F(PurchasePopupTest, ARefillAtOneCocoaAndAReviveAtNoneOpenItAndTakeNothing) {
    engine::UserDefault::getInstance()->setBoolForKey("is_new_user", false);
    // Today's bonus taken already: no cocoa comes with the hub.
    store("last_login_bonus_time", static_cast<int>(menutest::kNoon));
    player()->addCocoa(1);
    ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
    frame();
    auto* list = findA<MissionTableLayer>(running());
    ASSERT_NE(list, nullptr);
    // With 1 cocoa in hand the refill is refused, so the popup must already hang under the list
    // without another frame.
    list->recoverStamina(nullptr, engine::Control::TOUCH_DOWN);
    EXPECT_NE(findA<PurchasePopupLayer>(list), nullptr);
    EXPECT_EQ(player()->getCocoa(), 1);

    // Down from 1 to 0, so that the revive below finds nothing to pay with.
    player()->addCocoa(-1);
    Global::nextLevel = 1;
    ASSERT_TRUE(Screens::show(ScreenId::Battle));
    frames(40);
    auto* battle = dynamic_cast<GameSceneTTT*>(scene());
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->continueGame(true));
    auto* popup = findA<PurchasePopupLayer>(battle);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), GameSceneTTT::kZPurchasePopup);
    EXPECT_EQ(player()->getCocoa(), 0);
}

}  // namespace

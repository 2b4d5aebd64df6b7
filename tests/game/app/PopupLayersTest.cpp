// The popup family on a phone screen: the box and the button row's arithmetic, touch order,
// what "yes", "no" and the back key do, who claims touches, the exit block, and the cocoa
// question's lines.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"

#include "GameDatas.h"
#include "app/CocoaPopupLayer.h"
#include "app/ConfirmPopupLayer.h"
#include "app/MessagePopupLayer.h"
#include "app/MessagePopupLayerCross.h"
#include "app/NotEnoughCocoaPopup.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "engine/core/Layer.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "fixtures/ScreenFixture.h"

namespace {

using screentest::CountingLayer;

// Every test starts with scene_ running and below_ as its first child. below_ counts the touches
// and back keys that reach it, so a count that stays put shows that the popup above kept the
// input.
class PopupLayersTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scene_ = engine::Scene::create();
        below_ = CountingLayer::create();
        scene_->addChild(below_);
        director()->runWithScene(scene_);
        frame();
    }
    // Adds `popup` over the screen and lets it enter.
    template <class P> P* show(P* popup) {
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, so they don't
        // compile in a function that returns one. A null popup is recorded as a failure and handed
        // back as null.
        EXPECT_NE(popup, nullptr);
        if (popup) scene_->addChild(popup, 1000);
        frame();
        return popup;
    }
    // Reads the node itself, so a test that expects the popup to leave must retain it first: once
    // the scene lets go, the pointer may be all that is left.
    static bool onStage(engine::Node* node) { return node->getParent() != nullptr; }
    // A point of the box well away from its buttons.
    engine::Vec2 emptyPartOfBox(BasePopupLayer* popup) const {
        // The box's position is its centre. At y 1259 this gives 1559, under the box's top edge at
        // 1908 and far over the buttons, whose tops are at 610 + 120 + 300 = 1030.
        return popup->getBox()->getPosition() + engine::Vec2(0, 300);
    }
    // Touches are given in screen coordinates, while a button's own position is relative to its
    // row and marks its lower-left corner, hence the world box.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        return engine::Vec2(box.midX(), box.midY());
    }
    // Looks at direct children only and keeps their order, so a comparison with a whole list also
    // fixes the order in which a popup adds its texts.
    static std::vector<std::string> labelTexts(engine::Node* node) {
        std::vector<std::string> texts;
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }

    engine::Scene* scene_ = nullptr;
    CountingLayer* below_ = nullptr;
    int yesCalls_ = 0;
    // The callback captures the fixture and does nothing but count. Closing the popup is left out
    // on purpose, so whatever else happens on a press is the popup's own doing.
    BasePopupLayer::ButtonCallback yes() {
        return [this](engine::Ref*, engine::Control::EventType) { ++yesCalls_; };
    }
};

TEST_F(PopupLayersTest, TheBoxHangs140UnitsBelowTheTopOfTheScreen) {
    auto* popup = show(MessagePopupLayer::create("Hello", "OK"));
    engine::Scale9Sprite* box = popup->getBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSpriteFrameName(), "info_box.png");
    const float width = director()->getVisibleSize().width;  // 1152 on this phone
    EXPECT_FLOAT_EQ(box->getPositionX(), width / 2);
    // 649 is half the box's height of 1298, as the position is the centre: 2048 - 140 - 649 =
    // 1259, which puts the top edge at 1908 and the bottom at 610.
    EXPECT_FLOAT_EQ(box->getPositionY(), 2048 - 140 - 649);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 1150);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 1298);
    EXPECT_EQ(box->getCapInsets().size.width, 55);
    // The row starts at the box's lower-left corner; a text sits 600 units higher.
    EXPECT_FLOAT_EQ(popup->getButtonRow()->getPositionX(), width / 2 - 575);
    EXPECT_FLOAT_EQ(popup->getButtonRow()->getPositionY(), 2048 - 140 - 1298);
    EXPECT_FLOAT_EQ(popup->getContent()->getPositionY(), 2048 - 140 - 1298 + 600);
    EXPECT_EQ(labelTexts(popup->getContent()), std::vector<std::string>{"Hello"});
}

TEST_F(PopupLayersTest, TheButtonRowSharesOutItsWidth) {
    struct Case {
        int buttons;
        float width;
        std::vector<float> xs;
    };
    // The row is 1000 units wide, starts 75 in from the box's edge and leaves 50 between buttons.
    // Three buttons get (1000 - 2 * 50) / 3 = 300 each and start at 75, 425 and 775. Four get
    // 212.5, cut to 212, so the step is 262 and the last one ends at 1073, inside the row's end at
    // 1075.
    for (const Case& c : {Case{1, 1000, {75}}, Case{2, 475, {75, 600}}, Case{3, 300, {75, 425, 775}},
                          Case{4, 212, {75, 337, 599, 861}}}) {
        auto* popup = MessagePopupLayer::create("Row", "first");
        ASSERT_NE(popup, nullptr);
        // create() has already made the first button, so the count starts at 1. Each added button
        // must also resize those before it: "first" is 1000 wide alone and 212 wide as one of
        // four.
        for (int i = 1; i < c.buttons; ++i) popup->addButton("more", nullptr);
        const auto& row = popup->getButtonRow()->getChildren();
        ASSERT_EQ(row.size(), static_cast<size_t>(c.buttons));
        for (int i = 0; i < c.buttons; ++i) {
            auto* button = static_cast<engine::ControlButton*>(row[i]);
            EXPECT_FLOAT_EQ(button->getContentSize().width, c.width) << c.buttons << " buttons, #" << i;
            EXPECT_FLOAT_EQ(button->getContentSize().height, 300);
            EXPECT_FLOAT_EQ(button->getPositionX(), c.xs[i]) << c.buttons << " buttons, #" << i;
            EXPECT_FLOAT_EQ(button->getPositionY(), 120);
            EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0, 0));
            EXPECT_EQ(button->getTouchPriority(), -129);
            EXPECT_FALSE(button->getZoomOnTouchDown());
            // The title never spills out of its button.
            if (engine::Label* title = button->getTitleLabel()) {
                // The content size is the unscaled width, so the horizontal scale has to be
                // multiplied in to get the width on screen.
                EXPECT_LE(title->getContentSize().width * title->getScaleX(), c.width);
            }
        }
        EXPECT_EQ(static_cast<engine::ControlButton*>(row[0])->getTitleLabel()->getString(), "first");
    }
}

TEST_F(PopupLayersTest, ConfirmPutsNoOnTheLeftAndYesCallsTheCallerOnRelease) {
    auto* popup = show(ConfirmPopupLayer::create("Sure?", yes()));
    ASSERT_NE(popup->getNegitiveButton(), nullptr);
    ASSERT_NE(popup->getPositiveButton(), nullptr);
    EXPECT_EQ(popup->getNegitiveButton()->getTitleLabel()->getString(), "No");
    EXPECT_EQ(popup->getPositiveButton()->getTitleLabel()->getString(), "Yes");
    // 75 and 600 are the two places of a two-button row, so No comes first and Yes second.
    EXPECT_FLOAT_EQ(popup->getNegitiveButton()->getPositionX(), 75);
    EXPECT_FLOAT_EQ(popup->getPositiveButton()->getPositionX(), 600);

    touchDown(centreOf(popup->getPositiveButton()));
    EXPECT_EQ(yesCalls_, 0);  // not before the finger lifts
    touchUp(centreOf(popup->getPositiveButton()));
    frame();
    EXPECT_EQ(yesCalls_, 1);
    EXPECT_TRUE(onStage(popup));  // the caller decides what happens to the popup
    EXPECT_EQ(below_->touches, 0);

    // No takes the popup off the scene, which may hold the last reference. The extra one keeps the
    // object alive for the onStage() check and is given back at the end.
    popup->retain();
    tap(centreOf(popup->getNegitiveButton()));
    EXPECT_FALSE(onStage(popup));
    EXPECT_EQ(yesCalls_, 1);
    popup->release();
}

TEST_F(PopupLayersTest, TheBackKeyClosesEveryPopupWithoutCallingTheCaller) {
    struct Made {
        const char* name;
        // A maker rather than a finished popup, so that each one is created only when its turn
        // comes and the one before it has left.
        std::function<BasePopupLayer*()> make;
    };
    const std::vector<Made> popups = {
        {"message", [&] { return MessagePopupLayer::create("M", "OK", yes()); }},
        {"confirm", [&] { return ConfirmPopupLayer::create("C", yes()); }},
        {"cocoa", [&] { return CocoaPopupLayer::create("T", "Q", 10, yes(), true); }},
        {"not enough", [&] { return NotEnoughCocoaPopup::create("T", "Q", 10, yes()); }},
        {"cross", [&] { return MessagePopupLayerCross::create("long text"); }},
    };
    for (const Made& made : popups) {
        BasePopupLayer* popup = show(made.make());
        ASSERT_NE(popup, nullptr) << made.name;
        popup->retain();
        // The flag was false at the end of the previous round, so finding it true here shows that
        // this very popup raised it.
        EXPECT_TRUE(GameData::bExitBlock) << made.name;
        back();
        EXPECT_FALSE(onStage(popup)) << made.name;
        EXPECT_FALSE(GameData::bExitBlock) << made.name;
        EXPECT_EQ(running(), scene_) << made.name;  // the cocoa question's back key stays on this screen
        popup->release();
    }
    EXPECT_EQ(yesCalls_, 0);
    // The screen below saw every one of those keys blocked.
    EXPECT_EQ(below_->backKeys, 0);
    // With no popup left the same key arrives below. Without this check, the zero above could also
    // mean that below_ never hears back keys at all.
    back();
    EXPECT_EQ(below_->backKeys, 1);
}

TEST_F(PopupLayersTest, EveryPopupKeepsTouchesFromTheScreenBelow) {
    auto* message = show(MessagePopupLayer::create("M", "OK"));
    tap(emptyPartOfBox(message));
    // Outside the box, whose lower edge is at y 610: the popup claims touches on the whole screen,
    // not just on its box.
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(below_->touches, 0);
    seconds(0.1);  // not gone under the finger: the next tap is a tap of its own
    message->removeFromParent();
    tap(engine::Vec2(50, 50));
    // The same point now reaches the screen below, so it was the popup that held the earlier taps
    // back.
    EXPECT_EQ(below_->touches, 1);

    // Set up before the popup is made, because one of the expected lines is logged during its
    // creation.
    fixtures::LogCapture log;
    auto* confirm = show(ConfirmPopupLayer::create("C", yes()));
    tap(emptyPartOfBox(confirm));
    tap(engine::Vec2(50, 50));  // outside the box too
    EXPECT_EQ(below_->touches, 1);
    EXPECT_TRUE(log.contains("ConfirmPopupLayer touch"));
    EXPECT_TRUE(log.contains("confirm popup create"));
    EXPECT_EQ(yesCalls_, 0);
    // Gone, it claims nothing more.
    seconds(0.4);
    confirm->removeFromParent();
    frame();
    tap(engine::Vec2(50, 50));
    EXPECT_EQ(below_->touches, 2);
}

TEST_F(PopupLayersTest, TheExitBlockIsOneFlagClearedByTheFirstPopupToLeave) {
    auto* first = show(MessagePopupLayer::create("1", "OK"));
    auto* second = show(ConfirmPopupLayer::create("2", yes()));
    EXPECT_TRUE(GameData::bExitBlock);
    second->removeFromParent();
    // The flag is a plain bool, not a count: both popups set it, and the first to leave clears it
    // although the other is still up. Keeping a count of open popups would change this result.
    EXPECT_FALSE(GameData::bExitBlock);
    EXPECT_TRUE(onStage(first));
    // The back key still reaches the popup that is left.
    first->retain();
    back();
    EXPECT_FALSE(onStage(first));
    first->release();
}

TEST_F(PopupLayersTest, TheCocoaQuestionShowsBalanceAndPriceEachWithTheIcon) {
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    // Takes away exactly what the player owns, so the balance line reads 0 whatever the starting
    // amount was.
    player->addCocoa(-player->getCocoa());
    auto* popup = show(CocoaPopupLayer::create("Revive", "Continue?", 30, yes()));
    engine::Node* content = popup->getContent();
    EXPECT_EQ(labelTexts(content), (std::vector<std::string>{"Revive", "You have 0", "Continue?", "Use 30"}));
    std::vector<engine::Sprite*> icons;
    for (engine::Node* child : content->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) icons.push_back(sprite);
    // Stops here if an icon is missing, since both are indexed below. They come in the order they
    // were added: the balance's icon first, then the price's.
    ASSERT_EQ(icons.size(), 2u);
    for (engine::Sprite* icon : icons) {
        EXPECT_EQ(icon->getSpriteFrameName(), "icon_cocoa.png");
        EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
    }
    EXPECT_FLOAT_EQ(icons[0]->getPositionY(), 300);
    EXPECT_FLOAT_EQ(icons[1]->getPositionY(), 0);
    // Each amount and its icon together sit in the middle of the box.
    for (engine::Node* child : content->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // The title and the question have no icon beside them. That both amount lines exist was
        // settled by the list comparison above, so this loop can't pass by skipping everything.
        if (!label || (label->getString() != "You have 0" && label->getString() != "Use 30")) continue;
        engine::Sprite* icon = label->getString() == "Use 30" ? icons[1] : icons[0];
        // A label is placed by its centre, so its left edge is half a width back. The icon is
        // placed by its left edge, and its content size is unscaled, hence the factor 0.8 in the
        // line after.
        const float left = label->getPositionX() - label->getContentSize().width / 2;
        const float right = icon->getPositionX() + icon->getContentSize().width * 0.8f;
        // 575 is half the box's width of 1150, measured from the box's left edge. Half a unit of
        // tolerance leaves room for rounding.
        EXPECT_NEAR((left + right) / 2, 575, 0.5) << label->getString();
    }
    // The last argument of create() was left out, and then the offer's menu isn't built at all,
    // rather than built and hidden.
    EXPECT_FALSE(popup->isVideoOffered());
    EXPECT_EQ(content->getChildByTag(CocoaPopupLayer::kVideoMenuTag), nullptr);
}

TEST_F(PopupLayersTest, NoOnTheCocoaQuestionLeavesForStageSelection) {
    auto* popup = show(CocoaPopupLayer::create("T", "Q", 5, yes()));
    // Unlike No on the confirm popup, which only closes it, this answer changes the screen, so the
    // test checks the running scene and not the popup.
    tap(centreOf(popup->getNegitiveButton()));
    EXPECT_EQ(yesCalls_, 0);
    EXPECT_TRUE(Screens::isRunning(ScreenId::StageSelect));
    EXPECT_NE(running(), scene_);
}

TEST_F(PopupLayersTest, TheVideoOfferDisablesItselfAndAnnouncesTheVideo) {
    int started = 0;
    // The address of the local counter identifies the observer, and the callback writes to that
    // counter. The registration must therefore be removed with the same address before the test
    // returns.
    engine::NotificationCenter::getInstance()->addObserver(&started, Notifications::kVungleStart,
                                                           [&started](engine::Ref*) { ++started; });

    auto* popup = show(CocoaPopupLayer::create("T", "Q", 5, yes(), true));
    EXPECT_TRUE(popup->isVideoOffered());
    engine::Node* menu = popup->getContent()->getChildByTag(CocoaPopupLayer::kVideoMenuTag);
    ASSERT_NE(menu, nullptr);
    // Held here: the press takes the popup (and the item) off the screen.
    engine::RefPtr<engine::MenuItem> item(
        dynamic_cast<engine::MenuItem*>(menu->getChildByTag(CocoaPopupLayer::kVideoItemTag)));
    ASSERT_NE(item.get(), nullptr);
    // Inside the box, right of its middle, between the price line and the buttons.
    const engine::Rect box = popup->getBox()->getWorldBoundingBox();
    const engine::Rect offer = item->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(offer.midX(), box.midX() + 350);
    // The content starts 600 above the box's lower edge and the offer's centre is 70 below that:
    // 610 + 600 - 70 = 1140, between the price line at 1210 and the button tops at 1030.
    EXPECT_FLOAT_EQ(offer.midY(), box.minY() + 600 - 70);
    EXPECT_LE(offer.maxX(), box.maxX());
    tap(centreOf(item.get()));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(started, 1);
    frame();
    EXPECT_TRUE(Screens::isRunning(ScreenId::StageSelect));
    EXPECT_EQ(yesCalls_, 0);
    engine::NotificationCenter::getInstance()->removeObserver(&started, Notifications::kVungleStart);
}

TEST_F(PopupLayersTest, NotEnoughCocoaOffersPurchaseOrCancel) {
    auto* popup = show(NotEnoughCocoaPopup::create("Too few", "Buy some?", 100, yes()));
    EXPECT_EQ(popup->getNegitiveButton()->getTitleLabel()->getString(), "Cancel");
    EXPECT_EQ(popup->getPositiveButton()->getTitleLabel()->getString(), "Buy Cocoa");
    auto texts = labelTexts(popup->getContent());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Too few");
    tap(centreOf(popup->getPositiveButton()));
    // As with the confirm popup, the purchase button only calls the caller. The popup stays up,
    // which is what lets the same one be cancelled next.
    EXPECT_EQ(yesCalls_, 1);
    popup->retain();
    tap(centreOf(popup->getNegitiveButton()));
    EXPECT_FALSE(onStage(popup));
    EXPECT_EQ(yesCalls_, 1);
    popup->release();
}

TEST_F(PopupLayersTest, TheCrossSitsInTheBoxCornerAndCloses) {
    auto* popup = show(MessagePopupLayerCross::create("A long story"));
    // The text starts 200 above the box's lower edge, at 810, where the plain message popup starts
    // at 1210.
    EXPECT_FLOAT_EQ(popup->getContent()->getPositionY(), 2048 - 140 - 1298 + 200);
    engine::Node* menu = popup->getChildByTag(MessagePopupLayerCross::kCrossMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 1u);
    engine::Node* cross = menu->getChildren()[0];
    const engine::Vec2 box = popup->getBox()->getPosition();
    // From the box's centre, 575 and 649 lead to its right and top edges, and the cross sits 120
    // inside both: with the centre at (576, 1259) that is (1031, 1788).
    EXPECT_FLOAT_EQ(cross->getPositionX(), box.x + 575 - 120);
    EXPECT_FLOAT_EQ(cross->getPositionY(), box.y + 649 - 120);
    popup->retain();
    tap(centreOf(cross));
    EXPECT_FALSE(onStage(popup));
    popup->release();
}

}  // namespace

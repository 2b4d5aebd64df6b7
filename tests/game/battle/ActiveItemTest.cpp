// The equipped items in a battle: the left is the second equipped, usable once per battle and
// never while the countdown runs; direct damage, and extra time that lengthens the next turn.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "app/Global.h"
#include "battle/ItemActivePopup.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "tutorial/TutorialLayer.h"

namespace {

using battletest::BattleTest;
using battletest::Foe;
using battletest::kLeftItem;
using battletest::kRightItem;
using battletest::LEFT;

const std::vector<int> kEmptyBoard(9, 0);

class ActiveItemTest : public BattleTest {
protected:
    // Equips `items`, owned besides the starting pair.
    void equip(const char* items) {
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kItems, std::string("1,2,") + items);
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

    drop(LEFT, 0);
    EXPECT_NEAR(play()->getCountdownRemaining(), 6.0f, 0.11f);
    EXPECT_EQ(bar->getExtraTime(), 0);
    seconds(5.4);
    EXPECT_EQ(play()->getResolvedTurns(), 0);  // a plain turn would have ended by now
    // The gauge empties over the whole longer turn: a tenth of it is left.
    EXPECT_NEAR(bar->getStencil()->getScaleY() / rest, 0.1f, 0.03f);
    seconds(0.8);
    EXPECT_EQ(play()->getResolvedTurns(), 1);
    EXPECT_FLOAT_EQ(bar->getStencil()->getScaleY(), rest);
    resolveTurn();

    drop(LEFT, 0);
    EXPECT_NEAR(play()->getCountdownRemaining(), 5.0f, 0.11f);
}

TEST_F(ActiveItemTest, TheItemsDescriptionHoldsWholeInsideItsBandUnderThePictureOnEveryShapeAndInEveryLanguage) {
    equip("1,2");  // left: item 2, whose earth strike reads longer than a phone is wide
    for (const engine::Size& shape : screentest::kPictureShapes)
        for (int language = 1; language <= 5; ++language) {
            SCOPED_TRACE(useFrame(shape) + " language " + std::to_string(language));
            StaticData::sharedStaticData()->ChangeLanguage(language);
            start(addStage(kEmptyBoard, {{1000}}));
            ItemActivePopup* popup = ItemActivePopup::create(play()->getLeftItem());
            ASSERT_NE(popup, nullptr);
            battle->addChild(popup);
            seconds(1);  // slid in, holding in the middle
            engine::Label* text = nullptr;
            for (engine::Node* child : popup->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) text = label;
            ASSERT_NE(text, nullptr);
            const engine::Rect box = text->getWorldBoundingBox();
            EXPECT_GE(box.minX(), 0);
            EXPECT_LE(box.maxX(), Global::getVisibleSize().width);
            EXPECT_LE(box.size.height, ItemActivePopup::kTextRoomHeight + 1);
            // The text never prints over the item's picture.
            engine::Node* picture = popup->getChildByTag(ItemActivePopup::kPictureTag);
            ASSERT_NE(picture, nullptr);
            for (engine::Node* piece : picture->getChildren())
                EXPECT_FALSE(piece->getWorldBoundingBox().intersects(box)) << "the text over the picture";
            popup->removeFromParentAndCleanup(true);
        }
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::ENGLISH);
}

TEST_F(ActiveItemTest, StageTwosTutorialFramesAndPointsAtTheLeftItemOnEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        start(2);
        ASSERT_NE(battle->getTutorialLayer(), nullptr);
        TutorialData* step = battle->getTutorialLayer()->getCurrentTutorialData();
        ASSERT_NE(step, nullptr);
        ASSERT_EQ(step->getIndex(), 7);
        PlayerItem* item = play()->getLeftItem();
        ASSERT_NE(item, nullptr);
        const float itemX = item->getParent()->convertToWorldSpace(item->getPosition()).x;
        ASSERT_NE(step->getHighlightBox(), nullptr);
        ASSERT_NE(step->getArrow(), nullptr);
        EXPECT_NEAR(step->getHighlightBox()->getWorldBoundingBox().midX(), itemX, 10);
        EXPECT_NEAR(step->getArrow()->getWorldBoundingBox().midX(), itemX, 10);
        EXPECT_GE(step->getArrow()->getWorldBoundingBox().minX(), 0);
    }
}

}  // namespace

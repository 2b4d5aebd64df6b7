// Owned items: values taken from the item record, the usable state in a battle, and the
// enhancement icons.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerItem.h"

namespace {

using PlayerItemTest = gametest::GameDataTest;

TEST_F(PlayerItemTest, TakesItsValuesFromTheRecord) {
    ItemData* record = GameData::itemDataMap.at(2);
    PlayerItem* item = PlayerItem::create(record);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemData(), record);
    EXPECT_EQ(item->getItemId(), 2);
    EXPECT_TRUE(item->getRarity());
    EXPECT_EQ(item->getSlotOrder(), &record->getSlotOrder());  // shared, not copied
    EXPECT_EQ(item->getActiveType(), 5);
    EXPECT_EQ(item->getActiveValue(), 0);
    EXPECT_EQ(item->getPassiveType(), 5);
    EXPECT_EQ(item->getPassiveValue(), 2);
    EXPECT_TRUE(item->getUseable());
    EXPECT_FALSE(item->isBlocked());
    EXPECT_EQ(item->getAnchorPoint().x, 0);
    EXPECT_EQ(item->getAnchorPoint().y, 0);
}

TEST_F(PlayerItemTest, RarityFlagForEveryRarityButZero) {
    for (int rarity : {1, 2, 3, 4, 0}) {
        ItemData* record = ItemData::create();
        record->setRarity(rarity);
        EXPECT_EQ(PlayerItem::create(record)->getRarity(), rarity != 0) << rarity;
    }
}

TEST_F(PlayerItemTest, UsedAndResetInABattle) {
    PlayerItem* item = PlayerItem::create(GameData::itemDataMap.at(1));
    item->setUsed();
    EXPECT_FALSE(item->getUseable());
    EXPECT_TRUE(item->isBlocked());
    item->reset();
    EXPECT_TRUE(item->getUseable());
    EXPECT_FALSE(item->isBlocked());
}

TEST_F(PlayerItemTest, NoRecordNoItem) { EXPECT_EQ(PlayerItem::create(nullptr), nullptr); }

TEST_F(PlayerItemTest, ItemKeepsItsRecordAlive) {
    ItemData* record = ItemData::create();
    record->setItemId(77);
    PlayerItem* item = PlayerItem::create(record);
    EXPECT_EQ(record->getReferenceCount(), 2u);  // the pool's and the item's
    item->retain();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(item->getItemData()->getItemId(), 77);
    item->release();
}

TEST(PlayerItemIcons, LitAndDimmedFramesByCode) {
    struct Case {
        bool active;
        int code;
        bool lit;
        const char* frame;  // null: no icon
    };
    for (const Case& c : {Case{false, 5, false, "icon_b_spin5_d.png"}, Case{false, 5, true, "icon_b_spin5.png"},
                          Case{false, 8, true, "icon_b_water.png"}, Case{false, 9, true, nullptr},
                          Case{false, 0, true, nullptr}, Case{true, 0, true, nullptr},
                          Case{true, 7, true, "icon_a_nudge2.png"}, Case{true, 11, false, "icon_a_weak_water_d.png"},
                          Case{true, 12, true, nullptr}, Case{true, -1, false, nullptr}}) {
        const char* frame = c.active ? PlayerItem::activeEnhancementFrame(c.code, c.lit)
                                     : PlayerItem::passiveEnhancementFrame(c.code, c.lit);
        if (c.frame) {
            EXPECT_STREQ(frame, c.frame) << c.code;
        } else {
            EXPECT_EQ(frame, nullptr) << c.code;
        }
    }
}

}  // namespace

// Owned items: values taken from the item record, the usable state in a battle, and the
// enhancement icons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "game/data/GameDataFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "profile/PlayerItem.h"

#include <vector>

namespace {

using PlayerItemTest = gametest::GameDataTest;

TEST_F(PlayerItemTest, TakesItsValuesFromTheRecord) {
    ItemData* record = GameData::itemDataMap.at(2);
    PlayerItem* item = PlayerItem::create(record);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemData(), record);
    EXPECT_EQ(item->getItemId(), 2);
    EXPECT_TRUE(item->getRarity());
    // Compares addresses: the item points into its record's own slot order. That pointer is only
    // good while the record lives, which is why the item holds a reference to the record.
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
    // The getter returns a flag, not the rarity number. Rarity 4 sets it too, although it has no
    // frame or background picture.
    for (int rarity : {1, 2, 3, 4, 0}) {
        ItemData* record = ItemData::create();
        record->setRarity(rarity);
        EXPECT_EQ(PlayerItem::create(record)->getRarity(), rarity != 0) << rarity;
    }
}

TEST_F(PlayerItemTest, UsedAndResetInABattle) {
    PlayerItem* item = PlayerItem::create(GameData::itemDataMap.at(1));
    // Two flags describe one state and must stay opposite: setUsed() makes the item blocked and
    // not usable, and reset() turns both back so that the item can be used again.
    item->setUsed();
    EXPECT_FALSE(item->getUseable());
    EXPECT_TRUE(item->isBlocked());
    item->reset();
    EXPECT_TRUE(item->getUseable());
    EXPECT_FALSE(item->isBlocked());
}

// Frames of the item pictures, made by hand: backgrounds 100 x 120, borders 110 wide, pictures 60 x 60.
class PlayerItemPictureTest : public gametest::GameDataTest {
protected:
    // The frames have to be in the cache before an item is made, because the item looks up its
    // pictures by name when it is created.
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        // Four bytes per pixel for 128 x 128 pixels, all 255, which is opaque white. The tests
        // look at names and sizes, not at the picture itself.
        std::vector<uint8_t> pixels(4 * 128 * 128, 255);
        engine::Texture2D* texture =
            engine::Texture2D::createWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 128, 128);
        ASSERT_NE(texture, nullptr);
        for (const char* look : {"gold", "silver", "copper"}) {
            add(texture, std::string("item_") + look + "_bg.png", engine::Size(100, 120));
            add(texture, std::string("item_") + look + "_border.png", engine::Size(110, 110));
        }
        add(texture, "item_13.png", engine::Size(60, 60));
        add(texture, "icon_b_spin5_d.png", engine::Size(40, 40));
    }
    void add(engine::Texture2D* texture, const std::string& name, engine::Size size) {
        // All frames start at the same corner of one texture and overlap. That does no harm here,
        // and the largest, 100 x 120, still fits into 128 x 128.
        engine::SpriteFrame* frame =
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
    // Sets only what chooses the pictures: the rarity picks background and border, and the picture
    // number becomes part of the name, so 13 gives "item_13.png".
    static ItemData* record(int rarity, int picture) {
        ItemData* data = ItemData::create();
        data->setRarity(rarity);
        data->setImgId(picture);
        return data;
    }
};

TEST_F(PlayerItemPictureTest, RarityLookAndSizes) {
    struct Case {
        int rarity;
        const char* background;
        const char* border;
    };
    for (const Case& c :
         {Case{1, "item_gold_bg.png", "item_gold_border.png"}, Case{2, "item_silver_bg.png", "item_silver_border.png"},
          Case{3, "item_copper_bg.png", "item_copper_border.png"}}) {
        PlayerItem* item = PlayerItem::create(record(c.rarity, 13));
        // Stops at a missing sprite, since the checks below read through these pointers.
        ASSERT_NE(item->getBackground(), nullptr) << c.rarity;
        ASSERT_NE(item->getFrame(), nullptr) << c.rarity;
        ASSERT_NE(item->getImg(), nullptr) << c.rarity;
        EXPECT_EQ(item->getBackground()->getSpriteFrameName(), c.background);
        EXPECT_EQ(item->getFrame()->getSpriteFrameName(), c.border);
        EXPECT_EQ(item->getImg()->getSpriteFrameName(), "item_13.png");
        // Background exactly 180 x 180, frame 220 wide, picture with the background's factors.
        EXPECT_FLOAT_EQ(item->getBackground()->getBoundingBox().size.width, 180);
        EXPECT_FLOAT_EQ(item->getBackground()->getBoundingBox().size.height, 180);
        EXPECT_FLOAT_EQ(item->getFrame()->getBoundingBox().size.width, 220);
        // The border keeps its proportions: 110 is doubled to 220 both ways. The background is
        // stretched to a square instead.
        EXPECT_FLOAT_EQ(item->getFrame()->getBoundingBox().size.height, 220);
        // The background of 100 x 120 needs 180 / 100 = 1.8 across and 180 / 120 = 1.5 up. The
        // picture takes over both factors, so its 60 x 60 is drawn as 108 x 90.
        EXPECT_FLOAT_EQ(item->getImg()->getScaleX(), 1.8f);
        EXPECT_FLOAT_EQ(item->getImg()->getScaleY(), 1.5f);
        // Drawn background, picture, frame; the cover on top.
        const auto& children = item->getChildren();
        // Gives a node's place in the child list; a lower place stands for being drawn earlier.
        auto at = [&](const engine::Node* node) {
            return std::find(children.begin(), children.end(), node) - children.begin();
        };
        EXPECT_LT(at(item->getBackground()), at(item->getImg()));
        EXPECT_LT(at(item->getImg()), at(item->getFrame()));
        EXPECT_LT(at(item->getFrame()), at(item->getBlockLayer()));
    }
}

TEST_F(PlayerItemPictureTest, OtherRaritiesHaveNoFrameOrBackground) {
    PlayerItem* item = PlayerItem::create(record(4, 13));
    EXPECT_EQ(item->getBackground(), nullptr);
    EXPECT_EQ(item->getFrame(), nullptr);
    ASSERT_NE(item->getImg(), nullptr);
    // With no background there are no factors to take over, so the picture itself is scaled to 180
    // wide, three times its 60.
    EXPECT_FLOAT_EQ(item->getImg()->getBoundingBox().size.width, 180);
}

TEST_F(PlayerItemPictureTest, GreyCoverFollowsTheUsableState) {
    PlayerItem* item = PlayerItem::create(record(1, 13));
    engine::LayerGradient* cover = item->getBlockLayer();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 3000);
    // A 180 x 180 cover placed at -90, -90 reaches from -90 to 90 both ways, so it is centred on
    // the item's origin like the pictures it covers.
    EXPECT_FLOAT_EQ(cover->getPositionX(), -90);
    EXPECT_FLOAT_EQ(cover->getPositionY(), -90);
    EXPECT_FLOAT_EQ(cover->getContentSize().width, 180);
    EXPECT_FLOAT_EQ(cover->getContentSize().height, 180);
    // An alpha of 127 out of 255 is about half, so the item stays visible under its cover.
    EXPECT_EQ(cover->getStartColor().a, 127);
    EXPECT_EQ(cover->getEndColor().r, 255);
    EXPECT_EQ(cover->getEndColor().a, 127);
    EXPECT_FALSE(cover->isVisible());
    item->setUsed();
    EXPECT_TRUE(cover->isVisible());
    item->reset();
    EXPECT_FALSE(cover->isVisible());
}

TEST_F(PlayerItemPictureTest, EnhancementIconSprites) {
    EXPECT_EQ(PlayerItem::getPassiveEnhancementTypeSprite(5, false)->getSpriteFrameName(), "icon_b_spin5_d.png");
    // Code 0 has no icon, yet the call returns a sprite without a frame and not null, so a caller
    // can place it without a check.
    engine::Sprite* none = PlayerItem::getActiveEnhancementTypeSprite(0, true);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getSpriteFrameName(), "");
    // A code with an icon whose frame is not loaded still gives a sprite to place.
    EXPECT_NE(PlayerItem::getActiveEnhancementTypeSprite(1, true), nullptr);
}

// Without a record the factory returns null instead of an empty item, so a caller that may pass
// null has to check the result.
TEST_F(PlayerItemTest, NoRecordNoItem) { EXPECT_EQ(PlayerItem::create(nullptr), nullptr); }

TEST_F(PlayerItemTest, ItemKeepsItsRecordAlive) {
    ItemData* record = ItemData::create();
    record->setItemId(77);
    PlayerItem* item = PlayerItem::create(record);
    EXPECT_EQ(record->getReferenceCount(), 2u);  // the pool's and the item's
    // The item needs a reference of its own before the pool is drained, or it would be freed along
    // with the pool's reference.
    item->retain();
    // Draining takes the pool's reference from the record too. Its count falls from 2 to 1, and
    // the one left is the item's, so the record can still be read on the next line.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(item->getItemData()->getItemId(), 77);
    item->release();
}

// No fixture is needed: both functions are static and turn a code into a frame name without
// tables, pictures or an item.
TEST(PlayerItemIcons, LitAndDimmedFramesByCode) {
    struct Case {
        bool active;
        int code;
        bool lit;
        const char* frame;  // null: no icon
    };
    // A dimmed icon has the lit name with "_d" before the extension. Passive 8 and active 11 still
    // have an icon while 9 and 12, just above them, have none; 0 and negative codes give null as
    // well.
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
            // Null needs its own branch, so that a code without an icon is told apart from one
            // that returns some other name.
            EXPECT_EQ(frame, nullptr) << c.code;
        }
    }
}

}  // namespace

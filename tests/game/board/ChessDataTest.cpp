// Cell content and icons: the type and mask a cell takes from a layout value or a dragged
// icon, the queue icons a type gives, and the pictures of the icon types.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "battle/ChessData.h"
#include "battle/ItemNode.h"

namespace {

using boardtest::BoardTest;

// For 1, 2, 3, 5, 7 and 8 the mask is the single bit 1 << (value - 1), so 7 gives 0x040. Blocked
// (6) has the separate bit 0x400, and the wildcard (4) has all twelve low bits except cocoa's
// 0x010. Other values, including the random marker 9, give an empty cell, because random cells are
// not drawn here.
TEST(ChessDataTypes, LayoutValuesGiveTypeAndMask) {
    struct Case {
        int value, type;
        uint32_t mask;
    };
    const Case cases[] = {
        {0, 0, 0x000}, {1, 1, 0x001}, {2, 2, 0x002}, {3, 3, 0x004}, {4, 4, 0xFEF},  {5, 5, 0x010},
        {6, 6, 0x400}, {7, 7, 0x040}, {8, 8, 0x080}, {9, 0, 0x000}, {-1, 0, 0x000}, {1000, 0, 0x000},
    };
    for (const Case& c : cases) {
        ChessData* data = ChessData::create();
        // Starting from the wildcard makes a leftover type or mask visible in the cases that
        // expect 0.
        data->setChessType(4);  // something to overwrite
        data->setChessType(c.value);
        EXPECT_EQ(data->getType(), c.type) << c.value;
        EXPECT_EQ(data->getMask(), c.mask) << c.value;
    }
}

// The overload taking an icon type differs from the one taking a layout value: a layout's 6 blocks
// the cell, while a blocked icon leaves it empty. A drag can therefore never create a blocked
// cell.
TEST(ChessDataTypes, DraggedIconTypesLeaveABlockedIconEmpty) {
    struct Case {
        ItemNode::ITEM_TYPE dragged;
        int type;
    };
    const Case cases[] = {
        {ItemNode::ITEM_TYPE_EARTH, 1}, {ItemNode::ITEM_TYPE_5ELEMENT, 4}, {ItemNode::ITEM_TYPE_COCOA, 5},
        {ItemNode::ITEM_TYPE_WATER, 8}, {ItemNode::ITEM_TYPE_BLOCKED, 0},  {ItemNode::ITEM_TYPE_EMPTY, 0},
    };
    for (const Case& c : cases) {
        ChessData* data = ChessData::create();
        data->setChessType(ItemNode::ITEM_TYPE_FIRE);
        data->setChessType(c.dragged);
        EXPECT_EQ(data->getType(), c.type) << int(c.dragged);
        EXPECT_EQ(data->getMask(), BattleRules::matchMask(c.type)) << int(c.dragged);
    }
}

TEST_F(BoardTest, QueueIconsOnlyForDroppableTypes) {
    // Indexed by type, with blanks at 0 and 6, which are not droppable.
    const char* frames[] = {
        "", "icon_earth.png", "icon_lighting.png", "icon_wind.png", "icon_5element.png", "icon_cocoa.png",
        "", "icon_fire.png",  "icon_water.png"};
    for (int type : {1, 2, 3, 4, 5, 7, 8}) {
        ItemNode* icon = ChessData::generateItemNodeByTypeIndex(type);
        ASSERT_NE(icon, nullptr) << type;
        EXPECT_EQ(icon->getItemType(), type);
        EXPECT_EQ(icon->getSpriteFrameName(), frames[type]);
    }
    for (int type : {0, 6, 9, -3}) {
        // A new capture for each type means a message from an earlier one cannot satisfy the
        // check.
        fixtures::LogCapture log;
        EXPECT_EQ(ChessData::generateItemNodeByTypeIndex(type), nullptr) << type;
        EXPECT_TRUE(log.contains("something wrong")) << type;
    }
}

TEST_F(BoardTest, ItemNodesPictureByTypeOrByTheFrameGiven) {
    for (ItemNode::ITEM_TYPE imageless : {ItemNode::ITEM_TYPE_EMPTY, ItemNode::ITEM_TYPE_BLOCKED}) {
        ItemNode* icon = ItemNode::create(imageless);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getItemType(), int(imageless));
        EXPECT_EQ(icon->getTexture(), nullptr);
        EXPECT_EQ(icon->getSpriteFrameName(), "");
    }
    // A frame name given to create() replaces the type's own picture, while the type stays 3. An
    // unknown frame name makes create() return null, so callers have to check the result.
    ItemNode* glowing = ItemNode::create(ItemNode::ITEM_TYPE_WIND, "machine_square_1a_glow.png");
    ASSERT_NE(glowing, nullptr);
    EXPECT_EQ(glowing->getItemType(), 3);
    EXPECT_EQ(glowing->getSpriteFrameName(), "machine_square_1a_glow.png");

    EXPECT_EQ(ItemNode::create(ItemNode::ITEM_TYPE_WIND, "no_such_frame.png"), nullptr);
    glowing->setType(7);
    EXPECT_EQ(glowing->getItemType(), 7);
}

}  // namespace

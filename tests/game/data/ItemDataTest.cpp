// Item presentation: frame names by rarity and code, descriptions from the text table, prices.
#include <gtest/gtest.h>

#include "GameDatas.h"
#include "game/data/GameDataFixture.h"

using gametest::GameDataTest;

namespace {

// Sets only the rarity and the two pairs of code and value, so a test that needs a picture id or
// slot codes sets those itself afterwards. The item comes from create(), and no test deletes it.
ItemData* makeItem(int rarity, int activeType, int activeValue, int passiveType, int passiveValue) {
    ItemData* item = ItemData::create();
    item->setRarity(rarity);
    item->setActiveType(activeType);
    item->setValueActive(activeValue);
    item->setPassiveType(passiveType);
    item->setValuePassive(passiveValue);
    return item;
}

// The getters write into a string passed by reference, so the string starts out as a marker.
// Getting "unchanged" back means the getter left it alone, while "" means the getter emptied it;
// the tables below tell these two results apart.
std::string call(const ItemData* item, void (ItemData::*get)(std::string&) const, const char* before = "unchanged") {
    std::string out = before;
    (item->*get)(out);
    return out;
}

TEST(ItemData, FramesAndPriceByRarity) {
    struct Case {
        int rarity;
        const char* bar;
        const char* bg;
        const char* border;
        int price;
    };
    // Rarities 4 and 0 lie outside the three known ones. They share copper's background, border
    // and price of 2, but have no bar of their own, so only the bar string keeps its marker.
    for (const Case& c : {Case{1, "item_gold_bar.png", "item_gold_bg.png", "item_gold_border.png", 20},
                          Case{2, "item_silver_bar.png", "item_silver_bg.png", "item_silver_border.png", 5},
                          Case{3, "item_copper_bar.png", "item_copper_bg.png", "item_copper_border.png", 2},
                          Case{4, "unchanged", "item_copper_bg.png", "item_copper_border.png", 2},
                          Case{0, "unchanged", "item_copper_bg.png", "item_copper_border.png", 2}}) {
        const ItemData* item = makeItem(c.rarity, 0, 0, 0, 0);
        EXPECT_EQ(call(item, &ItemData::getBarFramename), c.bar) << c.rarity;
        EXPECT_EQ(call(item, &ItemData::getBgFramename), c.bg) << c.rarity;
        EXPECT_EQ(call(item, &ItemData::getBorderFramename), c.border) << c.rarity;
        EXPECT_EQ(item->getShopPrice(), c.price) << c.rarity;
    }
}

// Two digits are a minimum and not a limit: 7 is padded to 07, and 123 keeps all its digits.
TEST(ItemData, PictureFrameHasTwoDigits) {
    ItemData* item = makeItem(1, 0, 0, 0, 0);
    item->setImgId(7);
    EXPECT_EQ(call(item, &ItemData::getItemFramename), "item_07.png");
    item->setImgId(123);
    EXPECT_EQ(call(item, &ItemData::getItemFramename), "item_123.png");
}

TEST(ItemData, EnhancementFramesByCode) {
    struct Case {
        int code;
        const char* active;
        const char* passive;
    };
    // Code 0 empties both strings, whereas 12 and -1 leave them as they were. Codes 9 and 11 name
    // an active frame but no passive one.
    for (const Case& c :
         {Case{0, "", ""}, Case{1, "icon_a_earth.png", "icon_b_earth.png"},
          Case{4, "icon_a_weak_lighting.png", "icon_b_element.png"},
          Case{6, "icon_a_weak_wind.png", "icon_b_spin3.png"}, Case{8, "icon_a_fire.png", "icon_b_water.png"},
          Case{9, "icon_a_water.png", "unchanged"}, Case{11, "icon_a_weak_water.png", "unchanged"},
          Case{12, "unchanged", "unchanged"}, Case{-1, "unchanged", "unchanged"}}) {
        const ItemData* item = makeItem(1, c.code, 1, c.code, 1);
        EXPECT_EQ(call(item, &ItemData::getActiveFramename), c.active) << c.code;
        EXPECT_EQ(call(item, &ItemData::getPassiveFramename), c.passive) << c.code;
    }
}

TEST(ItemData, SlotFramesLeaveTheBlockedCellAlone) {
    ItemData* item = makeItem(1, 0, 0, 0, 0);
    // Slot i gets code i + 1, so index 5 holds code 6, the one entry expected to leave the string
    // alone.
    const int codes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) item->setSlot(i, codes[i]);
    const char* expected[8] = {"icon_earth.png", "icon_lighting.png", "icon_wind.png", "icon_5element.png",
                               "icon_cocoa.png", "unchanged",         "icon_fire.png", "icon_water.png"};
    for (int i = 0; i < 8; ++i) {
        // The marker is renewed for each slot. With one shared string, index 5 would still hold
        // "icon_cocoa.png" from index 4.
        std::string out = "unchanged";
        item->getSlotFramename(out, i);
        EXPECT_EQ(out, expected[i]) << i;
    }
    std::string out = "unchanged";
    item->getSlotFramename(out, 8);  // no such slot
    EXPECT_EQ(out, "unchanged");
}

TEST_F(GameDataTest, DescriptionsFromTheTextTable) {
    struct Case {
        int active, activeValue, passive, passiveValue;
        const char* activeText;
        const char* passiveText;
    };
    // The number's format belongs to the text: 30 prints as it is for code 1, but 7 becomes 007
    // for code 9. A text may also leave the value out, as active code 5 does with its 30.
    for (const Case& c : {Case{1, 30, 1, 5, "Deals 30 earth damage", "Earth damage +5"},
                          Case{5, 30, 5, 2, "Weakness becomes earth", "+2 spins"},
                          Case{9, 7, 0, 9, "Deals 007 water damage", ""}, Case{0, 7, 12, 9, "", "unchanged"},
                          // A text with conversions other than one integer is never given to printf.
                          Case{2, 1, 2, 25, "", "%s lighting +25% %n"}}) {
        const ItemData* item = makeItem(1, c.active, c.activeValue, c.passive, c.passiveValue);
        EXPECT_EQ(call(item, &ItemData::getActiveDesc), c.activeText) << c.active;
        EXPECT_EQ(call(item, &ItemData::getPassiveDesc), c.passiveText) << c.passive;
    }
}

}  // namespace

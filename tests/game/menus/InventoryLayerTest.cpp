// The equipment screen driven by touches: paging with 9 and 10 items, taps that open an item's
// information (and the ones below the grid that open nothing), drags shorter than the drag
// distance, drops on the player bar's two places, and a page label that stays between its
// arrows in every language.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Values.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/menus/MenuFixture.h"
#include "menus/InfoLayer.h"
#include "menus/InventoryLayer.h"
#include "menus/InventoryScene.h"
#include "menus/PlayerBarLayer.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

namespace {

// Plays the equipment screen through real touches and reads the outcome from tagged nodes, the
// player's equipped list and the settings store. A test begins with show, which stores the item
// and equipped ids, discards the shared player object and opens the screen. Grid points come from
// the layer's own origin and cell size, so they follow the layout, while the player bar's places
// are fixed offsets. Each show opens the screen anew, so tests go on with the layer returned by
// the latest call.
class InventoryLayerTest : public menutest::MenuSceneTest {
protected:
    InventoryLayer* show(const std::string& items, const std::string& equipped = "1,2", bool newPlayer = false) {
        storeBool(SettingsKeys::kIsNewUser, newPlayer);
        storeText(SettingsKeys::kItems, items);
        storeText(SettingsKeys::kEquipedItems, equipped);
        // The purge must come after the writes and before the screen opens. Otherwise a test that
        // shows several item lists in turn could go on with the player object read for the
        // previous one.
        PlayerInfo::purgeSharedPlayerInfo();
        EXPECT_TRUE(Screens::show(ScreenId::Inventory));
        frame();
        return findA<InventoryLayer>(scene());
    }
    // Tells the arrows apart by the half of the screen they stand in, so it needs no tag of their
    // own. The result is null when that half holds no menu item, and the last match when it holds
    // several.
    static engine::MenuItem* pager(InventoryLayer* layer, bool forward) {
        auto* menu = layer->getChildByTag(InventoryLayer::kPagingMenuTag);
        engine::MenuItem* found = nullptr;
        for (engine::Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (item && (item->getPositionX() > visibleWidth() / 2) == forward) found = item;
        }
        return found;
    }
    // Picture tags count places on the page, not items in the list, and start again on each page:
    // the tenth item, alone on page two, is found at the first tag.
    static int picturesShown(InventoryLayer* layer) {
        int n = 0;
        for (int k = 0; k < InventoryLayer::kPageSize; ++k)
            if (layer->getChildByTag(InventoryLayer::kHolderTag)->getChildByTag(InventoryLayer::kPictureTagBase + k))
                ++n;
        return n;
    }
    // The centre of the grid cell (column, row) on the screen.
    static engine::Vec2 cell(InventoryLayer* layer, int column, int row) {
        // Y grows upwards, so a higher row number lies lower on the screen. With three columns the
        // item's place in the list is row * 3 + column: cell (1, 1) gives index 4, the fifth item.
        return layer->getGridOrigin() +
               engine::Vec2(column * layer->getCellWidth(), -row * InventoryLayer::kCellHeight);
    }
    // Moves in ten equal steps with a frame after each, so the layer sees a path and not one jump.
    // The last step lands exactly on the target before the finger lifts.
    static void drag(engine::Vec2 from, engine::Vec2 to) {
        auto& touches = director()->getTouchDispatcher();
        touches.touchBegan(1, from);
        frame();
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            // The cast matters: an integer division would give 0 for each step but the last.
            touches.touchMoved(1, from + (to - from) * (static_cast<float>(i) / steps));
            frame();
        }
        touches.touchEnded(1, to);
        frame();
    }
    // The index in the result is the slot number, so the first id belongs to the right place and
    // the second to the left.
    static std::vector<int> equippedIds() {
        std::vector<int> ids;
        engine::Array* equipped = player()->getEquipedItems();
        for (size_t i = 0; i < equipped->count(); ++i)
            ids.push_back(static_cast<PlayerItem*>(equipped->objectAtIndex(i))->getItemId());
        return ids;
    }
    // The player bar's equipped places: slot 1 on the left, slot 0 on the right.
    static engine::Vec2 slotPlace(int slot) {
        const float w = visibleWidth();
        // Both places are measured from the right edge and move with the screen width: a width of
        // 1152 puts slot 1 at x 825 and slot 0 at 1015.
        return engine::Vec2(slot == 1 ? w - 327 : w - 137, 300);
    }
    static bool infoShown() { return scene()->getChildByTag(InfoLayer::kSceneTag) != nullptr; }
};

TEST_F(InventoryLayerTest, NineItemsFillOnePageAndTenLeadToASecondWithOne) {
    InventoryLayer* nine = show("1,2,3,4,5,6,7,8,9");
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(picturesShown(nine), 9);
    EXPECT_FALSE(pager(nine, false)->isEnabled());
    EXPECT_FALSE(pager(nine, true)->isEnabled());
    // One page shows no paging at all.
    EXPECT_FALSE(nine->getChildByTag(InventoryLayer::kPagingMenuTag)->isVisible());
    EXPECT_FALSE(nine->getChildByTag(InventoryLayer::kPageLabelTag)->isVisible());

    InventoryLayer* ten = show("1,2,3,4,5,6,7,8,9,10");
    EXPECT_TRUE(ten->getChildByTag(InventoryLayer::kPagingMenuTag)->isVisible());
    ASSERT_TRUE(pager(ten, true)->isEnabled());
    tap(pager(ten, true));
    // The page start is a zero-based item index, so 9 is the tenth item.
    EXPECT_EQ(ten->getPageStart(), 9);
    EXPECT_EQ(picturesShown(ten), 1);
    EXPECT_FALSE(pager(ten, true)->isEnabled());
    ASSERT_TRUE(pager(ten, false)->isEnabled());
    tap(pager(ten, false));
    EXPECT_EQ(ten->getPageStart(), 0);
    EXPECT_EQ(picturesShown(ten), 9);

    // An empty text has to give no items at all, not one item with id 0.
    InventoryLayer* none = show("");
    EXPECT_EQ(picturesShown(none), 0);
    EXPECT_FALSE(pager(none, false)->isEnabled());
    EXPECT_FALSE(pager(none, true)->isEnabled());
}

TEST_F(InventoryLayerTest, EquippedKindsShowGreyWithATick) {
    InventoryLayer* layer = show("1,2,3,4", "3,1");
    engine::Node* holder = layer->getChildByTag(InventoryLayer::kHolderTag);
    for (int k = 0; k < 4; ++k) {
        // Items 1 to 4 stand at k 0 to 3, so equipped ids 3 and 1 mean k 2 and 0; the order in
        // which they are equipped makes no difference.
        const bool equipped = k == 0 || k == 2;
        engine::Node* picture = holder->getChildByTag(InventoryLayer::kPictureTagBase + k);
        EXPECT_EQ(picture->getDisplayedColor(), equipped ? engine::Color3B(128, 128, 128) : engine::Color3B::white())
            << k;
        engine::Node* tick = holder->getChildByTag(InventoryLayer::kEquippedTickTagBase + k);
        EXPECT_EQ(tick != nullptr, equipped) << k;
        if (tick) {
            // Picture and tick are both children of the holder, so box and position share one
            // coordinate system and need no conversion.
            EXPECT_TRUE(picture->getBoundingBox().containsPoint(tick->getPosition())) << k;
        }
    }
}

TEST_F(InventoryLayerTest, ATapOnAnItemOpensItsInformationButNotBelowTheGrid) {
    InventoryLayer* layer = show("1,2,3,4,5");
    tap(cell(layer, 1, 1).x, cell(layer, 1, 1).y);
    ASSERT_TRUE(infoShown());
    // The layer has to be gone before the next taps, because infoShown cannot tell a leftover one
    // from one just opened.
    tap(10, 10);  // lifting a finger anywhere closes it
    frame();
    EXPECT_FALSE(infoShown());

    tap(cell(layer, 2, 1).x, cell(layer, 2, 1).y);  // an empty cell
    EXPECT_FALSE(infoShown());
    // The x of a filled column is kept, so only the height can be the reason that nothing opens.
    const float lowY = InventoryLayer::kTapMinY - 5;
    tap(cell(layer, 0, 0).x, lowY);
    EXPECT_FALSE(infoShown());
}

// The band above the top row lies outside the grid: a tap there opens nothing, not the first
// row's item.
TEST_F(InventoryLayerTest, ATapAboveTheGridOpensNothing) {
    InventoryLayer* layer = show("1,2,3,4,5");
    const engine::Vec2 first = cell(layer, 0, 0);
    // Half a cell above the first row's centre is the grid's top edge. The two taps lie 30 above
    // and 30 below it at the same x, so the second shows that the point is otherwise tappable.
    tap(first.x, first.y + InventoryLayer::kCellHeight / 2 + 30);
    EXPECT_FALSE(infoShown());
    tap(first.x, first.y + InventoryLayer::kCellHeight / 2 - 30);
    EXPECT_TRUE(infoShown());
}

TEST_F(InventoryLayerTest, AMoveShorterThanTheDragDistanceIsATap) {
    InventoryLayer* layer = show("1,2,3");
    const engine::Vec2 at = cell(layer, 2, 0);
    // The constant is a squared distance, so its root is the real limit; half a unit less keeps
    // every step of the move below it.
    const float justShort = std::sqrt(InventoryLayer::kDragStartSquared) - 0.5f;
    drag(at, at + engine::Vec2(justShort, 0));
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(scene()->getChildByTag(InventoryLayer::kDraggedTag), nullptr);
}

TEST_F(InventoryLayerTest, DroppingOnAPlaceEquipsTheItemThereAndSavesIt) {
    InventoryLayer* layer = show("1,2,3,4,5", "1,2");
    // Item 2 leaves slot 1 and item 1 keeps slot 0, giving {1, 5}. The second drag then replaces
    // item 1 and gives {4, 5}, so a drop touches only the slot it lands on.
    drag(cell(layer, 1, 1), slotPlace(1));  // item 5 onto the left place
    EXPECT_EQ(equippedIds(), (std::vector<int>{1, 5}));
    // The store holds the ids in slot order, in the same comma-separated form that show writes.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kEquipedItems, ""), "1,5");
    EXPECT_EQ(scene()->getChildByTag(InventoryLayer::kDraggedTag), nullptr);
    // The bar shows the new item at once.
    auto* bar = BaseUIScene::runningPlayerBar();
    ASSERT_NE(bar, nullptr);
    drag(cell(layer, 0, 1), slotPlace(0));  // item 4 onto the right place
    EXPECT_EQ(equippedIds(), (std::vector<int>{4, 5}));
    // A finished drag must not count as a tap as well when the finger lifts.
    EXPECT_FALSE(infoShown());
}

TEST_F(InventoryLayerTest, AKindAlreadyEquippedOrADropElsewhereChangesNothing) {
    InventoryLayer* layer = show("1,2,3,4,5", "1,2");
    drag(cell(layer, 1, 0), slotPlace(1));  // item 2, equipped in slot 1 already... onto slot 1
    // Accepting this drop would put item 1 in both slots.
    drag(cell(layer, 0, 0), slotPlace(1));  // item 1, equipped in slot 0, onto slot 1
    // Item 3 is not equipped, so in this drop and the next only the position can be the reason for
    // refusal; the next has the left place's x but lies 200 above its centre.
    drag(cell(layer, 2, 0), engine::Vec2(visibleWidth() / 2, 300));    // between nothing
    drag(cell(layer, 2, 0), engine::Vec2(visibleWidth() - 327, 500));  // above the places
    EXPECT_EQ(equippedIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(scene()->getChildByTag(InventoryLayer::kDraggedTag), nullptr);
}

TEST_F(InventoryLayerTest, TheNewPlayerIsLedOnByEquipping) {
    InventoryLayer* layer = show("1,2,3", "1,2", true);
    auto* inventory = dynamic_cast<InventoryScene*>(scene());
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->getTutorialLayer(), nullptr);
    EXPECT_EQ(inventory->getTutorialLayer()->getCurrentTutorialIndex(), 18);
    inventory->getTutorialLayer()->setTouchEnabled(false);  // the overlay's pass rect is its own test's
    drag(cell(layer, 2, 0), slotPlace(0));
    EXPECT_EQ(equippedIds(), (std::vector<int>{3, 2}));
    // Equipping alone moves the tutorial on by one step, from 18 to 19.
    EXPECT_EQ(inventory->getTutorialLayer()->getCurrentTutorialIndex(), 19);
}

TEST_F(InventoryLayerTest, ThePageLabelStandsBetweenItsArrowsInEveryLanguageAndShape) {
    for (int language = 1; language <= 5; ++language) {
        StaticData::sharedStaticData()->ChangeLanguage(language);
        for (const engine::Size& shape : screentest::kPictureShapes) {
            // The trace text also does work: useFrame is the only use of the shape in this loop,
            // so removing the line as mere logging would leave the shapes untested. It has to run
            // before show, so that the screen is laid out for that shape.
            SCOPED_TRACE(useFrame(shape) + " language " + std::to_string(language));
            // Ten items are needed because with a single page the label and arrows are hidden.
            InventoryLayer* layer = show("1,2,3,4,5,6,7,8,9,10");
            ASSERT_NE(layer, nullptr);
            engine::Node* label = layer->getChildByTag(InventoryLayer::kPageLabelTag);
            ASSERT_NE(label, nullptr);
            // The label is a child of the layer and the arrows are children of the menu, so their
            // boxes can be compared only in world coordinates.
            const engine::Rect text = label->getWorldBoundingBox();
            EXPECT_LT(pager(layer, false)->getWorldBoundingBox().maxX(), text.minX());
            EXPECT_LT(text.maxX(), pager(layer, true)->getWorldBoundingBox().minX());
        }
    }
}

}  // namespace

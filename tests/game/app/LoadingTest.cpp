// The loading overlay: which item it advertises (the clock's pick, walking on over gaps in the
// ids, and ending the walk for a table whose ids all lie out of the clock's range), where that
// item is shown, and that the overlay takes every touch before anything else.
#include <gtest/gtest.h>

#include "GameDatas.h"
#include "app/Layout.h"
#include "app/Loading.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Armature.h"
#include "fixtures/ScreenFixture.h"

namespace {

// An item table with these ids, all alike but for their names ("item <id>").
std::string itemTable(std::initializer_list<int> ids) {
    std::string xml = "<root>";
    for (int id : ids)
        xml += "<Item><ID>" + std::to_string(id) + "</ID><Name>item " + std::to_string(id) +
               "</Name><Pic>1</Pic><Rare>1</Rare><Active>1</Active><vala>3</vala><Passive>0</Passive><valp>0</valp>"
               "<Slot1>1</Slot1><Slot2>2</Slot2><Slot3>3</Slot3><Slot4>7</Slot4><Slot5>8</Slot5><Slot6>4</Slot6>"
               "<Slot7>1</Slot7><Slot8>2</Slot8></Item>";
    return xml + "</root>";
}

class LoadingTest : public screentest::ScreenTest {
protected:
    void useItems(std::initializer_list<int> ids) {
        GameData::clearData();
        GameData::readItems(itemTable(ids), GameData::itemDataMap);
        ASSERT_EQ(GameData::itemDataMap.size(), ids.size());
    }
    static int picked(int64_t now) {
        const ItemData* item = Loading::pickItem(now);
        return item ? item->getItemId() : -1;
    }
};

TEST_F(LoadingTest, TheClockPicksAnItemAndGapsWalkToTheNextId) {
    useItems({0, 1, 3, 4});  // four items: the clock points at 0 .. 3
    struct Case {
        int64_t now;
        int id;
    };
    for (const Case& c : {Case{1000, 0}, Case{1001, 1}, Case{1002, 3}, Case{1003, 3}})
        EXPECT_EQ(picked(c.now), c.id) << c.now;
    useItems({1, 2});  // 0 is missing: 1000 % 2 = 0 walks on to 1
    EXPECT_EQ(picked(1000), 1);
    EXPECT_EQ(picked(1001), 1);
}

TEST_F(LoadingTest, ATableWhoseIdsAllLieHighStillGivesAnItem) {
    useItems({100, 205, 310});  // none between 0 and 2
    EXPECT_EQ(picked(1000), 100);
    EXPECT_EQ(picked(1002), 100);
    useItems({});
    EXPECT_EQ(Loading::pickItem(1000), nullptr);
    // The overlay itself still opens over an empty table.
    EXPECT_NE(Loading::create(), nullptr);
}

TEST_F(LoadingTest, TheOverlayShowsTheItemAndTakesEveryTouchFirst) {
    engine::Scene* scene = Loading::scene();
    ASSERT_NE(scene, nullptr);
    auto* overlay = dynamic_cast<Loading*>(scene->getChildByTag(Loading::kSceneTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getOpacity(), Loading::kVeilAlpha);
    ASSERT_NE(overlay->getShownItem(), nullptr);

    // A screen below that would take every touch itself, before the popups' buttons even.
    auto* below = screentest::CountingLayer::create();
    below->setTouchPriority(-1000);
    scene->addChild(below, -1);
    director()->runWithScene(scene);
    frame();
    EXPECT_TRUE(director()->getTouchDispatcher().isRegistered(overlay));

    engine::Node* advert = overlay->getChildByTag(Loading::kAdvertTag);
    ASSERT_NE(advert, nullptr);
    auto* name = dynamic_cast<engine::Label*>(advert->getChildByTag(Loading::kItemNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), overlay->getShownItem()->getName());
    EXPECT_FLOAT_EQ(name->getWorldBoundingBox().midX(), 576);
    EXPECT_FLOAT_EQ(name->getWorldBoundingBox().minY(), 1860);
    auto* hero = dynamic_cast<engine::Armature*>(overlay->getChildByTag(Loading::kArmatureTag));
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    EXPECT_EQ(hero->getPosition(), engine::Vec2(576, 300));

    tap(engine::Vec2(576, 1024));
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(below->touches, 0);

    // On a tall phone the advert shrinks with the screen like every layout: the slot column stays on it.
    director()->setFrameSize(engine::Size(720, 1560));
    director()->setDesignResolutionFixedHeight(2048);
    auto* narrow = Loading::create();
    ASSERT_NE(narrow, nullptr);
    const float width = director()->getVisibleSize().width;  // 946
    engine::Node* narrowAdvert = narrow->getChildByTag(Loading::kAdvertTag);
    EXPECT_LT(narrowAdvert->getScale(), 1);
    EXPECT_FLOAT_EQ(narrowAdvert->getScale(), Layout::screenScale());
    for (engine::Node* part : narrowAdvert->getChildren()) EXPECT_LE(part->getWorldBoundingBox().maxX(), width);

    // Once gone it takes nothing more.
    overlay->removeFromParent();
    frame();
    EXPECT_FALSE(director()->getTouchDispatcher().isRegistered(overlay));
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(below->touches, 1);
}

}  // namespace

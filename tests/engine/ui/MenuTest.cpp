// Menus: the held item is highlighted, the callback runs on release inside with the sender,
// disabled items and hidden menus take nothing, and the looks follow the state.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Menu.h"

using engine::Menu;
using engine::MenuItemSprite;
using engine::Node;
using engine::Vec2;

namespace {

Node* look(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        auto record = [this](engine::Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->getTag()); };
        left = MenuItemSprite::create(look(200, 100), look(200, 100), look(200, 100), record);
        left->setTag(1);
        left->setPosition(300, 500);
        right = MenuItemSprite::create(look(200, 100), nullptr, record);
        right->setTag(2);
        right->setPosition(700, 500);
        menu = Menu::createWithItems({left, right});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        director->runWithScene(scene);
    }

    engine::Director* director = engine::Director::getInstance();
    engine::TouchDispatcher& touches = director->getTouchDispatcher();
    engine::Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite *left = nullptr, *right = nullptr;
    std::vector<int> pressed;
};

TEST_F(MenuTest, HeldItemShowsSelectedAndFiresOnReleaseInside) {
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    touches.touchBegan(0, Vec2(300, 500));
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    EXPECT_TRUE(pressed.empty());
    touches.touchEnded(0, Vec2(310, 510));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(left->getNormalImage()->isVisible());
}

TEST_F(MenuTest, HighlightFollowsTheFingerAndReleaseOutsideDoesNothing) {
    touches.touchBegan(0, Vec2(300, 500));
    touches.touchMoved(0, Vec2(700, 500));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    touches.touchMoved(0, Vec2(1500, 1500));
    touches.touchEnded(0, Vec2(1500, 1500));
    EXPECT_TRUE(pressed.empty());
    touches.touchBegan(0, Vec2(700, 500));
    touches.touchEnded(0, Vec2(300, 500));  // released over another item: neither fires
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, DisabledItemsAndHiddenOrDisabledMenusTakeNoTouch) {
    left->setEnabled(false);
    EXPECT_TRUE(left->getDisabledImage()->isVisible());
    touches.touchBegan(0, Vec2(300, 500));
    touches.touchEnded(0, Vec2(300, 500));
    right->setEnabled(false);  // no disabled look: the normal one stays
    EXPECT_TRUE(right->getNormalImage()->isVisible());
    right->setEnabled(true);
    menu->setVisible(false);
    touches.touchBegan(0, Vec2(700, 500));
    touches.touchEnded(0, Vec2(700, 500));
    menu->setVisible(true);
    menu->setEnabled(false);
    touches.touchBegan(0, Vec2(700, 500));
    touches.touchEnded(0, Vec2(700, 500));
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    right->setCallback([this](engine::Ref*) { menu->removeFromParent(); });
    touches.touchBegan(0, Vec2(700, 500));
    touches.touchEnded(0, Vec2(700, 500));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    touches.touchBegan(1, Vec2(300, 500));  // the menu is gone from the dispatcher too
    touches.touchEnded(1, Vec2(300, 500));
    EXPECT_TRUE(pressed.empty());
}

// One picture may serve as two looks of an item; replacing one of them keeps it for the other.
TEST_F(MenuTest, APictureSharedByTwoLooksStaysForTheOther) {
    Node* both = look(200, 100);
    MenuItemSprite* item = MenuItemSprite::create(both, both, nullptr, [](engine::Ref*) {});
    ASSERT_NE(item, nullptr);
    item->retain();
    Node* normal = look(200, 100);
    item->setNormalImage(normal);
    engine::AutoreleasePool::current().drain();  // only the item holds its pictures now
    EXPECT_EQ(both->getParent(), item);
    item->selected();
    EXPECT_TRUE(both->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    EXPECT_FALSE(both->isVisible());
    item->release();
}

// The menu can be rebuilt while a finger is down (a countdown refreshing its rows): the item
// being held goes, the rest of the touch must neither reach it nor fire anything.
TEST_F(MenuTest, AnItemRemovedWhileHeldIsLetGo) {
    for (bool moveFirst : {false, true}) {
        touches.touchBegan(0, Vec2(300, 500));
        ASSERT_EQ(menu->getSelectedItem(), left);
        menu->removeChild(left);
        engine::AutoreleasePool::current().drain();  // nothing else holds it now
        if (moveFirst) touches.touchMoved(0, Vec2(305, 505));
        touches.touchEnded(0, Vec2(300, 500));
        EXPECT_TRUE(pressed.empty()) << moveFirst;
        EXPECT_EQ(menu->getSelectedItem(), nullptr) << moveFirst;

        left = MenuItemSprite::create(look(200, 100), nullptr, [this](engine::Ref*) { pressed.push_back(1); });
        left->setPosition(300, 500);
        menu->addChild(left);
    }
    touches.touchBegan(0, Vec2(300, 500));
    touches.touchEnded(0, Vec2(300, 500));
    EXPECT_EQ(pressed, (std::vector<int>{1}));  // the menu still works afterwards
}

}  // namespace

namespace {

TEST(MenuItemImageTest, LoadsItsPicturesAndRefusesAMissingOne) {
    engine::FileUtils::getInstance()->setResourceRoot(ZV_SOURCE_DIR "/tests/data/ui");
    auto* item = engine::MenuItemImage::create("button.png", "button_on.png", [](engine::Ref*) {});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), item->getNormalImage()->getContentSize());
    EXPECT_GT(item->getContentSize().width, 0);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(engine::MenuItemImage::create("missing.png", "", [](engine::Ref*) {}), nullptr);
}

}  // namespace

// The shop's screens, headless, with a stock of our own in Global::promotionItems: the menu of
// banners, the deal lists and their order, buying (free, discounted, too little cocoa, a double
// tap, every row greying at once), the countdown, the cocoa and social screens, the daily bonus
// and the promotion over the hub.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "GameDatas.h"
#include "app/ConfirmPopupLayer.h"
#include "app/Global.h"
#include "app/HostCallbacks.h"
#include "app/HostSetup.h"
#include "app/MessagePopupLayer.h"
#include "app/NotEnoughCocoaPopup.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/menus/MenuFixture.h"
#include "menus/InfoLayer.h"
#include "menus/PlayerBarLayer.h"
#include "menus/StageSelectScene.h"
#include "platform/ads/VideoAdPlugin.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "profile/PlayerItem.h"
#include "shop/CocoaLayer.h"
#include "shop/DailyBonusPopupLayer.h"
#include "shop/DailyDealCell.h"
#include "shop/DailyDealLayer.h"
#include "shop/EventHandler.h"
#include "shop/CountdownText.h"
#include "shop/FacebookLayer.h"
#include "shop/GizmekCell.h"
#include "shop/GizmekScene2.h"
#include "shop/GizmekShopItem.h"
#include "shop/PromotionLayer.h"
#include "shop/PurchasePopupLayer.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

namespace {

// One offer as a test writes it: the item, the cocoa asked and whether the price server set that
// price. The list price is not held here. It follows from the item's rarity, so whether an offer
// counts as regular or as a deal shows only against the ranges noted below.
struct Offer {
    int itemId;
    int price;
    bool server;
};
// Items 1-22 are copper (list price 2), 23-36 silver (5), 37 on gold (20).
const std::vector<Offer> kDrawnSix = {{30, 5, false}, {5, 2, false},   {38, 20, false},
                                      {10, 2, false}, {37, 20, false}, {24, 5, false}};
// Item 40 is gold with a list price of 20, so 10 is exactly half. The false flag makes it a drawn
// deal, not an offer of the price server.
const Offer kHalfPriceDeal = {40, 10, false};

// Opens the real shop screens over a stock the test chooses and reads the node tree back. Tests
// set up the player and the stock first and open a screen after that, then drive the screen's own
// handlers directly. Balances are checked twice: in memory through player() and in the settings
// file through onDisk.
class ShopScreensTest : public menutest::MenuSceneTest {
protected:
    // The hub test further down undoes this by storing a time 86400 seconds earlier, which makes
    // the bonus due again.
    void SetUp() override {
        menutest::MenuSceneTest::SetUp();
        // Today's bonus taken already: the hub adds no cocoa of its own.
        store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(menutest::kNoon));
    }
    // Replaces the whole stock with the offers in the order given, so a test can pass them
    // unsorted and see how a screen orders them. at() throws for an id the item table lacks, where
    // operator[] would quietly add an empty entry.
    static void useStock(std::vector<Offer> offers) {
        engine::Array* stock = engine::Array::create();
        for (const Offer& o : offers)
            stock->addObject(
                GizmekShopItem::create(PlayerItem::create(GameData::itemDataMap.at(o.itemId)), o.price, o.server));
        Global::setPromotionItems(stock);
    }
    // The banner menu is recognised by its table's tag on the current screen. A shop with no
    // screen counts as not showing it.
    static bool showsMenu(GizmekScene2* shop) {
        return shop->getScreen() && shop->getScreen()->getChildByTag(GizmekScene2::kTableTag);
    }
    // With the new-user flag cleared, the shop opens on the banner menu; with it left alone, the
    // shop goes straight to the daily deals with the tutorial running. Tests call this before they
    // open a screen.
    static void returningPlayer(int cocoa) {
        storeBool(SettingsKeys::kIsNewUser, false);
        store(SettingsKeys::kCocoa, cocoa);
    }
    // Returns null when the running scene turns out not to be the shop, so callers assert on the
    // result before using it where a failure would otherwise crash the run.
    GizmekScene2* openShop() {
        // EXPECT and not ASSERT: a fatal assertion returns without a value and so compiles only in
        // a function returning void.
        EXPECT_TRUE(Screens::show(ScreenId::Shop));
        frame();
        return dynamic_cast<GizmekScene2*>(running());
    }
    // Goes through the shop's own handlers for the two banners, not through a touch on the table.
    // Any type other than kDailyDeal opens the limited offers. The result is null when the shop
    // did not open or its current screen is no deal list.
    DailyDealLayer* openDeals(int type) {
        GizmekScene2* shop = openShop();
        if (!shop) return nullptr;
        if (type == DailyDealLayer::kDailyDeal)
            shop->onDailyDeal();
        else
            shop->onLimitedOffer();
        frame();
        return dynamic_cast<DailyDealLayer*>(shop->getScreen());
    }
    // The item ids of a deal list as they read from the top of the screen (0: the empty row).
    static std::vector<int> readFromTop(DailyDealLayer* deals) {
        std::vector<int> ids;
        engine::TableView* table = deals->getTableView();
        // Rows count from the bottom of the screen, so the walk starts at the last one. Row 0 is
        // the empty row and row r holds offer r - 1: with six offers there are seven rows, row 6
        // reads offer 5, row 1 reads offer 0, and row 0 gives the closing 0.
        for (long row = deals->numberOfCellsInTableView(table) - 1; row >= 0; --row) {
            // An object that is no GizmekShopItem also ends up as 0, so a 0 anywhere but at the
            // end of the result points to a wrong entry in the offers.
            auto* offer = row > 0 ? dynamic_cast<GizmekShopItem*>(deals->getOffers()->objectAtIndex(row - 1)) : nullptr;
            ids.push_back(offer ? offer->getItem()->getItemId() : 0);
        }
        return ids;
    }
    // Finds the rows that are nodes in the tree at this moment. It does not ask the table for rows
    // it holds no cell for, so the result may be shorter than the list of offers.
    static std::vector<DailyDealCell*> rowsOf(DailyDealLayer* deals) {
        std::vector<DailyDealCell*> rows;
        collect(deals->getTableView(), rows);
        return rows;
    }
    // Walks depth first, a parent before its children, and appends to the caller's vector without
    // clearing it.
    static void collect(engine::Node* node, std::vector<DailyDealCell*>& rows) {
        if (auto* row = dynamic_cast<DailyDealCell*>(node)) rows.push_back(row);
        for (engine::Node* child : node->getChildren()) collect(child, rows);
    }
    // Gives the first matching row in tree order, or null. The empty row has no offer and is
    // passed over. When an item is in the stock twice, use rowsOf and filter, as the double-tap
    // test does.
    static DailyDealCell* rowOf(DailyDealLayer* deals, int itemId) {
        for (DailyDealCell* row : rowsOf(deals))
            if (row->getOffer() && row->getOffer()->getItem()->getItemId() == itemId) return row;
        return nullptr;
    }
    // The label's whole text has to match, not a part of it. Being in the tree is enough: whether
    // the label is visible or on the screen is not looked at.
    static bool showsText(engine::Node* root, const std::string& text) {
        return find(root, [&](engine::Node* n) {
                   auto* label = dynamic_cast<engine::Label*>(n);
                   return label && label->getString() == text;
               }) != nullptr;
    }
    // Like showsText, this proves that a sprite with the frame is in the tree, not that the player
    // can see it.
    static bool showsFrame(engine::Node* root, const std::string& frame) {
        return find(root, [&](engine::Node* n) {
                   auto* sprite = dynamic_cast<engine::Sprite*>(n);
                   return sprite && sprite->getSpriteFrameName() == frame;
               }) != nullptr;
    }
    // The market is set before the framework starts, and the item details are refreshed last, once
    // there is a started store to ask. Tests that buy a pack or open the purchase popup call this
    // first.
    void startStore() {
        market_ = std::make_shared<platform::iap::ScriptedMarket>();
        platform::iap::Store::getInstance()->setMarket(market_);
        // ASSERT returns from the function it stands in, so a failed start ends this helper and
        // the calling test carries on.
        ASSERT_TRUE(HostSetup::startPurchaseFramework(&storeEvents_));
        platform::iap::Store::getInstance()->refreshMarketItemsDetails();
    }
    // What a process starting now would read: the store's file, not this process's memory.
    static int onDisk(const char* key) {
        // A second store opened on the same directory reads what has been flushed. The default of
        // -1 keeps a key that was never written apart from a stored 0, which matters where a test
        // expects 0 on disk.
        engine::UserDefault fromDisk(engine::FileUtils::getInstance()->getWritablePath(), engine::FileLayer::posix());
        return fromDisk.getIntegerForKey(key, -1);
    }
    // Compared with player()->getCocoa(), this tells whether a change of the balance has already
    // been saved or exists in memory alone.
    static int savedCocoa() { return onDisk(SettingsKeys::kCocoa); }

    // The framework is given this object's address, so it is a member and lives as long as the
    // test does.
    EventHandler storeEvents_;
    // Set by startStore and null in the tests that don't call it.
    std::shared_ptr<platform::iap::ScriptedMarket> market_;
};

// returningPlayer is left out here on purpose of the case: the flag stays as it is for a new
// player, which is what brings up the deal list and the tutorial without a touch.
TEST_F(ShopScreensTest, ANewPlayerLandsOnTheDailyDealsWithTheTutorialAndAnOfferMovesIt) {
    useStock({kDrawnSix.begin(), kDrawnSix.end()});
    GizmekScene2* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto* deals = dynamic_cast<DailyDealLayer*>(shop->getScreen());
    ASSERT_NE(deals, nullptr);
    EXPECT_EQ(deals->getType(), DailyDealLayer::kDailyDeal);
    ASSERT_NE(deals->getTutorialLayer(), nullptr);
    EXPECT_EQ(deals->getTutorialLayer()->getCurrentTutorialIndex(), 23);
    EXPECT_EQ(hostCalls("logEvent"), 0) << "no shop_click for a new player";

    // The table may hold no cell for the bottom row when it lies out of view, hence the test for
    // null. The tutorial step must be unchanged either way.
    engine::TableViewCell* empty = deals->getTableView()->cellAtIndex(0);
    if (empty) deals->tableCellTouched(deals->getTableView(), empty);
    EXPECT_EQ(deals->getTutorialLayer()->getCurrentTutorialIndex(), 23) << "the empty row does nothing";
    // Six offers and the empty row make rows 0 to 6, so row 6 is the offer at the top.
    engine::TableViewCell* top = deals->getTableView()->cellAtIndex(6);
    ASSERT_NE(top, nullptr);
    deals->tableCellTouched(deals->getTableView(), top);
    EXPECT_EQ(deals->getTutorialLayer()->getCurrentTutorialIndex(), 24);
    engine::Node* card = deals->getChildByTag(DailyDealLayer::kInfoTag);
    ASSERT_NE(card, nullptr);
    // The tutorial's next speech stands over the item's card, not under it.
    EXPECT_LT(card->getLocalZOrder(), deals->getTutorialLayer()->getLocalZOrder());
}

TEST_F(ShopScreensTest, TheShopTutorialFramesTheTopOfferOnEveryShape) {
    useStock(kDrawnSix);
    for (const engine::Size& shape : screentest::kPictureShapes) {
        // The frame size is set before the shop opens, so the screen is laid out for the shape
        // under test. useFrame also returns the text that names the shape in a failure.
        SCOPED_TRACE(useFrame(shape));
        auto* deals = dynamic_cast<DailyDealLayer*>(openShop()->getScreen());
        ASSERT_NE(deals, nullptr);
        TutorialData* step = deals->getTutorialLayer()->getCurrentTutorialData();
        ASSERT_NE(step->getHighlightBox(), nullptr);
        engine::TableViewCell* top = deals->getTableView()->cellAtIndex(6);
        ASSERT_NE(top, nullptr);
        // The table's cell is a wrapper; the offer's row is a node somewhere inside it.
        auto* row =
            dynamic_cast<DailyDealCell*>(find(top, [](engine::Node* n) { return dynamic_cast<DailyDealCell*>(n); }));
        ASSERT_NE(row, nullptr);
        // The frame name comes from the item's own data, which tells its picture from the other
        // sprites of the row, such as the bean or the price.
        std::string frameName;
        row->getOffer()->getItem()->getItemData()->getItemFramename(frameName);
        engine::Node* picture = find(row, [&](engine::Node* n) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            return sprite && sprite->getSpriteFrameName() == frameName;
        });
        ASSERT_NE(picture, nullptr);
        // The picture hangs in the table and the highlight box belongs to the tutorial, so their
        // positions compare only in world coordinates. The centres have to agree within 30 units;
        // the two sizes are not compared.
        const engine::Rect target = picture->getWorldBoundingBox();
        const engine::Rect frame = step->getHighlightBox()->getWorldBoundingBox();
        EXPECT_NEAR(frame.midX(), target.midX(), 30);
        EXPECT_NEAR(frame.midY(), target.midY(), 30);
        EXPECT_GE(frame.minX(), 0) << "whole on the screen";
        // The tutorial asks for a touch on the framed item, so the area it accepts touches in has
        // to include the middle of the picture.
        EXPECT_TRUE(step->getTouchEnableRect().containsPoint(engine::Vec2(target.midX(), target.midY())));
    }
}

// The banner menu and the deal list end above the cocoa panel (and its bean) on every shape, so
// neither a banner nor the last offer lies under it; a deal row's price stands beside its bean.
TEST_F(ShopScreensTest, TheListsEndAboveTheCocoaPanelAndPricesStandBesideTheBean) {
    returningPlayer(3);
    useStock(kDrawnSix);
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        GizmekScene2* shop = openShop();
        ASSERT_NE(shop, nullptr);
        seconds(0.5);  // the cocoa panel slides up
        ASSERT_NE(shop->getPlayerBar(), nullptr);
        engine::Node* panel = shop->getPlayerBar()->getCocoaPanel();
        ASSERT_NE(panel, nullptr);
        // Pieces of the panel, the bean among them, can stand out above the panel's own box. The
        // top is therefore the highest edge of the panel and its direct children.
        float panelTop = panel->getWorldBoundingBox().maxY();
        for (engine::Node* piece : panel->getChildren())
            panelTop = std::max(panelTop, piece->getWorldBoundingBox().maxY());
        engine::Node* menu = shop->getScreen()->getChildByTag(GizmekScene2::kTableTag);
        ASSERT_NE(menu, nullptr);
        EXPECT_GE(menu->getWorldBoundingBox().minY(), panelTop) << "the banner menu";

        shop->onDailyDeal();
        frame();
        auto* deals = dynamic_cast<DailyDealLayer*>(shop->getScreen());
        ASSERT_NE(deals, nullptr);
        EXPECT_GE(deals->getTableView()->getWorldBoundingBox().minY(), panelTop) << "the deal list";
        for (DailyDealCell* row : rowsOf(deals)) {
            // A row without a content node shows no price and has nothing to compare.
            engine::Node* content = row->getChildByTag(DailyDealCell::kContentTag);
            if (!content) continue;
            engine::Node* bean = nullptr;
            engine::Node* price = nullptr;
            for (engine::Node* piece : content->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(piece);
                if (!sprite) continue;
                if (sprite->getSpriteFrameName() == "icon_cocoa.png") bean = sprite;
                // rfind with position 0 asks whether the name begins with the prefix:
                // "shop_price_100.png" does, "shop_price_discount.png" does not. A half-price
                // badge such as "shop_price_050off_03.png" would match as well, so the stock for
                // this test holds offers at list price alone.
                if (sprite->getSpriteFrameName().rfind("shop_price_0", 0) == 0 ||
                    sprite->getSpriteFrameName().rfind("shop_price_1", 0) == 0 ||
                    sprite->getSpriteFrameName().rfind("shop_price_2", 0) == 0)
                    price = sprite;
            }
            if (!bean || !price) continue;
            // The price may reach at most 10 units into the bean's box: with the bean's right edge
            // at 100, the price has to start at 90 or further right.
            EXPECT_GE(price->getWorldBoundingBox().minX(), bean->getWorldBoundingBox().maxX() - 10)
                << "the price beside the bean";
        }
    }
}

TEST_F(ShopScreensTest, TheMenuShowsFourBannersDailyDealsFirstAndASubScreenComesBack) {
    returningPlayer(0);
    GizmekScene2* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(showsMenu(shop));
    auto* table = dynamic_cast<engine::TableView*>(shop->getScreen()->getChildByTag(GizmekScene2::kTableTag));
    ASSERT_NE(table, nullptr);
    // The highest banner on the screen is the daily deals, the lowest the social pages.
    GizmekCell* highest = nullptr;
    GizmekCell* lowest = nullptr;
    // A row out of view may have no cell, so the loop compares the drawn heights of the cells that
    // exist. Going by height and not by row number makes the check hold for what the player sees,
    // whichever way the table counts.
    for (long row = 0; row < 4; ++row) {
        if (engine::TableViewCell* cell = table->cellAtIndex(row)) {
            auto* banner = dynamic_cast<GizmekCell*>(cell->getChildByTag(GizmekScene2::kCellTag));
            if (!highest || banner->getWorldBoundingBox().midY() > highest->getWorldBoundingBox().midY())
                highest = banner;
            if (!lowest || banner->getWorldBoundingBox().midY() < lowest->getWorldBoundingBox().midY()) lowest = banner;
        }
    }
    ASSERT_NE(highest, nullptr);
    EXPECT_EQ(highest->getType(), GizmekCell::kDailyDeal);

    // The recording host has no network: the cocoa screen opens under a notice.
    const struct {
        // Rows count from the bottom here too: 0 is the social pages, 3 the daily deals. Rows 2
        // and 3 open the same class with a different type, so the class name alone does not tell
        // them apart.
        long row;
        const char* className;
        bool notice;
    } rows[] = {{0, "FacebookLayer", false},
                {1, "CocoaLayer", true},
                {2, "DailyDealLayer", false},
                {3, "DailyDealLayer", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Row 0 may lie below the view: a cell of the row stands in for the touch.
        engine::TableViewCell* cell = engine::TableViewCell::create();
        cell->setIdx(r.row);
        // The table argument is null; the cell's index alone picks the sub-screen.
        shop->tableCellTouched(nullptr, cell);
        frame();
        ASSERT_NE(shop->getScreen(), nullptr);
        EXPECT_STREQ(shop->getScreen()->getClassName(), r.className);
        EXPECT_TRUE(GameData::bExitBlock) << "the player bar leaves the back key to the sub-screen";
        // Under a notice it takes two presses of the back key to reach the menu. The first closes
        // the notice and must leave the sub-screen standing; the second, below, leaves the
        // sub-screen.
        if (r.notice) {
            ASSERT_NE(findA<MessagePopupLayer>(shop->getScreen()), nullptr);
            back();
            frame();
            EXPECT_EQ(findA<MessagePopupLayer>(shop->getScreen()), nullptr);
            EXPECT_STREQ(shop->getScreen()->getClassName(), r.className) << "the key closed the notice only";
        }
        back();
        frame();
        EXPECT_TRUE(showsMenu(shop)) << "back on the menu";
        // Comparing the pointer shows that the scene is the same object, not a new shop that
        // happens to show the menu too.
        EXPECT_EQ(running(), shop) << "the back key left the shop alone";
    }
}

TEST_F(ShopScreensTest, TheDealListsKeepTheirOffersReadGoldSilverCopperAscendingThenTheEmptyRow) {
    returningPlayer(0);
    // The stock goes in as 30, 5, 38, 10, 37, 24, 40. The daily list must read 37, 38 (gold), 24,
    // 30 (silver), 5, 10 (copper), and leave out 40, whose price of 10 is below its list price of
    // 20.
    std::vector<Offer> stock = kDrawnSix;
    stock.push_back(kHalfPriceDeal);
    useStock(stock);
    DailyDealLayer* daily = openDeals(DailyDealLayer::kDailyDeal);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(readFromTop(daily), (std::vector<int>{37, 38, 24, 30, 5, 10, 0}));
    EXPECT_FALSE(showsFrame(daily, "shop_price_discount.png"));

    DailyDealLayer* limited = openDeals(DailyDealLayer::kLimitedOffer);
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(readFromTop(limited), (std::vector<int>{40, 0}));
    EXPECT_TRUE(showsFrame(limited, "shop_price_050off_03.png")) << "the gold half-price badge";
    EXPECT_TRUE(showsFrame(limited, "shop_price_100.png")) << "10 cocoa";

    // The price server's offers take the deal's place; an offer above its list price is in neither list.
    stock = kDrawnSix;
    // Item 25 is silver at 2 instead of 5 and item 12 copper for nothing, so both are deals,
    // silver first. Item 3 is copper at 9 instead of 2: dearer than its list price, it is neither
    // a regular offer nor a deal.
    stock.push_back({25, 2, true});
    stock.push_back({12, 0, true});
    stock.push_back({3, 9, true});
    useStock(stock);
    EXPECT_EQ(readFromTop(openDeals(DailyDealLayer::kLimitedOffer)), (std::vector<int>{25, 12, 0}));
    EXPECT_EQ(readFromTop(openDeals(DailyDealLayer::kDailyDeal)), (std::vector<int>{37, 38, 24, 30, 5, 10, 0}));
}

// The balance is 0, so the purchase can go through only if a price of 0 is accepted without any
// cocoa at hand.
TEST_F(ShopScreensTest, AFreeOfferShowsFreeWithoutTheBadgeAndCostsNothing) {
    returningPlayer(0);
    useStock({{12, 0, true}});
    DailyDealLayer* limited = openDeals(DailyDealLayer::kLimitedOffer);
    ASSERT_NE(limited, nullptr);
    DailyDealCell* row = rowOf(limited, 12);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(showsText(row, StaticData::stringFromKey("shop_free")));
    EXPECT_TRUE(showsFrame(row, "shop_price_discount.png"));
    // The free offer carries the discount frame but none of the half-price badges, whatever their
    // ending, hence the match on the beginning of the name.
    EXPECT_FALSE(find(row, [](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->getSpriteFrameName().rfind("shop_price_050off", 0) == 0;
    }));
    row->onUnlock(row->getBuyButton());
    EXPECT_EQ(player()->getCocoa(), 0);
    EXPECT_TRUE(player()->hasItem(row->getOffer()->getItem()));
    EXPECT_TRUE(limited->isAnimationPlaying());
    // 4.1 seconds outlast the item-got animation, after which the list takes purchases again.
    run(4.1);
    EXPECT_FALSE(limited->isAnimationPlaying());
}

TEST_F(ShopScreensTest, BuyingSavesFirstGreysEveryRowOfTheItemAtOnceAndADoubleTapChargesOnce) {
    returningPlayer(50);
    // Item 24 is in the stock twice, which gives two rows for one item: buying through either has
    // to close both.
    useStock({{24, 5, false}, {30, 5, false}, {24, 5, false}});
    DailyDealLayer* deals = openDeals(DailyDealLayer::kDailyDeal);
    ASSERT_NE(deals, nullptr);
    std::vector<DailyDealCell*> rows24;
    for (DailyDealCell* row : rowsOf(deals))
        if (row->getOffer() && row->getOffer()->getItem()->getItemId() == 24) rows24.push_back(row);
    ASSERT_EQ(rows24.size(), 2u);

    // The second tap comes before a frame passes.
    rows24[0]->onUnlock(rows24[0]->getBuyButton());
    rows24[0]->onUnlock(rows24[0]->getBuyButton());
    rows24[1]->onUnlock(rows24[1]->getBuyButton());
    // Three taps on item 24 at 5 cocoa cost 5 once: 50 - 5 = 45. Without a guard that works before
    // the next frame, the later taps would take it to 40 or 35.
    EXPECT_EQ(player()->getCocoa(), 45);
    EXPECT_EQ(savedCocoa(), 45) << "saved before it shows";
    // The item list is saved as text; finding "24" in it shows that the purchase reached the
    // settings along with the new balance.
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kItems).find("24"), std::string::npos);
    for (DailyDealCell* row : rows24) {
        EXPECT_FALSE(row->getBuyButton()->isEnabled());
        EXPECT_TRUE(showsText(row, StaticData::stringFromKey("shop_itemowned")));
    }
    EXPECT_TRUE(rowOf(deals, 30)->getBuyButton()->isEnabled());
    // The extra taps must not bring up a popup either, such as the notice about too little cocoa.
    EXPECT_EQ(deals->getChildByTag(DailyDealLayer::kPopupTag), nullptr);

    // While the item-got animation plays, another offer can't be bought or opened.
    rowOf(deals, 30)->onUnlock(rowOf(deals, 30)->getBuyButton());
    // Item 30 costs 5, so a purchase that slipped through during the animation would show here as
    // 40. The same tap after the animation does bring the balance to 40.
    EXPECT_EQ(player()->getCocoa(), 45);
    run(4.1);
    rowOf(deals, 30)->onUnlock(rowOf(deals, 30)->getBuyButton());
    EXPECT_EQ(player()->getCocoa(), 40);

    // A row built later knows its item is owned.
    DailyDealLayer* again = openDeals(DailyDealLayer::kDailyDeal);
    EXPECT_FALSE(rowOf(again, 24)->getBuyButton()->isEnabled());
}

// Follows the whole way from a refused purchase to a successful one: 3 cocoa against a price of 5,
// the notice, the purchase popup, a pack of 10, then the same row again, ending at 3 + 10 - 5 = 8.
TEST_F(ShopScreensTest, TooLittleCocoaLeadsThroughTheNoticeToAPackThatAddsExactlyItsAmount) {
    returningPlayer(3);
    startStore();
    useStock({{24, 5, false}});
    DailyDealLayer* deals = openDeals(DailyDealLayer::kDailyDeal);
    ASSERT_NE(deals, nullptr);
    DailyDealCell* row = rowOf(deals, 24);
    row->onUnlock(row->getBuyButton());
    EXPECT_EQ(player()->getCocoa(), 3);
    EXPECT_FALSE(player()->hasItem(row->getOffer()->getItem()));
    // The notice and the purchase popup sit under the same tag on the deal screen, so the cast
    // tells which of them is there. The second takes the place of the first.
    auto* notice = dynamic_cast<NotEnoughCocoaPopup*>(deals->getChildByTag(DailyDealLayer::kPopupTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), DailyDealLayer::kPopupZ);

    // The event goes through the button itself, so its wiring to the handler is tested along with
    // the handler.
    notice->getPositiveButton()->sendActionsForControlEvents(engine::Control::TOUCH_UP_INSIDE);
    frame();
    auto* purchase = dynamic_cast<PurchasePopupLayer*>(deals->getChildByTag(DailyDealLayer::kPopupTag));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(findA<NotEnoughCocoaPopup>(deals), nullptr);
    ASSERT_EQ(purchase->getPackButtons().size(), 4u);
    // The first pack adds 10 cocoa, 3 + 10 = 13. The scripted market from startStore answers the
    // purchase, and the balance must be on disk as well as in memory.
    purchase->onIapButtonPress(purchase->getPackButtons()[0], engine::Control::TOUCH_DOWN);
    frame();
    EXPECT_EQ(player()->getCocoa(), 13);
    EXPECT_EQ(savedCocoa(), 13);

    // The back key closes the popup, not the deal screen.
    back();
    frame();
    EXPECT_EQ(deals->getChildByTag(DailyDealLayer::kPopupTag), nullptr);
    EXPECT_EQ(dynamic_cast<GizmekScene2*>(running())->getScreen(), deals);
    // The row found before the popups opened is still usable, because the deal screen stayed the
    // same object, as the check above shows.
    row->onUnlock(row->getBuyButton());
    EXPECT_EQ(player()->getCocoa(), 8);
}

// Every popup of the family draws at one scale on a given phone, whichever screen shows it: a
// plain question, the shop's notices and its purchase popup, the daily bonus.
TEST_F(ShopScreensTest, EveryPopupOfTheFamilyDrawsAtOneScaleOnEachShape) {
    returningPlayer(3);
    startStore();
    useStock({{24, 5, false}});
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        // The scale the player sees: the box as drawn against the box as laid out.
        const auto drawnScale = [](BasePopupLayer* popup) {
            return popup->getBox()->getWorldBoundingBox().size.width / BasePopupLayer::kBoxWidth;
        };
        // The popups are measured one after another and compared at the end, so that a failure
        // names the popup that differs.
        std::vector<std::pair<std::string, float>> seen;  // each popup as it was shown

        DailyDealLayer* deals = openDeals(DailyDealLayer::kDailyDeal);
        ASSERT_NE(deals, nullptr);
        auto* question = ConfirmPopupLayer::create("Sure?", nullptr);
        ASSERT_NE(question, nullptr);
        deals->addChild(question, DailyDealLayer::kPopupZ);
        seen.emplace_back("question", drawnScale(question));
        DailyDealCell* row = rowOf(deals, 24);
        // Needs a balance below the price of 5, otherwise this tap would buy the item and no
        // notice would appear. The last step of the loop sees to that for the next shape.
        row->onUnlock(row->getBuyButton());
        auto* notice = dynamic_cast<NotEnoughCocoaPopup*>(deals->getChildByTag(DailyDealLayer::kPopupTag));
        ASSERT_NE(notice, nullptr);
        seen.emplace_back("not enough cocoa", drawnScale(notice));
        notice->getPositiveButton()->sendActionsForControlEvents(engine::Control::TOUCH_UP_INSIDE);
        frame();
        auto* purchase = dynamic_cast<PurchasePopupLayer*>(deals->getChildByTag(DailyDealLayer::kPopupTag));
        ASSERT_NE(purchase, nullptr);
        seen.emplace_back("purchase", drawnScale(purchase));

        GizmekScene2* shop = openShop();
        shop->onGetCocoa();  // this machine is offline: the cocoa screen says so in a notice
        frame();
        auto* offline = findA<MessagePopupLayer>(shop->getScreen());
        ASSERT_NE(offline, nullptr);
        seen.emplace_back("offline notice", drawnScale(offline));
        // create() itself credits the bonus, before the popup is added to any scene.
        auto* bonus = DailyBonusPopupLayer::create([] {});  // credits today's cocoa
        ASSERT_NE(bonus, nullptr);
        shop->addChild(bonus);
        seen.emplace_back("daily bonus", drawnScale(bonus));
        // Brings the balance back to 3 whatever the bonus was: at 4 it adds -1, at 6 it adds -3.
        player()->addCocoa(3 - player()->getCocoa());  // too little for the deal again

        // The first popup, the plain question, sets the measure; the others have to match it
        // within 0.0001.
        const float expected = seen.front().second;
        for (const auto& [name, scale] : seen) EXPECT_NEAR(scale, expected, 1e-4) << name;
        // A 9 : 16 phone and a tablet show the family as laid out; a narrower phone scales it down.
        EXPECT_EQ(expected == 1.0f, shape.width / shape.height >= 9.0f / 16);
    }
}

// The stock changes with the device's local day: the deal screen counts to the next local
// midnight, in any time zone, as the deal of the day does.
TEST_F(ShopScreensTest, TheCountdownRunsToTheLocalMidnightWhenTheStockChanges) {
    const char* savedZone = std::getenv("TZ");
    // Copied at once, because the text getenv points to may change with the setenv calls below.
    // Afterwards the pointer itself serves only to tell an unset TZ from a set one.
    const std::string saved = savedZone ? savedZone : "";
    const struct {
        // POSIX zone texts give the offset to add to local time to get UTC, so the sign is the
        // reverse of the usual one: "<+08>-8" is UTC+8 and "<-05>5" is UTC-5.
        const char* zone;
        int64_t now;
        const char* shown;
    } cases[] = {
        {"UTC0", 1798156800, "24:00:00"},           // 2026-12-25 00:00 UTC
        {"UTC0", 1798156800 - 1, "00:00:01"},
        {"<+08>-8", 1798128000, "24:00:00"},        // 16:00 UTC is midnight at UTC+8
        {"<-05>5", 1798156800 + 3600, "04:00:00"},  // 01:00 UTC is 20:00 at UTC-5
    };
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // tzset makes the C library take up the new TZ. Conversions such as localtime_r are not
        // bound to look at the variable again on their own.
        tzset();
        // Exactly at midnight the count is a full day, "24:00:00" and not "00:00:00": the next
        // midnight is always the later one. One second earlier it is "00:00:01".
        EXPECT_EQ(DailyDealLayer::countdownText(c.now), c.shown) << c.zone << " " << c.now;
        // The deal screen and the promotion must show the same time left, so the screen's text is
        // checked against the promotion's formatter fed with the seconds to midnight.
        EXPECT_EQ(DailyDealLayer::countdownText(c.now), PromotionLayer::countdownText(nextLocalMidnight(c.now) - c.now));
    }

    setenv("TZ", "UTC0", 1);
    tzset();
    returningPlayer(0);
    // The zone is set before the clock and the screen, so that this moment is midnight for the
    // label too.
    engine::Clock::setVirtual(1798156800);
    DailyDealLayer* deals = openDeals(DailyDealLayer::kDailyDeal);
    auto* label = dynamic_cast<engine::Label*>(deals->getChildByTag(DailyDealLayer::kCountdownTag));
    ASSERT_NE(label, nullptr);
    // Stopping 0.3 seconds in keeps the checks off the edge of a second: 0.3 still reads as the
    // full day, and 1.3 after the next run as one second gone.
    run(0.3);
    EXPECT_EQ(label->getString(), "24:00:00");
    run(1);
    EXPECT_EQ(label->getString(), "23:59:59");
    // The zone belongs to the whole process, so it is put back for the tests that run after this
    // one, and removed again if it was not set.
    if (savedZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ShopScreensTest, AWatchedVideoPaysOneCocoaOnceWhicheverOfItsReportsComesFirst) {
    returningPlayer(2);
    GizmekScene2* shop = openShop();
    shop->onGetCocoa();
    frame();
    auto* screen = dynamic_cast<CocoaLayer*>(shop->getScreen());
    ASSERT_NE(screen, nullptr);
    // The plugin's report below is sent to whichever listener is registered, so the cocoa screen
    // has to have registered itself on opening.
    ASSERT_EQ(platform::ads::VideoAdPlugin::getInstance()->getListener(), screen);
    const auto hostReport = [] { HostCallbacks::unityVideoAward(); };
    const auto pluginReport = [] {
        platform::ads::VideoAdPlugin::getInstance()->getListener()->onVungleAdReward("cocoa");
    };
    // A report with no video under way must pay nothing, or a stray one would hand out cocoa.
    hostReport();
    EXPECT_EQ(player()->getCocoa(), 2) << "no video was started";

    // Makes a rewarded video available; from here on onVideo has something to start.
    offerRewardedVideo();
    const struct {
        const char* what;
        std::function<void()> first, second;
    } videos[] = {{"the host's report first", hostReport, pluginReport},
                  {"the plugin's report first", pluginReport, hostReport}};
    int cocoa = 2;
    for (const auto& video : videos) {
        SCOPED_TRACE(video.what);
        // Each start allows one payment. The first of the two reports uses it up and the second
        // finds nothing left, so the balance goes 2, 3, 4 over the two rounds and not 2, 4, 6.
        screen->onVideo(nullptr);
        video.first();
        ++cocoa;
        EXPECT_EQ(player()->getCocoa(), cocoa);
        EXPECT_EQ(savedCocoa(), cocoa);
        video.second();
        EXPECT_EQ(player()->getCocoa(), cocoa);
        EXPECT_EQ(savedCocoa(), cocoa);
    }
    // One showing per round; neither a report nor the refused one at the start opens another
    // video.
    EXPECT_EQ(hostCalls("showUnityRewardAds"), 2);
}

TEST_F(ShopScreensTest, EveryCocoaEntryShowsItsAmountClearOfTheIconAndInsideTheEntry) {
    returningPlayer(0);
    GizmekScene2* shop = openShop();
    shop->onGetCocoa();
    frame();
    engine::Node* menu = shop->getScreen()->getChildByTag(CocoaLayer::kEntryMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 5u);  // four packs and the video
    for (engine::Node* entry : menu->getChildren()) {
        SCOPED_TRACE(entry->getTag());
        ASSERT_FALSE(entry->getChildren().empty());
        // The first child of a menu entry is the node that holds what is drawn; the icon and the
        // amount are looked for inside it.
        engine::Node* look = entry->getChildren().front();
        engine::Node* amount = look->getChildByTag(CocoaLayer::kAmountTag);
        ASSERT_NE(amount, nullptr);
        engine::Node* icon = nullptr;
        // Keeps the direct child that shows the bean, whose box is then compared with the
        // amount's.
        for (engine::Node* piece : look->getChildren())
            if (showsFrame(piece, "icon_cocoa.png")) icon = piece;
        ASSERT_NE(icon, nullptr);
        // Strictly greater: the amount may not even touch the icon's right edge. The entry's right
        // edge, by contrast, may be reached but not passed.
        EXPECT_GT(amount->getWorldBoundingBox().minX(), icon->getWorldBoundingBox().maxX());
        EXPECT_LE(amount->getWorldBoundingBox().maxX(), entry->getWorldBoundingBox().maxX());
    }
}

TEST_F(ShopScreensTest, TheSocialRewardComesOncePerPage) {
    returningPlayer(3);
    GizmekScene2* shop = openShop();
    shop->onFacebook();
    frame();
    auto* social = dynamic_cast<FacebookLayer*>(shop->getScreen());
    ASSERT_NE(social, nullptr);
    engine::Node* menu = social->getChildByTag(FacebookLayer::kEntryMenuTag);
    auto* maker = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(FacebookLayer::kMakerTag));
    ASSERT_TRUE(maker->isEnabled());
    social->onUnlock(maker);
    // The second tap comes before a frame has passed, while the screen is still up. Cocoa goes
    // from 3 to 4 once and the page opens once.
    social->onUnlock(maker);
    EXPECT_EQ(player()->getCocoa(), 4);
    EXPECT_EQ(savedCocoa(), 4);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kLikeKz));
    EXPECT_EQ(hostCalls("openURL"), 1);
    frame();
    EXPECT_TRUE(showsMenu(shop)) << "back on the menu";

    shop->onFacebook();
    frame();
    // The social screen was opened anew, so its menu has to be fetched again; the pointer from the
    // first visit belongs to a screen that was left.
    menu = shop->getScreen()->getChildByTag(FacebookLayer::kEntryMenuTag);
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(FacebookLayer::kMakerTag))->isEnabled());
    EXPECT_TRUE(showsFrame(menu->getChildByTag(FacebookLayer::kMakerTag), "icon-like.png"));
    // Each page has its own saved flag, so using one up leaves the other's reward available.
    EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(FacebookLayer::kGameTag))->isEnabled());
}

// At the highest balance the page's cocoa can't be credited: the page's reward stays to be had.
TEST_F(ShopScreensTest, ASocialRewardTheBalanceRefusesLeavesThePageUnused) {
    // INT_MAX is the largest int, so one more cocoa would overflow the balance. The credit has to
    // be refused and the page's flag must stay unset with it, or the player would lose the reward.
    returningPlayer(INT_MAX);
    GizmekScene2* shop = openShop();
    shop->onFacebook();
    frame();
    auto* social = dynamic_cast<FacebookLayer*>(shop->getScreen());
    ASSERT_NE(social, nullptr);
    engine::Node* menu = social->getChildByTag(FacebookLayer::kEntryMenuTag);
    social->onUnlock(menu->getChildByTag(FacebookLayer::kGameTag));
    EXPECT_EQ(player()->getCocoa(), INT_MAX);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kLikeZv, false));
    frame();
    // Reopens the screen to see the state it builds from the saved settings, not what the old
    // buttons still showed.
    shop->onFacebook();
    frame();
    menu = shop->getScreen()->getChildByTag(FacebookLayer::kEntryMenuTag);
    EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(FacebookLayer::kGameTag))->isEnabled());
}

TEST_F(ShopScreensTest, TheBonusPopupShowsTheCollectedDaysAndCreditsTodaysCocoa) {
    // The counter stands at 1 on the first day and wraps to 0 on the fifth, so today's column is
    // (counter + 4) mod 5: 1 gives 0, 0 gives 4, 3 gives 2. The cocoa in these cases is 1 for the
    // first column, 2 for the third and 3 for the last.
    const struct {
        int counter;
        int today;
        int cocoa;
    } cases[] = {{1, 0, 1}, {0, 4, 3}, {3, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        store(SettingsKeys::kLoginBonusGet, c.counter);
        // The balance carries over from case to case, so each is checked by what it adds.
        const int before = player()->getCocoa();
        int calls = 0;
        DailyBonusPopupLayer* popup = DailyBonusPopupLayer::create([&calls] { ++calls; });
        ASSERT_NE(popup, nullptr);
        // The popup needs a running scene to be added to; the first case may find none.
        if (!running()) director()->runWithScene(engine::Scene::create());
        running()->addChild(popup);
        EXPECT_EQ(popup->getTodayColumn(), c.today);
        // The credit is already there while the popup is still open, so closing the game at this
        // point costs the player nothing.
        EXPECT_EQ(player()->getCocoa(), before + c.cocoa);
        EXPECT_EQ(savedCocoa(), before + c.cocoa);
        for (int i = 0; i < 5; ++i) {
            engine::Node* column =
                find(popup, [i](engine::Node* n) { return n->getTag() == DailyBonusPopupLayer::kColumnTagBase + i; });
            ASSERT_NE(column, nullptr);
            // Days before today have lost their question mark; today and later ones keep it. With
            // today at 2, columns 0 and 1 have none and 2, 3 and 4 do.
            EXPECT_EQ(column->getChildByTag(DailyBonusPopupLayer::kQuestionTag) == nullptr, i < c.today) << i;
            // Today's reward is revealed over today's column, not over another day.
            if (i == c.today) {
                engine::Node* reward =
                    find(popup, [](engine::Node* n) { return n->getTag() == DailyBonusPopupLayer::kTodayTag; });
                ASSERT_NE(reward, nullptr);
                EXPECT_FLOAT_EQ(reward->getPositionX(), column->getPositionX());
            }
        }
        EXPECT_TRUE(
            showsText(popup, StaticData::formatInteger(StaticData::stringFromKey("loginbonus_text_cocoa"), c.cocoa)));
        popup->closePopup(nullptr);
        // Runs the end of the closing directly. Over both calls the callback must come exactly
        // once, and the popup must be out of the scene.
        popup->callbackTarget();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(findA<DailyBonusPopupLayer>(running()), nullptr);
    }
}

// "Hari 1" and its like are wider than a column: each day name still stands apart from the next.
TEST_F(ShopScreensTest, TheBonusPopupsDayNamesStandApartInEveryLanguageAndShape) {
    for (int language = 1; language <= 5; ++language) {
        // The language is switched before the popup is created, so that its labels are built from
        // the new texts.
        StaticData::sharedStaticData()->ChangeLanguage(language);
        for (const engine::Size& shape : screentest::kPictureShapes) {
            SCOPED_TRACE(useFrame(shape) + " language " + std::to_string(language));
            DailyBonusPopupLayer* popup = DailyBonusPopupLayer::create([] {});
            ASSERT_NE(popup, nullptr);
            engine::Scene* hub = engine::Scene::create();
            hub->addChild(popup);
            director()->runWithScene(hub);
            frame();
            std::vector<engine::Rect> names;
            const std::string first = StaticData::formatInteger(StaticData::stringFromKey("loginbonus_text_day"), 1);
            // find serves as a plain walk here: the lambda collects and then returns false, so the
            // search never stops early and its result is ignored.
            find(popup, [&](engine::Node* n) {
                auto* label = dynamic_cast<engine::Label*>(n);
                // The day names are told from other labels by their height of 650 in the popup's
                // layout. If that layout moves, nothing is collected and the count of five below
                // fails.
                if (label && label->getPositionY() == 650) names.push_back(label->getWorldBoundingBox());
                return false;
            });
            ASSERT_EQ(names.size(), 5u) << first;
            // Order in the tree need not be order on the screen, so the boxes are sorted from left
            // to right before neighbours are compared.
            std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.minX() < b.minX(); });
            // Writing i + 1 < size() avoids size() - 1, which would wrap round for an empty
            // vector. Five names give four pairs, and each pair needs more than 5 units between
            // them.
            for (size_t i = 0; i + 1 < names.size(); ++i)
                EXPECT_LT(names[i].maxX() + 5, names[i + 1].minX()) << first << ", day " << i + 1;
        }
    }
}

TEST_F(ShopScreensTest, TheHubCreditsTheBonusWithItsCounterInOneSaveThenShowsThePromotion) {
    returningPlayer(0);
    // The last bonus is a day old, so today's is due when the hub opens.
    store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(menutest::kNoon - 86400));
    store(SettingsKeys::kLoginBonusGet, 4);
    useStock({kDrawnSix.begin(), kDrawnSix.end()});
    ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
    frame();
    auto* bonus = findA<DailyBonusPopupLayer>(running());
    ASSERT_NE(bonus, nullptr);
    // The counter goes from 4 to 0, which is the fifth day and worth 3 cocoa. Both values are read
    // from disk while the popup is still open, so neither waits for it to be closed.
    EXPECT_EQ(onDisk(SettingsKeys::kLoginBonusGet), 0);
    EXPECT_EQ(savedCocoa(), 3);
    // The promotion waits its turn: it may not stand over or under the bonus, and appears once the
    // back key has closed that.
    EXPECT_EQ(findA<PromotionLayer>(running()), nullptr);
    back();
    frame();
    auto* promotion = findA<PromotionLayer>(running());
    ASSERT_NE(promotion, nullptr);
    EXPECT_EQ(promotion->getShownItems(), 6);
    EXPECT_EQ(promotion->getPosition(), engine::Vec2(0, 450));
}

TEST_F(ShopScreensTest, ThePromotionWithoutRegularItemsAndOpenedInsideTheShop) {
    returningPlayer(0);
    // The deal is no regular offer, so the promotion has no item to show. It still needs its
    // title, countdown and shop button.
    useStock({kHalfPriceDeal});
    GizmekScene2* shop = openShop();
    PromotionLayer* promotion = PromotionLayer::create();
    ASSERT_NE(promotion, nullptr);
    shop->addChild(promotion, 10000);
    frame();
    EXPECT_EQ(promotion->getShownItems(), 0);
    EXPECT_NE(promotion->getChildByTag(PromotionLayer::kTitleTag), nullptr);
    EXPECT_NE(promotion->getChildByTag(PromotionLayer::kCountdownTag), nullptr);
    EXPECT_NE(promotion->getMenu()->getChildByTag(PromotionLayer::kShopButtonTag), nullptr);
    EXPECT_TRUE(GameData::bExitBlock);

    // The button normally leads to the shop. Pressed inside it, it only has to close the
    // promotion; a second shop would throw away the player's current screen.
    promotion->onShopClicked(nullptr);
    run(1);
    EXPECT_EQ(running(), shop) << "the shop is not rebuilt";
    EXPECT_EQ(findA<PromotionLayer>(shop), nullptr);
}

TEST_F(ShopScreensTest, ThePromotionStaysWholeOnTheScreenOfEveryShape) {
    useStock(kDrawnSix);
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        PromotionLayer* promotion = PromotionLayer::create();
        ASSERT_NE(promotion, nullptr);
        engine::Scene* hub = engine::Scene::create();
        promotion->setPosition(0, 450);  // where the hub places it
        hub->addChild(promotion);
        director()->runWithScene(hub);
        frame();
        const float width = Global::getVisibleSize().width;
        // The screen around the panel is dimmed edge to edge too.
        engine::Node* dim = promotion->getChildByTag(PromotionLayer::kScreenDimTag);
        ASSERT_NE(dim, nullptr);
        // The promotion's origin lies at y 450, so a dim layer that began there would leave the
        // strip below it bright. In world coordinates it has to reach from 0 or lower up to 2048
        // at least.
        const engine::Rect dimmed = dim->getWorldBoundingBox();
        EXPECT_LE(dimmed.minX(), 0);
        EXPECT_LE(dimmed.minY(), 0);
        EXPECT_GE(dimmed.maxX(), width);
        EXPECT_GE(dimmed.maxY(), 2048);
        // The title hangs on the promotion itself, the two buttons on its menu. For these pieces
        // the check is on the width of the screen alone.
        std::vector<engine::Node*> pieces = {promotion->getChildByTag(PromotionLayer::kTitleTag),
                                             promotion->getMenu()->getChildByTag(PromotionLayer::kCloseButtonTag),
                                             promotion->getMenu()->getChildByTag(PromotionLayer::kShopButtonTag)};
        for (engine::Node* piece : pieces) {
            ASSERT_NE(piece, nullptr);
            const engine::Rect box = piece->getWorldBoundingBox();
            EXPECT_GE(box.minX(), 0);
            EXPECT_LE(box.maxX(), width);
        }
        // Every hexagon says what it is and what it costs today, whole on the screen.
        for (const Offer& offer : kDrawnSix) {
            const std::string name = GameData::itemDataMap.at(offer.itemId)->getLocalisedName();
            // The name and the price are labels of their own, so each is looked up by its exact
            // text.
            for (const std::string& text : {name, std::to_string(offer.price)}) {
                auto* caption = dynamic_cast<engine::Label*>(find(promotion, [&](engine::Node* node) {
                    auto* label = dynamic_cast<engine::Label*>(node);
                    return label && label->getString() == text;
                }));
                ASSERT_NE(caption, nullptr) << text;
                const engine::Rect box = caption->getWorldBoundingBox();
                EXPECT_GE(box.minX(), 0) << text;
                EXPECT_LE(box.maxX(), width) << text;
            }
        }
    }
}

TEST_F(ShopScreensTest, ThePromotionCountsToLocalMidnight) {
    const int64_t now = 1798113600;
    const int64_t midnight = nextLocalMidnight(now);
    EXPECT_GT(midnight, now);
    // 25 hours and not 24: on the day the clocks go back, a local day is an hour longer. No zone
    // is set here, so the check has to hold in whichever one the machine uses.
    EXPECT_LE(midnight - now, 25 * 3600);
    const std::time_t t = static_cast<std::time_t>(midnight);
    std::tm local{};
    localtime_r(&t, &local);
    // Hours, minutes and seconds are added up to the seconds since local midnight, so 0 means that
    // all three are zero.
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 0);
    EXPECT_EQ(PromotionLayer::countdownText(3 * 3600 + 25 * 60 + 7), "03:25:07");
}

}  // namespace

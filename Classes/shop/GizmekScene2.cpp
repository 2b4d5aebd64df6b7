// The shop menu and the switching between its sub-screens.
#include "shop/GizmekScene2.h"

#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/storage/UserDefault.h"
#include "menus/PlayerBarLayer.h"
#include "shop/CocoaLayer.h"
#include "shop/DailyDealLayer.h"
#include "shop/FacebookLayer.h"
#include "shop/GizmekCell.h"
#include "text/StaticData.h"

namespace {
// Row 0 is at the bottom: reading down, the daily deals come first.
constexpr int kRowTypes[GizmekScene2::kRowCount] = {GizmekCell::kFacebook, GizmekCell::kGetCocoa,
                                                    GizmekCell::kLimitedOffer, GizmekCell::kDailyDeal};
}  // namespace

// Keeps one node at a time under kScreenTag, either the banner menu or a sub-screen, and
// showScreen swaps it. A touch on a banner runs through tableCellTouched and openRow to a
// sub-screen, and the kShopBack notification leads back through onSubMenuBack to createMain. Both
// ways wait a frame, because the node being replaced is still running its handler. The row number
// is what ties the parts together: kRowTypes picks its banner and openRow its screen, so the two
// must change together. A missing new-user key counts as a new player, who starts in the daily
// deals.
bool GizmekScene2::init() {
    if (!BaseUIScene::initWithParam(kParamCocoaBar)) return false;
    Global::loadSprite("shop", this);
    newPlayer_ = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (newPlayer_) {
        onDailyDeal();
    } else {
        createMain();
        Ovantis::logEvent("shop_click");
    }
    engine::NotificationCenter::getInstance()->addObserver(this, &GizmekScene2::onSubMenuBack,
                                                           Notifications::kShopBack);
    return true;
}

// init registers the observer before the scene is entered, so a scene dropped without ever
// reaching onExit is unregistered here.
GizmekScene2::~GizmekScene2() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

void GizmekScene2::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    BaseUIScene::onExit();
}

void GizmekScene2::showScreen(engine::Node* screen) {
    // The old screen goes even when the new one is null, after which getScreen finds none until
    // the next switch.
    removeChildByTag(kScreenTag);
    if (screen) addChild(screen, 0, kScreenTag);
}

void GizmekScene2::createMain() {
    const engine::Vec2 c = Global::getVisibleCenter();
    engine::Node* menu = engine::Node::create();
    if (engine::Label* title = Global::createLabel(StaticData::stringFromKey("title_shop"), kTitleSize)) {
        title->setPosition(c.x, kTitleY);
        menu->addChild(title);
    }
    // The banners hang from under the title down to just above the cocoa panel, three whole ones
    // on every phone (the panel covered the third).
    const float top = c.y - 550 + kTableHeight;
    const Layout::ListFit fit = Layout::fitList(kTableWidth, kRowHeight, top - PlayerBarLayer::kClearAboveY);
    const float height = fit.rows * kRowHeight;
    engine::TableView* table = engine::TableView::create(this, engine::Size(kTableWidth, height));
    table->setDelegate(this);
    table->setVerticalFillOrder(engine::TableView::FillOrder::BottomUp);
    // Scaled about its lower-left corner, its top edge and centre line where they stand unscaled.
    table->setAnchorPoint(engine::Vec2(0, 0));
    table->setScale(fit.scale);
    table->setPosition(c.x - kTableWidth / 2 * fit.scale, top - height * fit.scale);
    menu->addChild(table, 0, kTableTag);
    table->reloadData();
    showScreen(menu);
}

void GizmekScene2::onSubMenuBack(engine::Ref*) {
    // The sub-screen that posted is still in its own handler: replace it on the next frame.
    scheduleOnce([this](float) { createMain(); }, 0, "shop menu");
}

void GizmekScene2::onDailyDeal() { showScreen(DailyDealLayer::create(DailyDealLayer::kDailyDeal)); }
void GizmekScene2::onLimitedOffer() { showScreen(DailyDealLayer::create(DailyDealLayer::kLimitedOffer)); }
void GizmekScene2::onGetCocoa() { showScreen(CocoaLayer::create()); }
void GizmekScene2::onFacebook() { showScreen(FacebookLayer::create()); }

engine::Size GizmekScene2::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kRowHeight); }

// Four rows of 450 come to 1800 against a view 1350 high, so three fit at once and the table
// scrolls.
long GizmekScene2::numberOfCellsInTableView(engine::TableView*) { return kRowCount; }

engine::TableViewCell* GizmekScene2::tableCellAtIndex(engine::TableView* table, long idx) {
    // The range check keeps a stray index from reading outside kRowTypes.
    const int type = idx >= 0 && idx < kRowCount ? kRowTypes[idx] : GizmekCell::kFacebook;
    engine::TableViewCell* cell = table->dequeueCell();
    // A recycled cell still carries its old banner, which is only switched to the new type. With
    // no cell to reuse, or one whose banner could not be made, a new cell is built below.
    if (auto* banner = cell ? dynamic_cast<GizmekCell*>(cell->getChildByTag(kCellTag)) : nullptr) {
        banner->reset(type);
        return cell;
    }
    cell = engine::TableViewCell::create();
    if (GizmekCell* banner = GizmekCell::create(type)) cell->addChild(banner, 0, kCellTag);
    return cell;
}

void GizmekScene2::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // The number is taken now and the cell is not captured, since the table may have reused or
    // released it by the next frame.
    const long row = cell->getIdx();
    // The table is still handling the touch: the menu goes on the next frame.
    scheduleOnce([this, row](float) { openRow(row); }, 0, "shop sub-screen");
}

void GizmekScene2::openRow(long row) {
    // Rows are not GizmekCell types: the limited offers are type 1 but row 2, and the daily deals
    // type 0 but row 3.
    switch (row) {
        case 0:
            Ovantis::logEvent("facebook_like");
            onFacebook();
            break;
        case 1:
            Ovantis::logEvent("get_more");
            onGetCocoa();
            break;
        case 2:
            Ovantis::logEvent("limited_offer");
            onLimitedOffer();
            break;
        case 3:
            // Logged here and not in onDailyDeal, so the opening that init makes for a new player
            // is not counted as a choice.
            Ovantis::logEvent("daily_deal");
            onDailyDeal();
            break;
        default: break;
    }
}

// A deal list of the shop: the daily deals (the day's items at their list price) or the limited
// offers (those sold below it), sorted gold, silver, copper from the top, each in ascending item
// id; a countdown to the stock's turn at midnight UTC+8; buying through the player bar, the
// item-got animation, and for too little cocoa the not-enough-cocoa notice leading to the
// purchase choice. A new player meets the shop's tutorial here. Leans on ShopSubScreen,
// DailyDealCell, Global's stock, the player bar, InfoLayer, the popups and the tutorial overlay.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/ui/TableView.h"
#include "shop/ShopSubScreen.h"

class GizmekShopItem;
class PlayerItem;
class TutorialLayer;
namespace engine {
class Label;
class TouchGroup;
class Widget;
}  // namespace engine

class DailyDealLayer : public ShopSubScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum TYPE { kDailyDeal = 0, kLimitedOffer = 1 };
    static constexpr int kCountdownTag = 1003;
    static constexpr int kAnimationTag = 1004;
    static constexpr int kInfoTag = 1006;
    static constexpr int kTutorialTag = 1007;
    static constexpr int kTableTag = 1008;
    static constexpr int kPopupTag = 3000;
    static constexpr int kAnimationZ = 102;
    static constexpr int kTutorialZ = 103;
    static constexpr int kPopupZ = 104;
    static constexpr int kCellTag = 1;
    static constexpr float kTableWidth = 1200;
    static constexpr float kTableHeight = 1350;
    static constexpr float kRowHeight = 250;
    static constexpr double kAnimationSeconds = 4;
    static constexpr int kTutorialStep = 23;
    static constexpr int kTutorialNextStep = 24;
    static constexpr float kCountdownRoom = 250;  // kept free for the countdown right of the title

    static DailyDealLayer* create(int type);
    const char* getClassName() const override { return "DailyDealLayer"; }
    bool initWithType(int type);

    // "item_unlock": buys the offer.
    void onUnlock(engine::Ref* offer);
    // Opens the purchase choice in place of the not-enough-cocoa notice.
    void buyCocoa();
    // The rows' order: higher rarity value first, then higher item id.
    static bool compare(const GizmekShopItem* lhs, const GizmekShopItem* rhs);
    // The text of the countdown to the next local midnight, when the day's stock changes, at
    // `now` (seconds since the epoch).
    static std::string countdownText(int64_t now);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    int getType() const { return type_; }
    engine::Array* getOffers() const { return offers_; }
    engine::TableView* getTableView() const { return table_; }
    TutorialLayer* getTutorialLayer() const { return tutorial_; }
    bool isAnimationPlaying() const;

    void onEnter() override;

protected:
    DailyDealLayer() = default;
    bool isCovered() const override;

private:
    void collectOffers();
    void updateCountdown(float dt);
    void playGetItemAnimation(PlayerItem* item);

    int type_ = kDailyDeal;
    bool newPlayer_ = false;
    engine::RefPtr<engine::Array> offers_;
    engine::RefPtr<TutorialLayer> tutorial_;
    engine::TableView* table_ = nullptr;       // a child
    engine::TouchGroup* animation_ = nullptr;  // a child
    engine::Widget* reward_ = nullptr;         // under animation_
    engine::Label* countdown_ = nullptr;       // a child
};

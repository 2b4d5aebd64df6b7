// The shop: over the menu scene's background and the player bar with its cocoa panel, a menu of
// four banners (the social pages, getting cocoa, the limited offers, the daily deals), each
// replacing the menu with its sub-screen; a sub-screen comes back to the menu with "shop_back".
// A new player goes straight to the daily deals, where the shop's tutorial runs. Leans on
// BaseUIScene, GizmekCell, DailyDealLayer, CocoaLayer, FacebookLayer and the engine's table view.
#pragma once

#include "app/BaseUIScene.h"
#include "engine/ui/TableView.h"

class GizmekScene2 : public BaseUIScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kScreenTag = 1001;  // the menu or the sub-screen shown
    static constexpr int kTableTag = 1007;
    static constexpr int kCellTag = 1;
    static constexpr float kTitleY = 1890;
    static constexpr float kTitleSize = 120;
    static constexpr float kTableWidth = 1120;
    static constexpr float kTableHeight = 1350;
    static constexpr float kRowHeight = 450;
    static constexpr int kRowCount = 4;

    ZV_CREATE_FUNC(GizmekScene2)
    const char* getClassName() const override { return "GizmekScene2"; }
    bool init() override;

    // (Re)builds the banner menu under kScreenTag.
    void createMain();
    // "shop_back": the menu again, once the sub-screen's own handler has returned.
    void onSubMenuBack(engine::Ref* sender);
    void onDailyDeal();
    void onLimitedOffer();
    void onGetCocoa();
    void onFacebook();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    bool getIsNewPlayer() const { return newPlayer_; }
    // The menu or the sub-screen shown.
    engine::Node* getScreen() const { return getChildByTag(kScreenTag); }

    void onExit() override;
    ~GizmekScene2() override;

protected:
    GizmekScene2() = default;

private:
    void showScreen(engine::Node* screen);
    // Logs the row's event and opens its sub-screen.
    void openRow(long row);
    bool newPlayer_ = false;
};

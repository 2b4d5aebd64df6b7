// One mission list (normal or hard): a table of the stages reached so far and the next one,
// newest at the top, above an empty row 0. Touching a row asks to confirm the stamina cost, or
// offers a refill for cocoa or a video when stamina is short; a confirmed start shows the
// loading overlay and, two seconds later, pays the stamina and goes to the battle, through the
// cross-promotion banner before the first battle of a run and a full-screen ad before every
// sixth later one. Leans on GameData's stage tables, PlayerInfo, the popup family, the loading
// overlay, Global's ad rules, the host's analytics and the screen registry.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/TableView.h"

class BasePopupLayer;
class StageData;

class MissionTableLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr float kViewWidth = 1080;
    static constexpr float kViewHeight = 1350;
    static constexpr int kCellContentTag = 72;
    static constexpr int kPopupZ = 1000;
    static constexpr int kLoadingTag = 1000;
    static constexpr int kLoadingZ = 2147483647;
    static constexpr float kStartDelay = 2;    // seconds of loading overlay before the battle
    static constexpr int kRefillPrice = 2;     // cocoa
    static constexpr int kTutorialStages = 3;  // a new player starts these at once

    static MissionTableLayer* create(bool hard);
    bool initWithMode(bool hard);
    const char* getClassName() const override { return "MissionTableLayer"; }

    // Asks the rows again (stamina decides their grey-out).
    void reloadData();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The confirmation's "yes": the row index is the button's tag.
    void startStage(engine::Ref* sender, engine::Control::EventType event);
    // Pays the row's stamina and goes on to the battle.
    void startStageById2(int index);
    // The banner before the first battle of a run, a counted full-screen ad before the others.
    static void onStartGameClicked();
    // The battle of Global::nextLevel.
    static void onStartGame();
    // The shop, from the banner.
    static void onGoShop();
    // The cocoa popup's "yes": a refill for 2 cocoa, or the purchase offer when cocoa is short.
    void recoverStamina(engine::Ref* sender, engine::Control::EventType event);

    bool isHard() const { return hard_; }
    // The stage of row `index` (row 0: the empty placeholder); none outside the list.
    StageData* stageAt(long index) const;
    long rowCount() const { return static_cast<long>(missions_.size()); }
    engine::TableView* getTableView() const { return tableView_; }
    BasePopupLayer* getPopup() const { return popup_; }
    // A start is on its way (the loading overlay is up); further touches start nothing.
    bool isStarting() const { return starting_; }

protected:
    MissionTableLayer() = default;

private:
    void showPopup(BasePopupLayer* popup, int index, engine::ControlButton* positive);
    void scheduleStart(int index);

    engine::Vector<StageData*> missions_;
    bool hard_ = false;
    engine::RefPtr<BasePopupLayer> popup_;  // the popup opened last (closed ones have no parent)
    engine::TableView* tableView_ = nullptr;
    bool starting_ = false;
};

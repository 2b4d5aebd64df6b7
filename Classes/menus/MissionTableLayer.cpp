// A mission list: its rows, the touch flow from a row to the battle, and the stamina refill.
#include "menus/MissionTableLayer.h"

#include <cstdio>

#include "GameDatas.h"
#include "app/CocoaPopupLayer.h"
#include "app/ConfirmPopupLayer.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/Loading.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "data/StageData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "menus/MissionTableCellLayer.h"
#include "profile/PlayerInfo.h"
#include "shop/PurchasePopupLayer.h"
#include "text/StaticData.h"

namespace {
// The banner's notifications outlive the list that asked for the banner (the banner scene
// replaces it), so they are observed for the run under this one address and dropped once heard.
const char kBattleGate = 0;

void stopObservingBanner() { engine::NotificationCenter::getInstance()->removeAllObservers(&kBattleGate); }

bool isNewPlayer() { return engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true); }

std::string stageName(const StageData* stage) { return StaticData::stringFromKey(stage->getStageName()); }
}  // namespace

MissionTableLayer* MissionTableLayer::create(bool hard) {
    auto* layer = new MissionTableLayer();
    return engine::createWithInit(layer, layer->initWithMode(hard));
}

bool MissionTableLayer::initWithMode(bool hard) {
    if (!engine::Layer::init()) return false;
    hard_ = hard;

    // Row 0 is an empty placeholder below stage 1; then every stage reached and the next one.
    missions_.pushBack(StageData::create());
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    const int reached = hard ? player->getStageNumber2() : player->getStageNumber1();
    for (const auto& [id, stage] : hard ? GameData::stageDataMap2 : GameData::stageDataMap1)
        if (stage && id <= reached + 1) missions_.pushBack(stage);

    const engine::Size visible = Global::getVisibleSize();
    tableView_ = engine::TableView::create(this, engine::Size(kViewWidth, kViewHeight));
    tableView_->setDelegate(this);
    tableView_->setVerticalFillOrder(engine::TableView::FillOrder::BottomUp);
    // A phone narrower than the list shows it scaled to fit, so no row or crown is cut at the
    // sides. The view scales about its middle, so placed half its width left of the screen's
    // centre it stays centred at any scale.
    const float scale = Layout::fitScale(kViewWidth);
    tableView_->setScale(scale);
    tableView_->setPosition(visible.width / 2 - kViewWidth / 2, visible.height / 2 - 600);
    addChild(tableView_, 1);
    tableView_->reloadData();
    return true;
}

void MissionTableLayer::reloadData() { tableView_->reloadData(); }

engine::Size MissionTableLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(MissionTableCellLayer::kWidth, MissionTableCellLayer::kHeight);
}

long MissionTableLayer::numberOfCellsInTableView(engine::TableView*) { return rowCount(); }

StageData* MissionTableLayer::stageAt(long index) const {
    return index >= 0 && index < rowCount() ? missions_.at(static_cast<size_t>(index)) : nullptr;
}

engine::TableViewCell* MissionTableLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    const StageData* stage = stageAt(idx);
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    const int id = stage ? stage->getStageId() : 0;
    const int cost = stage ? stage->getStamina() : 0;
    const bool staminaShort = player->getStamina() < cost;
    const bool cleared = (hard_ ? player->getStageNumber2() : player->getStageNumber1()) >= id;
    const std::string name = stage && idx > 0 ? stageName(stage) : std::string();

    engine::TableViewCell* cell = table->dequeueCell();
    auto* content = cell ? dynamic_cast<MissionTableCellLayer*>(cell->getChildByTag(kCellContentTag)) : nullptr;
    if (content) {
        content->setData(id, name, cost, staminaShort, hard_, cleared);
    } else {
        cell = engine::TableViewCell::create();
        content = MissionTableCellLayer::create(id, name, cost, staminaShort, hard_, cleared);
        if (content) cell->addChild(content, 0, kCellContentTag);
    }
    if (content) content->setVisible(idx != 0);
    return cell;
}

void MissionTableLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    const long index = cell ? cell->getIdx() : 0;
    if (hard_ != PlayerInfo::hardMode || index <= 0 || starting_) return;
    const StageData* stage = stageAt(index);
    if (!stage) return;

    if (isNewPlayer() && !hard_ && stage->getStageId() <= kTutorialStages) {
        scheduleStart(stage->getStageId());
        return;
    }

    const int cost = stage->getStamina();
    if (PlayerInfo::sharedPlayerInfo()->getStamina() < cost) {
        CocoaPopupLayer* popup = CocoaPopupLayer::create(
            StaticData::stringFromKey("no_enough_stamina"), StaticData::stringFromKey("recover"), kRefillPrice,
            [this](engine::Ref* sender, engine::Control::EventType event) { recoverStamina(sender, event); }, true);
        if (popup) showPopup(popup, static_cast<int>(index), popup->getPositiveButton());
        return;
    }

    char text[512];
    std::snprintf(text, sizeof text, "%s %s %s %d %s %s", stageName(stage).c_str(), "\n",
                  StaticData::stringFromKey("cost_stamina_ask2").c_str(), cost, "\n",
                  StaticData::stringFromKey("cost_stamina_ask3").c_str());
    ConfirmPopupLayer* popup = ConfirmPopupLayer::create(
        text, [this](engine::Ref* sender, engine::Control::EventType event) { startStage(sender, event); });
    if (popup) showPopup(popup, static_cast<int>(index), popup->getPositiveButton());
}

void MissionTableLayer::showPopup(BasePopupLayer* popup, int index, engine::ControlButton* positive) {
    if (positive) positive->setTag(index);
    if (popup_ && popup_->getParent()) popup_->removeFromParent();
    popup_ = popup;
    popup->setTouchEnabled(true);
    addChild(popup, kPopupZ);
}

void MissionTableLayer::startStage(engine::Ref* sender, engine::Control::EventType) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || starting_) return;
    scheduleStart(button->getTag());
}

void MissionTableLayer::scheduleStart(int index) {
    // One start per list: a second tap on the row or on "yes" pays nothing more.
    starting_ = true;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        if (Loading* loading = Loading::create()) running->addChild(loading, kLoadingZ, kLoadingTag);
    scheduleOnce([this, index](float) { startStageById2(index); }, kStartDelay, "start_stage");
}

void MissionTableLayer::startStageById2(int index) {
    const StageData* stage = stageAt(index);
    if (!stage || index == 0) {
        engine::log("mission list: no stage in row %d to start", index);
        return;
    }
    Global::nextLevel = stage->getStageId();
    // Refused (nothing paid) when it would go below zero; the battle starts anyway.
    PlayerInfo::sharedPlayerInfo()->addStamina(-stage->getStamina());
    Ovantis::logEvent(hard_ ? "start_stage_hard" : "start_stage", stage->getStageId());
    onStartGameClicked();
}

void MissionTableLayer::onStartGameClicked() {
    if (Global::adStatus == 0) {
        Global::adStatus = 1;
        stopObservingBanner();
        auto* centre = engine::NotificationCenter::getInstance();
        centre->addObserver(&kBattleGate, Notifications::kInternalBannerClose, [](engine::Ref*) {
            stopObservingBanner();
            onStartGame();
        });
        centre->addObserver(&kBattleGate, Notifications::kInternalBannerShopClick, [](engine::Ref*) {
            // A player still in the tutorial plays on: the banner's shop waits for a later run.
            if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true)) {
                engine::log("internal banner: the shop waits until the tutorial is done");
                return;
            }
            stopObservingBanner();
            onGoShop();
        });
        if (Screens::show(ScreenId::InternalBanner)) return;
        // No banner to show: straight on to the battle rather than waiting for a close that never comes.
        stopObservingBanner();
        onStartGame();
        return;
    }
    Global::countedFullscreenAd();
    onStartGame();
}

void MissionTableLayer::onStartGame() {
    if (Screens::show(ScreenId::Battle, ScreenTransition::MoveInFromTop)) return;
    // No battle to go to: lift the loading overlay rather than leave the hub covered for good.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        if (dynamic_cast<Loading*>(running->getChildByTag(kLoadingTag))) running->removeChildByTag(kLoadingTag);
}

void MissionTableLayer::onGoShop() {
    Ovantis::logEvent("promotion_banner");
    if (!Screens::isRunning(ScreenId::Shop)) Screens::show(ScreenId::Shop);
}

void MissionTableLayer::recoverStamina(engine::Ref*, engine::Control::EventType) {
    if (PlayerInfo::sharedPlayerInfo()->recoverStaminaByCocoa()) {
        if (popup_ && popup_->getParent()) popup_->removeFromParent();
        return;
    }
    // The cocoa popup stays open under the purchase choice.
    engine::log("mission list: too little cocoa for a refill");
    if (PurchasePopupLayer* purchase = PurchasePopupLayer::create()) addChild(purchase, kPopupZ);
}

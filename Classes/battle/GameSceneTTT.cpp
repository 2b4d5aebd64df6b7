// The battle scene: its layers, the stage, attacks, pause and the hand-overs.
#include "battle/GameSceneTTT.h"

#include "GameDatas.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "app/Sound.h"
#include "battle/AnimationLayer.h"
#include "battle/BackgroundLayer.h"
#include "battle/ChessBoard.h"
#include "battle/GameLayer.h"
#include "battle/NewEnemyLayer.h"
#include "battle/NewTouchLayer.h"
#include "battle/PanelLayer.h"
#include "data/StageData.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "profile/PlayerInfo.h"

namespace {
// The tutorial's step on a stage load (stage 1 keeps the overlay's own first step).
constexpr int kTutorialStepStage2 = 7;
constexpr int kTutorialStepStage3 = 11;
constexpr int kTutorialStepVictory = 16;
}  // namespace

bool GameSceneTTT::init() {
    if (!Scene::init()) return false;
    // Every layer below builds its pictures from the shared sheets.
    Global::loadGameSprite(this);
    game_ = GameLayer::create();
    background_ = BackgroundLayer::create();
    touch_ = NewTouchLayer::create();
    enemies_ = NewEnemyLayer::create();
    effects_ = AnimationLayer::create();
    panel_ = PanelLayer::create();
    if (!game_ || !background_ || !touch_ || !enemies_ || !effects_ || !panel_) {
        engine::log("GameSceneTTT: a layer of the battle could not be built");
        return false;
    }
    addChild(background_, kZBackground, kTagBackgroundLayer);
    addChild(enemies_, kZEnemies, kTagEnemyLayer);
    addChild(game_, kZGame, kTagGameLayer);
    addChild(touch_, kZTouch, kTagTouchLayer);
    addChild(effects_, kZEffects, kTagAnimationLayer);
    addChild(panel_, kZPanel);
    isTutorial_ =
        !PlayerInfo::hardMode && engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    return true;
}

bool GameSceneTTT::loadStageDataWithId(int stageId) {
    stageId_ = stageId;
    if (stageId <= kLastTutorialStage && !PlayerInfo::hardMode) isTutorial_ = true;
    const auto& table = PlayerInfo::hardMode ? GameData::stageDataMap2 : GameData::stageDataMap1;
    const auto found = table.find(stageId);
    if (found == table.end() || !found->second) {
        engine::log("GameSceneTTT: no %s stage %d", PlayerInfo::hardMode ? "hard" : "normal", stageId);
        return false;
    }
    StageData* stage = found->second;
    if (stage->getEnemys().empty()) {
        engine::log("GameSceneTTT: stage %d lists no enemy", stageId);
        return false;
    }
    setStageData(stage);
    background_->setupBackgroundById(stage->getBackGround());
    enemies_->setupEnemys(stage->getEnemys());
    game_->getChessBoard()->setChessesByArray(stage->getChessOrder());
    if (isTutorial_ && stageId <= kLastTutorialStage) {
        game_->setIsTutorial(true);
        // The overlay that shows the steps joins at z 2100; the play layer keeps the step.
        if (stageId == 2) game_->setTutorialIndex(kTutorialStepStage2);
        if (stageId == 3) game_->setTutorialIndex(kTutorialStepStage3);
    }
    Sound::changeTo(Sound::STAGE_BATTLE);
    engine::log("battle: stage %d (%s mode)", stageId, PlayerInfo::hardMode ? "hard" : "normal");
    return true;
}

void GameSceneTTT::hitEnemyWithSeparatedDamage(engine::Node*, const BattleRules::DamageVector& damage) {
    const bool allKilled = enemies_->hitEnemyAndCheckIsAllKill(damage);
    effects_->fireShoot(damage);
    if (game_->getAttackTimesRemain() > 0 || allKilled) return;
    popupFail();
}

void GameSceneTTT::popupResult() {
    outcome_ = Outcome::Won;
    Ovantis::logEvent(PlayerInfo::hardMode ? "finish_stage_hard" : "finish_stage", stageId_);
    if (isTutorial_ && stageId_ == kLastTutorialStage) game_->setTutorialIndex(kTutorialStepVictory);
    const int score = game_->getTotalScore();
    // The result screen of the stage (rewards, score, ranking) opens here at z kZResult.
    engine::log("battle: stage %d won, score %d", stageId_, score);
}

void GameSceneTTT::popupFail() {
    outcome_ = Outcome::Lost;
    // The defeat popup with its revive offers (continueGame) opens here at z kZResult.
    engine::log("battle: stage %d lost", stageId_);
}

bool GameSceneTTT::continueGame(bool withCocoa) {
    if (withCocoa && !PlayerInfo::sharedPlayerInfo()->addCocoa(-1)) {
        // The purchase popup opens here at z kZPurchasePopup; no turn is given.
        engine::log("battle: a revive needs 1 cocoa, the player has %d", PlayerInfo::sharedPlayerInfo()->getCocoa());
        outcome_ = Outcome::Fighting;
        return false;
    }
    game_->updateRemainAttTime(GameLayer::kReviveTurns);
    outcome_ = Outcome::Fighting;
    return true;
}

void GameSceneTTT::pauseBattle() {
    paused_ = true;
    pauseRecursively();
    touch_->setTouchEnabled(false);
}

void GameSceneTTT::resumeBattle() {
    paused_ = false;
    resumeRecursively();
    // Input comes back as the battle had it: off while a turn resolves or an enemy falls.
    touch_->setTouchEnabled(game_->isTouchInputOn());
}

void GameSceneTTT::backToStageSelect() { Screens::show(ScreenId::StageSelect, ScreenTransition::MoveInFromBottom); }

void GameSceneTTT::describe(engine::NodeDump& dump) const {
    Scene::describe(dump);
    dump.field("stageId", stageId_);
    dump.field("hardMode", PlayerInfo::hardMode);
    dump.field("isTutorial", isTutorial_);
    dump.field("paused", paused_);
    dump.field("outcome", outcome_ == Outcome::Won ? "won" : outcome_ == Outcome::Lost ? "lost" : "fighting");
}

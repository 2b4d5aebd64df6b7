// The battle scene: its layers, the stage, attacks, pause and the hand-overs.
#include "battle/GameSceneTTT.h"

#include <cstdio>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "app/Sound.h"
#include "battle/AnimationLayer.h"
#include "battle/BackgroundLayer.h"
#include "battle/ChessBoard.h"
#include "battle/Enemy.h"
#include "battle/GameLayer.h"
#include "battle/NewEnemyLayer.h"
#include "battle/ResultFailLayer.h"
#include "battle/ResultLayer2.h"
#include "battle/NewTouchLayer.h"
#include "battle/PanelLayer.h"
#include "data/StageData.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"
#include "profile/PlayerInfo.h"
#include "shop/PurchasePopupLayer.h"
#include "text/StaticData.h"
#include "tutorial/TaviroDialogBox.h"
#include "tutorial/TutorialLayer.h"

namespace {
// The tutorial's step on a stage load (stage 1 keeps the overlay's own first step).
constexpr int kTutorialStepStage2 = 7;
constexpr int kTutorialStepStage3 = 11;
constexpr int kTutorialStepVictory = 16;
constexpr int kTutorialStepFreePlay = 31;
constexpr const char* kFirstBattleHintKey = "battle_first_hint";
constexpr float kFirstBattleHintY = 1560;  // over the enemy's view, clear of the board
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
    // All six pointers are checked before the first addChild. Past this point every method uses
    // the layers without a null test, so a scene whose init returned false must not be used.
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
    // A profile that has no such key yet counts as a new player, because the default is true. Hard
    // mode skips the lookup.
    isTutorial_ =
        !PlayerInfo::hardMode && engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    return true;
}

bool GameSceneTTT::loadStageDataWithId(int stageId) {
    stageId_ = stageId;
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
    // The first three normal stages always run with the tutorial's overlay, for a player who has
    // finished it too.
    if (stageId <= kLastTutorialStage && !PlayerInfo::hardMode) isTutorial_ = true;
    if (isTutorial_ && stageId <= kLastTutorialStage) {
        game_->setIsTutorial(true);
        tutorial_ = TutorialLayer::create();
        if (tutorial_) {
            tutorial_->setPosition(0, 0);
            if (stageId == 2) tutorial_->setCurrentTutorialByIndex(kTutorialStepStage2);
            if (stageId == 3) tutorial_->setCurrentTutorialByIndex(kTutorialStepStage3);
            addChild(tutorial_, kZTutorial);
        }
    }
    if (!tutorial_) showFirstBattleHint();
    Sound::changeTo(Sound::STAGE_BATTLE);
    engine::log("battle: stage %d (%s mode)", stageId, PlayerInfo::hardMode ? "hard" : "normal");
    return true;
}

void GameSceneTTT::showFirstBattleHint() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(SettingsKeys::kIsNewUser, true) ||
        store->getBoolForKey(SettingsKeys::kFirstBattleHintShown, false))
        return;
    hint_ = TaviroDialogBox::create(StaticData::stringFromKey(kFirstBattleHintKey));
    if (!hint_) return;
    // It only speaks: the battle takes every touch under it, so the player can try it at once.
    hint_->setTouchEnabled(false);
    hint_->setPosition(Global::getVisibleSize().width / 2, kFirstBattleHintY);
    addChild(hint_, kZTutorial);
    store->setBoolForKey(SettingsKeys::kFirstBattleHintShown, true);
    store->flush();
}

void GameSceneTTT::closeFirstBattleHint() {
    if (!hint_) return;
    hint_->collapesAndRemoveSelf();
    hint_ = nullptr;
}

// The turns are read as they stand at this call, so the attack's own turn must already be spent.
// With 0 turns left and an enemy standing the battle is lost; with 0 left and the wave wiped out,
// or with 2 left, it goes on without the popup.
void GameSceneTTT::hitEnemyWithSeparatedDamage(engine::Node*, const BattleRules::DamageVector& damage) {
    const bool allKilled = enemies_->hitEnemyAndCheckIsAllKill(damage);
    effects_->fireShoot(damage);
    if (game_->getAttackTimesRemain() > 0 || allKilled) return;
    popupFail();
}

void GameSceneTTT::popupResult() {
    outcome_ = Outcome::Won;
    Ovantis::logEvent(PlayerInfo::hardMode ? "finish_stage_hard" : "finish_stage", stageId_);
    // The overlay lies at z 2100, above the result at z 2000, so it has to change step when the
    // battle is won. tutorial_ is null from stage 4 on.
    if (tutorial_ && stageId_ == kLastTutorialStage) game_->moveTutorialTo(kTutorialStepVictory);
    // The first two tutorial battles end on a step about the board; the result takes the touches
    // from here, so the overlay lets them all through.
    if (tutorial_ && stageId_ < kLastTutorialStage) game_->moveTutorialTo(kTutorialStepFreePlay);
    const int score = game_->getTotalScore();
    engine::log("battle: stage %d won, score %d", stageId_, score);
    // One result per victory: it grants the rewards as it is built.
    if (getChildByTag(kTagResult)) return;
    if (ResultLayer2* result = ResultLayer2::create(stageId_, score, PlayerInfo::hardMode))
        addChild(result, kZResult, kTagResult);
}

void GameSceneTTT::popupFail() {
    outcome_ = Outcome::Lost;
    engine::log("battle: stage %d lost", stageId_);
    // The result and the defeat popup share this tag, so while one of them is in the scene neither
    // method adds another.
    if (getChildByTag(kTagResult)) return;
    if (ResultFailLayer* fail = ResultFailLayer::create(stageId_, PlayerInfo::hardMode))
        addChild(fail, kZResult, kTagResult);
}

bool GameSceneTTT::continueGame(bool withCocoa) {
    if (withCocoa && !PlayerInfo::sharedPlayerInfo()->addCocoa(-1)) {
        // No turn is given and the battle stays lost: the defeat popup stays under the purchase
        // popup, and the player may buy cocoa and revive again.
        engine::log("battle: a revive needs 1 cocoa, the player has %d", PlayerInfo::sharedPlayerInfo()->getCocoa());
        if (PurchasePopupLayer* purchase = PurchasePopupLayer::create()) addChild(purchase, kZPurchasePopup);
        return false;
    }
    game_->updateRemainAttTime(GameLayer::kReviveTurns);
    outcome_ = Outcome::Fighting;
    return true;
}

void GameSceneTTT::pauseBattle() {
    paused_ = true;
    // A drag in progress ends here: the finger's release will not reach the paused board.
    game_->resetDragIcon();
    pauseRecursively();
    touch_->setTouchEnabled(false);
}

void GameSceneTTT::resumeBattle() {
    paused_ = false;
    resumeRecursively();
    // Input comes back as the battle had it: off while a turn resolves or an enemy falls.
    touch_->setTouchEnabled(game_->isTouchInputOn());
}

void GameSceneTTT::registerScriptStep() {
    // The step captures nothing and looks up the running scene each time it runs, so it can be
    // registered before a battle exists. Wrong arguments fail the step, while a missing battle is
    // only logged.
    engine::registerScriptStep("end-battle", [](const std::vector<std::string>& args, std::string& error) {
        // The size is tested first, which keeps args[0] from being read on an empty list.
        if (args.size() != 1 || (args[0] != "won" && args[0] != "lost")) {
            error = "end-battle needs won or lost";
            return false;
        }
        auto* battle = dynamic_cast<GameSceneTTT*>(engine::Director::getInstance()->getRunningScene());
        if (!battle) {
            engine::log("end-battle: no battle is running");
            return true;
        }
        if (args[0] == "won")
            battle->popupResult();
        else
            battle->popupFail();
        return true;
    });
}

void GameSceneTTT::backToStageSelect() { Screens::show(ScreenId::StageSelect, ScreenTransition::MoveInFromBottom); }

// The value depends on the order of the mix calls as well as on the numbers. Adding, dropping or
// moving one changes every hash, so values recorded earlier no longer compare. The pause flag and
// the running countdown are left out.
uint64_t GameSceneTTT::stateHash() const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits, over whole numbers
    auto mix = [&hash](int64_t value) {
        // Each number goes in as eight bytes, lowest first, whatever the machine's byte order: 258
        // feeds 2, 1 and then six zeros.
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<uint64_t>(value >> (byte * 8)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    mix(stageId_);
    mix(PlayerInfo::hardMode);
    ChessBoard* board = game_->getChessBoard();
    for (int value : board->getStageLayout()) mix(value);
    for (int type : board->getCellTypes()) mix(type);
    mix(enemies_->getNextIndex());
    // With no current enemy both values are skipped, and the wave's position is told by the next
    // index alone.
    if (Enemy* enemy = enemies_->getCurrenetEnemy()) {
        mix(enemy->getEnemyId());
        mix(enemy->getCurrHp());
    }
    mix(game_->getAttackTimesRemain());
    mix(game_->getTotalCombos());
    mix(game_->getResolvedTurns());
    mix(game_->getWeakNessType());
    mix(game_->getLeftQueuePosition());
    mix(game_->getRightQueuePosition());
    // Fighting, Won and Lost go in as 0, 1 and 2, so reordering the enum changes the hash.
    mix(static_cast<int>(outcome_));
    return hash;
}

void GameSceneTTT::describe(engine::NodeDump& dump) const {
    Scene::describe(dump);
    dump.field("stageId", stageId_);
    dump.field("hardMode", PlayerInfo::hardMode);
    dump.field("isTutorial", isTutorial_);
    dump.field("paused", paused_);
    char hash[24];
    // Zero padding gives 16 hex digits in every dump, which with the terminator take 17 of the 24
    // bytes. The cast matches %llx where uint64_t is a different type.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stateHash()));
    dump.field("stateHash", std::string(hash));
    dump.field("outcome", outcome_ == Outcome::Won ? "won" : outcome_ == Outcome::Lost ? "lost" : "fighting");
}

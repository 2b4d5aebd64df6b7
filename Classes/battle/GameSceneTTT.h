// The board battle scene: builds its layers (backdrop, enemy wave, play layer, touch capture,
// effects, HUD), loads a stage into them, applies every attack, pauses and resumes, and hands
// over to the victory result, the defeat popup and back to stage selection. Leans on every
// battle layer, GameData's stage tables, PlayerInfo (mode, cocoa), Sound, the host bridge's
// analytics and the screen registry.
//
// Children: BackgroundLayer z 0 tag 2004, NewEnemyLayer z 50 tag 2003, GameLayer z 200 tag
// 2001, NewTouchLayer z 500 tag 2002, AnimationLayer z 1000 tag 2005, PanelLayer z 1200; the
// purchase popup of a revive goes at z 1600, the defeat popup and the result at z 2000, the
// tutorial overlay at z 2100.
#pragma once

#include <cstdint>

#include "battle/rules/DamageRules.h"
#include "data/StageData.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

class AnimationLayer;
class BackgroundLayer;
class GameLayer;
class NewEnemyLayer;
class NewTouchLayer;
class PanelLayer;
class TaviroDialogBox;
class TutorialLayer;

class GameSceneTTT : public engine::Scene {
public:
    static constexpr int kTagGameLayer = 2001, kTagTouchLayer = 2002, kTagEnemyLayer = 2003;
    static constexpr int kTagBackgroundLayer = 2004, kTagAnimationLayer = 2005;
    static constexpr int kTagResult = 2006;  // the stage result or the defeat popup
    static constexpr int kZBackground = 0, kZEnemies = 50, kZGame = 200, kZTouch = 500, kZEffects = 1000;
    static constexpr int kTagPausePopup = 2007;
    static constexpr int kZPanel = 1200, kZResult = 2000, kZTutorial = 2100;
    // The pause menu and a revive's purchase popup stand over everything they interrupt, the
    // tutorial's overlay included (a layer on top gets the touches, so it must also be seen).
    static constexpr int kZPausePopup = 2200, kZPurchasePopup = 2200;
    // Stages up to this one are the tutorial's in normal mode.
    static constexpr int kLastTutorialStage = 3;
    // Stages up to this one report item use to the analytics.
    static constexpr int kLastReportedItemStage = 5;

    // How the battle stands; the result and defeat screens start from Won and Lost.
    enum class Outcome { Fighting, Won, Lost };

    ZV_CREATE_FUNC(GameSceneTTT)
    bool init() override;
    const char* getClassName() const override { return "GameSceneTTT"; }
    void describe(engine::NodeDump& dump) const override;

    virtual StageData* getStageData() const { return stageData_.get(); }
    virtual void setStageData(StageData* stage) { stageData_ = stage; }
    virtual BackgroundLayer* getBackgroundLayer() const { return background_; }
    virtual NewEnemyLayer* getEnemyLayer() const { return enemies_; }
    virtual GameLayer* getGameLayer() const { return game_; }
    virtual NewTouchLayer* getNewTouchLayer() const { return touch_; }
    virtual AnimationLayer* getAnimationLayer() const { return effects_; }
    virtual PanelLayer* getPanelLayer() const { return panel_; }
    // The tutorial overlay of the first three stages; none in other battles.
    virtual TutorialLayer* getTutorialLayer() const { return tutorial_; }
    virtual bool getIsTutorial() const { return isTutorial_; }
    // The hint of the first battle after the tutorial (several icons may be dropped in one
    // countdown, two taps on the board end it), over the enemy's view until the first turn fires;
    // none in other battles.
    TaviroDialogBox* getFirstBattleHint() const { return hint_; }
    // The turn fires: the hint closes, so it hides no hit.
    void closeFirstBattleHint();

    // Sets the whole battle up for a stage of the current mode (PlayerInfo::hardMode): backdrop,
    // enemies, board, battle music, and for a new player's first three stages the tutorial
    // overlay (stage 2 from step 7, stage 3 from step 11). False (logged) for an id missing from the
    // table or a stage without enemies; the scene is then not to be shown.
    bool loadStageDataWithId(int stageId);
    int getStageId() const { return stageId_; }

    // One attack: the enemy wave takes the vector, the hit effects play, and the defeat popup
    // opens when no turn is left with enemies still standing.
    void hitEnemyWithSeparatedDamage(engine::Node* sender, const BattleRules::DamageVector& damage);
    // Victory, after the last enemy's fall: analytics, then the result (the score of the
    // battle) at z 2000.
    void popupResult();
    // Defeat: the defeat popup with its revive offers at z 2000.
    void popupFail();
    // The revive entry: with cocoa one cocoa is taken (too little cocoa opens the purchase popup
    // and grants nothing); after a video, or once the cocoa is paid, the battle goes on with 5
    // turns. True when the turns were given.
    bool continueGame(bool withCocoa);
    // Freezes (restarts) every schedule and action of the battle and its touch input. Named
    // apart from the engine's own per-node pause and resume, which entering the stage calls.
    void pauseBattle();
    void resumeBattle();
    bool isPaused() const { return paused_; }
    // Leaves the battle for the mission lists.
    void backToStageSelect();

    // The headless step `end-battle won|lost`: the running battle ends at once as if its last
    // enemy fell or its last turn ran out, so testers and the picture tool reach the result and
    // the defeat popup. Registered once by the program.
    static void registerScriptStep();

    Outcome getOutcome() const { return outcome_; }
    // A fingerprint of where the battle stands (stage, board layout and cells, the enemy wave's
    // hit points, turns, totals, weakness, queue positions, outcome): two runs with the same
    // seed and the same touches end with the same value. Scene dumps carry it as "stateHash".
    uint64_t stateHash() const;

protected:
    GameSceneTTT() = default;

private:
    engine::RefPtr<StageData> stageData_;
    BackgroundLayer* background_ = nullptr;  // children from init on
    NewEnemyLayer* enemies_ = nullptr;
    GameLayer* game_ = nullptr;
    NewTouchLayer* touch_ = nullptr;
    AnimationLayer* effects_ = nullptr;
    PanelLayer* panel_ = nullptr;
    void showFirstBattleHint();

    TutorialLayer* tutorial_ = nullptr;  // child when present
    TaviroDialogBox* hint_ = nullptr;    // child while shown
    bool isTutorial_ = false;
    bool paused_ = false;
    int stageId_ = 0;
    Outcome outcome_ = Outcome::Fighting;
};

// The play layer of a battle: the board, the two icon queues fed by the equipped items, drag
// and drop, the turn countdown, the resolution of a turn (line results, damage, extra turns,
// the effects), the active items, the turns counter and the score. Touches arrive from the
// touch layer; damage goes to the enemy wave through the scene. The damage and score formulas
// are battle/rules'; this layer only feeds them and shows what they give.
//
// States: waiting (drops, items and pause allowed) -> counting after the first drop (drops and
// board taps, no items) -> resolving when the countdown ends (every touch ignored) -> waiting,
// or the defeat or the result, which the scene shows.
#pragma once

#include <string>

#include "battle/rules/DamageRules.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "profile/PlayerItem.h"

class ChessBoard;
class CountdownBar;
class GameSceneTTT;
class ItemNode;
namespace engine {
class Label;
class Touch;
}  // namespace engine

class GameLayer : public engine::Layer {
public:
    // Queue icons: current, next and after next, left then right.
    static constexpr int kTagLeftCurrent = 1001, kTagLeftNext = 1002, kTagLeftAfter = 1003;
    static constexpr int kTagRightCurrent = 1004, kTagRightNext = 1005, kTagRightAfter = 1006;
    static constexpr int kTagTurnsLabel = 1008;
    static constexpr int kTagTurnsWord = 1009;  // the word over the number
    static constexpr int kTagMachineLights = 1024;
    static constexpr int kZBoard = 100;
    static constexpr int kZItemBanner = 300;  // the active item's banner
    static constexpr int kZTurnsLabel = 200;
    static constexpr int kZQueueIcon = 2000;
    static constexpr int kZItem = 2001;
    static constexpr float kTurnTime = 5.0f;
    static constexpr float kCountdownInterval = 0.1f;
    static constexpr const char* kCountdownKey = "GameLayer::countdown";
    // Board-area touches (truncated y) that tap the board instead of picking an icon.
    static constexpr int kBoardAreaBottom = 421, kBoardAreaTop = 1189;
    // Turns a revive gives.
    static constexpr int kReviveTurns = 5;

    enum DragSide { DRAG_NONE = 0, DRAG_LEFT = 1, DRAG_RIGHT = 2 };

    ZV_CREATE_FUNC(GameLayer)
    bool init() override;
    const char* getClassName() const override { return "GameLayer"; }
    void onEnter() override;
    void onExit() override;
    void describe(engine::NodeDump& dump) const override;

    virtual ChessBoard* getChessBoard() const { return board_; }
    virtual int getAttackTimesRemain() const { return attackTimesRemain_; }
    virtual void setAttackTimesRemain(int turns) { attackTimesRemain_ = turns; }
    virtual int getSpinRecovery() const { return spinRecovery_; }
    virtual int getWeakNessType() const { return weakness_; }
    virtual int getTutorialIndex() const { return tutorialIndex_; }
    virtual void setTutorialIndex(int index) { tutorialIndex_ = index; }
    // The overlay's current step, read afresh (kept as the tutorial index); -1 without overlay.
    int readTutorialStep();
    // Moves the overlay (and the tutorial index) to a step; with `piecesDelay` its text and
    // pointers wait that long (the effects that led to it play uncovered).
    void moveTutorialTo(int step, float piecesDelay = 0);

    // Touches from the touch layer.
    void onTouchStart(engine::Touch* touch);
    void onTouchMove(engine::Touch* touch);
    void onTouchEnd(engine::Touch* touch);

    // Fills the queues: the first call builds all three places of both sides, later calls move
    // up the side whose current icon was dropped.
    void setupDragIcon();
    // Both current icons back in their places at the row's size; nothing is dragged.
    void resetDragIcon();
    // Starts the countdown ticks and the gauge.
    void startCountTime();
    void stopCountTime();
    // Resolves the turn on the board: effects, damage, regained and spent turns.
    void calCurrentReslut();
    // Uses the left (0) or right (1) equipped item's active enhancement, once per battle.
    void useActiveItem(int side);
    // Sets the turns left and shows them.
    void updateRemainAttTime(int turns);
    // Combos per resolved turn x 1000 plus 100000 / (resolved turns + 8); 0 before any turn.
    int getTotalScore() const;
    void setCurrentWeakNess(int weakness) { weakness_ = weakness; }
    void setIsTutorial(bool tutorial) { isTutorial_ = tutorial; }
    // Flips the battle's touch input and the touch layer with it.
    void toggleTouchEnable();

    // --- Reading the battle -------------------------------------------------------------------
    bool isResolving() const { return resolving_; }
    bool isCounting() const { return counting_; }
    bool isTouchInputOn() const { return touchInput_; }
    float getCountdownRemaining() const { return countdown_; }
    float getCountdownLength() const { return countdownLength_; }
    int getBoardTaps() const { return boardTaps_; }
    int getTotalCombos() const { return totalCombos_; }
    int getResolvedTurns() const { return resolvedTurns_; }
    int getAttackDamage() const { return attack_; }
    const BattleRules::PassiveBonus& getPassiveBonus() const { return bonus_; }
    const BattleRules::DamageVector& getLastDamage() const { return lastDamage_; }
    PlayerItem* getLeftItem() const { return leftItem_.get(); }
    PlayerItem* getRightItem() const { return rightItem_.get(); }
    CountdownBar* getCountdownBar() const { return bar_; }
    engine::Label* getTurnsLabel() const;
    unsigned getLeftQueuePosition() const { return leftIndex_; }
    unsigned getRightQueuePosition() const { return rightIndex_; }

protected:
    GameLayer() = default;

private:
    GameSceneTTT* scene() const;
    bool battleIsOver() const;
    void layoutHud();
    void takeEquippedItems();
    void fillSide(bool left);
    ItemNode* queueIcon(int tag) const;
    void showTurns();
    void countdownTick(float dt);
    void doTutorial();
    void onComeToForeground(engine::Ref*);
    engine::Vec2 tutorialDropPoint(const engine::Vec2& touched, int& nextStep);

    // A horizontal offset of the machine's bottom row, moved in on a narrow screen.
    float along(float offset) const { return offset * bottomRowScale_; }

    float vw_ = 0, vh_ = 0, w_ = 0;
    float bottomRowScale_ = 1;     // 1 on a 9 : 16 phone and wider
    ChessBoard* board_ = nullptr;  // child
    CountdownBar* bar_ = nullptr;  // child
    int attackTimesRemain_ = 0;
    int spinRecovery_ = 0;
    int weakness_ = 0;
    int tutorialIndex_ = -1;  // none: no tutorial step is running
    int attack_ = 0;
    BattleRules::PassiveBonus bonus_{};
    engine::RefPtr<PlayerItem> leftItem_, rightItem_;  // children while shown
    unsigned leftIndex_ = 0, rightIndex_ = 0;
    float countdown_ = 0;
    float countdownLength_ = kTurnTime;
    float turnTime_ = kTurnTime;
    int totalCombos_ = 0;
    int resolvedTurns_ = 0;
    bool resolving_ = false;
    bool counting_ = false;
    bool touchInput_ = true;
    bool dragging_ = false;
    bool isTutorial_ = false;
    int draggedSide_ = DRAG_NONE;
    int boardTaps_ = 0;
    engine::Vec2 touchStart_;
    BattleRules::DamageVector lastDamage_{};
};

// The enemy wave of a battle: enemies one at a time in the stage's order, the "Battle: n/N"
// announcement, the weakness badge, damage numbers, the death sequences and the hand-over to
// the result once the last enemy is gone. It talks to the rest of the battle through the scene
// (backdrop effects, the play layer's weakness and touch input, the result). Leans on Enemy,
// EnemyData, battle/rules for the damage total, Global and the engine's labels and actions.
#pragma once

#include "battle/Enemy.h"
#include "battle/rules/DamageRules.h"
#include "data/EnemyData.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"

class GameSceneTTT;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class NewEnemyLayer : public engine::Layer {
public:
    static constexpr int kZWeaknessBadge = 3000;
    static constexpr int kZWaveLabel = 3001;
    static constexpr int kZDamageNumber = 2000;
    static constexpr float kWaveLabelFontSize = 110;
    static constexpr float kDamageFontSize = 120;
    // The damage number jumps aside for this long, then fades out for as long again.
    static constexpr float kDamageJumpSeconds = 1.0f;

    ZV_CREATE_FUNC(NewEnemyLayer)
    bool init() override;
    const char* getClassName() const override { return "NewEnemyLayer"; }

    virtual const engine::Vector<EnemyData*>& getEnemys() const { return enemys_; }
    virtual Enemy* getCurrenetEnemy() const { return current_.get(); }

    // Takes the stage's enemies (listed last met first) and brings in the first met. An empty
    // list is logged and leaves the layer without an enemy.
    void setupEnemys(const engine::Vector<EnemyData*>& enemies);
    // The next enemy of the list slides in, announced; the backdrop flashes.
    void loadNextEnemy();
    // Makes `enemy` the one fought: the previous enemy and badge go, the new one slides in
    // from the left (1 s), its badge shows and the battle's weakness becomes its own.
    void setupCurrentEnemy(Enemy* enemy);
    // One attack: the total of the vector (what the enemy cannot take is lost), the backdrop's
    // shake, the "- n" number, and the enemy's hit shake or death. True when the last enemy died.
    bool hitEnemyAndCheckIsAllKill(const BattleRules::DamageVector& damage);
    // Shows the badge of another weakness for the current enemy (an active item); the enemy's
    // own weakness stays, so the next enemy shows its own again.
    void updateCurrentEnemeyWeakness(int weakness);
    // The scene shows the result.
    void popupBattleResult();
    // Flips the battle's touch input (the death sequences do it in pairs).
    void toggleGameTouchEnable();

    // Where the wave stands: the list index of the next enemy to load (-1: none left).
    int getNextIndex() const { return nextIndex_; }
    bool isAllKilled() const { return allKilled_; }
    engine::Label* getWaveLabel() const { return waveLabel_; }
    engine::Sprite* getWeaknessBadge() const { return badge_; }

protected:
    NewEnemyLayer() = default;

private:
    GameSceneTTT* scene() const;
    void showDamageNumber(int total);
    void placeBadge(int weakness);
    void announce();

    float w_ = 0, h_ = 0;
    int nextIndex_ = -1;
    bool allKilled_ = false;
    engine::Label* waveLabel_ = nullptr;  // child; none without fonts
    engine::Sprite* badge_ = nullptr;     // child
    engine::RefPtr<Enemy> current_;       // also a child while it is fought
    engine::Vector<EnemyData*> enemys_;
};

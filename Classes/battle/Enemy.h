// One enemy of a stage's wave: its picture, an HP bar with the "HP cur/max" label above the
// picture, its hit points and its weakness (an icon type). Leans on EnemyData for the record,
// Global for the enemy sheets and the engine's sprites, nine-slice bars and labels.
#pragma once

#include <string>

#include "engine/core/Node.h"

class EnemyData;
namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine

class Enemy : public engine::Node {
public:
    // The element the enemy is weak against, numbered like the icon types; any other value is
    // no weakness.
    enum ENEMY_WEAKNESS_TYPE : int {
        ENEMY_WEAKNESS_NONE = 0,
        ENEMY_WEAKNESS_EARTH = 1,
        ENEMY_WEAKNESS_LIGHTING = 2,
        ENEMY_WEAKNESS_WIND = 3,
        ENEMY_WEAKNESS_FIRE = 7,
        ENEMY_WEAKNESS_WATER = 8,
    };

    static constexpr float kBarWidth = 390;
    static constexpr float kLabelFontSize = 40;
    static constexpr float kBarY = 350;  // above the picture's centre; lower for tall pictures
    static constexpr float kBarX = -200;
    // The red part of the HP bar slides to its new length in this long after a hit.
    static constexpr float kHpEaseSeconds = 0.4f;
    // Enemies with a picture id from here on live in the second enemy sheet.
    static constexpr int kFirstImageOfSecondSheet = 27;

    // The enemy of a record at full HP; none without a record.
    static Enemy* create(EnemyData* data);
    bool initWithData(EnemyData* data);
    const char* getClassName() const override { return "Enemy"; }
    void describe(engine::NodeDump& dump) const override;

    virtual engine::Sprite* getEnemySprite() const { return enemySprite_; }
    virtual engine::Scale9Sprite* getCurrHpBar() const { return currHpBar_; }
    virtual engine::Scale9Sprite* getEmptyBar() const { return emptyBar_; }
    virtual engine::Label* getHpLabel() const { return hpLabel_; }
    virtual engine::Node* getHpBar() const { return hpBar_; }
    virtual int getEnemyId() const { return enemyId_; }
    virtual int getMaxHp() const { return maxHp_; }
    virtual int getCurrHp() const { return currHp_; }
    virtual void setCurrHp(int hp) { currHp_ = hp; }
    virtual int getWeakness() const { return weakness_; }
    virtual void setWeakness(int weakness) { weakness_ = weakness; }

    // Takes `damage` off the HP (kept within 0..max; a negative damage heals up to the max),
    // resizes the red bar (hidden at 0) and rewrites the label. True when the HP reached 0.
    bool updateHpBarAndCheckIsDead(int damage);
    // "HP cur/max".
    void updateLabel();
    // The picture shakes by 20 units sideways and back three times (0.6 s).
    void playGetHitAnimation();
    // A new badge sprite of the enemy's own weakness.
    engine::Sprite* getWeaknessSprite() const;
    // A new badge sprite of a weakness: "battle_weak_e.png", "_l", "_w", "_fire", "_water", or
    // "battle_weak_n.png" for no weakness.
    static engine::Sprite* getWeaknessSpriteWithType(int weakness);
    static const char* weaknessFrameName(int weakness);

    // The red part's length as drawn, which follows the HP left over kHpEaseSeconds.
    float getShownHpWidth() const;

protected:
    Enemy() = default;

private:
    void setupEnemyFromData(EnemyData* data);
    void easeHpBar(float dt);

    engine::Sprite* enemySprite_ = nullptr;      // child
    engine::Scale9Sprite* currHpBar_ = nullptr;  // child of the HP bar node
    engine::Scale9Sprite* emptyBar_ = nullptr;   // child of the HP bar node
    engine::Label* hpLabel_ = nullptr;           // child of the HP bar node; may be none without fonts
    engine::Node* hpBar_ = nullptr;              // child
    int enemyId_ = 0;
    int maxHp_ = 0;
    int currHp_ = 0;
    int weakness_ = ENEMY_WEAKNESS_NONE;
    std::string labelText_;
    float hpEaseFrom_ = 0, hpEaseTo_ = 0, hpEaseTime_ = 0;
};

// One player level of "PlayerLevel.xml": experience needed for the next level, maximum
// stamina, the battle's base damage and the spin counts (PlayerInfo applies them).
#pragma once

#include "engine/base/Ref.h"

class PlayerLevelData : public engine::Ref {
public:
    static PlayerLevelData* create();
    bool init() { return true; }

    virtual int getLevel() const { return level_; }
    // Experience needed to leave this level; below 1 means there is no next level.
    virtual int getExp() const { return exp_; }
    // Maximum stamina at this level.
    virtual int getStamina() const { return stamina_; }
    virtual int getBaseDamage() const { return baseDamage_; }
    virtual int getNumSpin() const { return numSpin_; }
    virtual int getSpinRecover() const { return spinRecover_; }

    void setLevel(int v) { level_ = v; }
    void setExp(int v) { exp_ = v; }
    void setStamina(int v) { stamina_ = v; }
    void setBaseDamage(int v) { baseDamage_ = v; }
    void setNumSpin(int v) { numSpin_ = v; }
    void setSpinRecover(int v) { spinRecover_ = v; }

protected:
    PlayerLevelData() = default;

private:
    int level_ = 0;
    int exp_ = 0;
    int stamina_ = 0;
    int baseDamage_ = 0;
    int numSpin_ = 0;
    int spinRecover_ = 0;
};

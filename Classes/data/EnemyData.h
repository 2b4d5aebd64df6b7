// One enemy kind of the enemy tables ("Enemy.xml" normal mode, "Enemy2.xml" hard mode).
// The current hit points are not part of the file; the battle keeps its own copy.
#pragma once

#include "engine/base/Ref.h"

class EnemyData : public engine::Ref {
public:
    static EnemyData* create();
    bool init() { return true; }

    virtual int getEnemyId() const { return enemyId_; }
    virtual int getImgId() const { return imgId_; }
    virtual int getMaxHp() const { return maxHp_; }
    virtual int getCurrHp() const { return currHp_; }
    // Icon type the enemy is weak against (1 earth, 2 lighting, 3 wind, 7 fire, 8 water).
    virtual int getWeaknessType() const { return weaknessType_; }

    void setEnemyId(int v) { enemyId_ = v; }
    void setImgId(int v) { imgId_ = v; }
    void setMaxHp(int v) { maxHp_ = v; }
    void setCurrHp(int v) { currHp_ = v; }
    void setWeaknessType(int v) { weaknessType_ = v; }

protected:
    EnemyData() = default;

private:
    int enemyId_ = 0;
    int imgId_ = 0;
    int maxHp_ = 0;
    int currHp_ = 0;
    int weaknessType_ = 0;
};

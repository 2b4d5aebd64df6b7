// One mission of the stage tables ("Stage.xml" normal mode, "Stage2.xml" hard mode): cost,
// reward, background, the board's starting layout and the enemies met, which are shared with
// the enemy tables (held here, so they live as long as the stage).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

class EnemyData;

class StageData : public engine::Ref {
public:
    static StageData* create();
    bool init() { return true; }

    virtual int getStageId() const { return stageId_; }
    // "mission_" followed by the id text as written in the file (leading zeros kept).
    virtual const std::string& getStageName() const { return stageName_; }
    virtual int getStamina() const { return stamina_; }
    virtual int getExp() const { return exp_; }
    virtual int getBackGround() const { return backGround_; }
    // The three possible reward item ids, most likely first.
    virtual const std::array<int, 3>& getRewardProbability() const { return rewardProbability_; }
    // The board's nine starting cells, a copy the caller may change.
    virtual std::vector<int> getChessOrder() const { return {chessOrder_.begin(), chessOrder_.end()}; }
    // Enemies from the last met to the first met: the battle takes them from the back.
    virtual const engine::Vector<EnemyData*>& getEnemys() const { return enemys_; }

    void setStageId(int v) { stageId_ = v; }
    void setStageName(const std::string& v) { stageName_ = v; }
    void setStamina(int v) { stamina_ = v; }
    void setExp(int v) { exp_ = v; }
    void setBackGround(int v) { backGround_ = v; }
    void setReward(int index, int itemId);
    void setChessCell(int index, int value);
    // Appends and holds the record.
    void addEnemy(EnemyData* enemy);

protected:
    StageData() = default;

private:
    int stageId_ = 0;
    std::string stageName_;
    int stamina_ = 0;
    int exp_ = 0;
    int backGround_ = 0;
    std::array<int, 3> rewardProbability_{};
    std::array<int, 9> chessOrder_{};
    engine::Vector<EnemyData*> enemys_;
};

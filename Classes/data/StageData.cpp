// Stage records: they hold the enemy records they name, so a stage never points at a freed enemy.
#include "data/StageData.h"

#include "data/EnemyData.h"

StageData* StageData::create() {
    auto* record = new StageData();
    return engine::createWithInit(record, record->init());
}

void StageData::setReward(int index, int itemId) {
    if (index >= 0 && index < static_cast<int>(rewardProbability_.size())) rewardProbability_[index] = itemId;
}

void StageData::setChessCell(int index, int value) {
    if (index >= 0 && index < static_cast<int>(chessOrder_.size())) chessOrder_[index] = value;
}

void StageData::addEnemy(EnemyData* enemy) {
    enemys_.pushBack(enemy);
}

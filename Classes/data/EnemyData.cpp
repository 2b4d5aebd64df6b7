// Enemy records of the enemy tables.
#include "data/EnemyData.h"

EnemyData* EnemyData::create() {
    auto* record = new EnemyData();
    return engine::createWithInit(record, record->init());
}

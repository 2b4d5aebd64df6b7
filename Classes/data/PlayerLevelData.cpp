// Player-level records of the level table.
#include "data/PlayerLevelData.h"

PlayerLevelData* PlayerLevelData::create() {
    auto* record = new PlayerLevelData();
    return engine::createWithInit(record, record->init());
}

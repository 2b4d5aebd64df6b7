// The static game tables, read once from the data XML files at launch and only read afterwards:
// items, normal and hard enemies, normal and hard stages, player levels. Also the few shared
// flags the screens pass to one another. Leans on pugixml and engine::FileUtils.
#pragma once

#include <map>
#include <string>

#include "data/EnemyData.h"
#include "data/ItemData.h"
#include "data/PlayerLevelData.h"
#include "data/StageData.h"
#include "engine/base/RefPtr.h"

// A table of records by id; the table holds each record.
template <class Record> using RecordTable = std::map<int, engine::RefPtr<Record>>;

class GameData {
public:
    GameData() = delete;

    // Loads enemies, items, stages (they refer to enemies) and player levels, in that order.
    // Missing or broken files give empty tables, with a log line; nothing here fails loudly.
    static void loadData();
    static void loadEnemy();
    static void loadItems();
    static void loadStage();
    static void loadPlayerLevels();
    // Empties every table and releases the records (tests and benchmarks reload between cases).
    static void clearData();

    // Parsing from memory, so the loaders can be driven without files (fuzzing, benchmarks).
    // Each fills the given table(s), keeping the first record of a duplicate key.
    static void readItems(const std::string& xml, RecordTable<ItemData>& table);
    static void readEnemies(const std::string& xml, RecordTable<EnemyData>& table);
    static void readPlayerLevels(const std::string& xml, RecordTable<PlayerLevelData>& table);
    // Returns false when the walk ended early at a stage naming no enemy at all.
    static bool readStages(const std::string& xml, bool hardMode, const RecordTable<EnemyData>& enemies,
                           RecordTable<StageData>& table);

    static RecordTable<ItemData> itemDataMap;
    static RecordTable<EnemyData> enemyDataMap1;  // normal mode
    static RecordTable<EnemyData> enemyDataMap2;  // hard mode
    static RecordTable<StageData> stageDataMap1;  // normal mode
    static RecordTable<StageData> stageDataMap2;  // hard mode
    static RecordTable<PlayerLevelData> playerLevelDataMap1;

    // A popup or overlay is open: the screens' back keys do nothing.
    static bool bExitBlock;
    // The settings menu offers redeem codes.
    static bool bRedeemCode;
    // The device identifier sent with the referral-id request (at most 200 characters).
    static std::string deviceid;
};

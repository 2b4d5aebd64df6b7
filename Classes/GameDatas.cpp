// Reading the data XML files into the static tables. Every file has a "root" element holding
// one element per record, and every field is a child element whose text is the value. Bad data
// never stops the game: an unreadable file gives an empty table, a broken file the records read
// before the break, a non-numeric value 0, and a duplicate key keeps the first record.
#include "GameDatas.h"

#include <pugixml.hpp>

#include <cctype>
#include <climits>
#include <exception>

#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/FileUtils.h"

RecordTable<ItemData> GameData::itemDataMap;
RecordTable<EnemyData> GameData::enemyDataMap1;
RecordTable<EnemyData> GameData::enemyDataMap2;
RecordTable<StageData> GameData::stageDataMap1;
RecordTable<StageData> GameData::stageDataMap2;
RecordTable<PlayerLevelData> GameData::playerLevelDataMap1;
bool GameData::bExitBlock = false;
bool GameData::bRedeemCode = true;
std::string GameData::deviceid;

namespace {

// The tables live as long as the process; at its end the records they hold are released with
// them (defined after the tables, so it goes before they do).
struct ReleaseTablesAtExit {
    ~ReleaseTablesAtExit() { GameData::clearData(); }
} releaseTablesAtExit;

// A decimal integer from the start of the text: leading blanks and a sign allowed, reading
// stops at the first other character, no digits gives 0. Values beyond 32 bits saturate.
int readNumber(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text++ - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
            while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

int field(const pugi::xml_node& record, const char* name) { return readNumber(record.child_value(name)); }

// Parses a whole document held in memory. A broken document keeps what was read before the
// fault (pugixml leaves that in place), so a truncated file loses only its tail.
bool parse(const std::string& xml, pugi::xml_document& document, const char* what) {
    pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        engine::log("data %s: %s at offset %lld; keeping the records read before it", what, result.description(),
                    static_cast<long long>(result.offset));
    }
    return static_cast<bool>(result);
}

std::string readFile(const char* name) {
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getContents(name, bytes)) {
        engine::log("data file %s is missing or unreadable; its table stays empty", name);
        bytes.clear();
    }
    return bytes;
}

template <class Record> bool insertFirst(RecordTable<Record>& table, int key, Record* record, const char* what) {
    if (!table.emplace(key, record).second) {
        engine::log("data %s: duplicate id %d, keeping the first record", what, key);
        return false;
    }
    return true;
}

}  // namespace

void GameData::readItems(const std::string& xml, RecordTable<ItemData>& table) {
    pugi::xml_document document;
    parse(xml, document, "item.xml");
    static const char* const kSlots[8] = {"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6", "Slot7", "Slot8"};
    for (pugi::xml_node node : document.child("root").children("Item")) {
        ItemData* item = ItemData::create();
        item->setItemId(field(node, "ID"));
        item->setName(node.child_value("Name"));
        item->setImgId(field(node, "Pic"));
        item->setPassiveType(field(node, "Passive"));
        item->setValuePassive(field(node, "valp"));
        item->setActiveType(field(node, "Active"));
        item->setValueActive(field(node, "vala"));
        item->setRarity(field(node, "Rare"));
        for (int i = 0; i < 8; ++i) {
            int code = field(node, kSlots[i]);
            // Kept as it is: the battle treats an unknown code as an empty icon.
            if (code < 1)
                engine::log("assertion failed in loadItems: item %d %s is %d, below 1", item->getItemId(), kSlots[i],
                            code);
            item->setSlot(i, code);
        }
        insertFirst(table, item->getItemId(), item, "item.xml");
    }
}

void GameData::readEnemies(const std::string& xml, RecordTable<EnemyData>& table) {
    pugi::xml_document document;
    parse(xml, document, "enemies");
    for (pugi::xml_node node : document.child("root").children("Enemy")) {
        EnemyData* enemy = EnemyData::create();
        enemy->setEnemyId(field(node, "ID"));
        enemy->setImgId(field(node, "Img"));
        enemy->setMaxHp(field(node, "HP"));
        enemy->setWeaknessType(field(node, "Weakness"));
        insertFirst(table, enemy->getEnemyId(), enemy, "enemies");
    }
}

void GameData::readPlayerLevels(const std::string& xml, RecordTable<PlayerLevelData>& table) {
    pugi::xml_document document;
    parse(xml, document, "PlayerLevel.xml");
    for (pugi::xml_node node : document.child("root").children("playerLevel")) {
        PlayerLevelData* level = PlayerLevelData::create();
        level->setLevel(field(node, "level"));
        level->setExp(field(node, "exp"));
        level->setStamina(field(node, "stamina"));
        level->setBaseDamage(field(node, "attackDamage"));
        level->setNumSpin(field(node, "numSpin"));
        level->setSpinRecover(field(node, "spinRecover"));
        insertFirst(table, level->getLevel(), level, "PlayerLevel.xml");
    }
}

bool GameData::readStages(const std::string& xml, bool hardMode, const RecordTable<EnemyData>& enemies,
                          RecordTable<StageData>& table) {
    const char* what = hardMode ? "Stage2.xml" : "Stage.xml";
    pugi::xml_document document;
    parse(xml, document, what);
    static const char* const kEnemies[5] = {"enemy1", "enemy2", "enemy3", "enemy4", "enemy5"};
    static const char* const kCells[9] = {"slot1", "slot2", "slot3", "slot4", "slot5",
                                          "slot6", "slot7", "slot8", "slot9"};
    try {
        for (pugi::xml_node node : document.child("root").children("stage")) {
            int ids[5];
            for (int i = 0; i < 5; ++i) {
                const char* text = node.child_value(kEnemies[i]);
                // In normal stages an empty (or absent) enemy is "none"; in hard stages it reads
                // as 0, which never starts a list either.
                ids[i] = (!hardMode && *text == '\0') ? -1 : readNumber(text);
            }
            const int firstPresent = hardMode ? 1 : 0;
            int start = 4;
            while (start >= 0 && ids[start] < firstPresent) --start;
            if (start < 0) {
                engine::log("data %s: a stage names no enemy; stages from here on are not loaded", what);
                return false;
            }

            StageData* stage = StageData::create();
            const char* idText = node.child_value("ID");
            stage->setStageId(readNumber(idText));
            stage->setStageName(std::string("mission_") + idText);
            stage->setStamina(field(node, "stamina"));
            stage->setExp(field(node, "XP"));
            stage->setBackGround(field(node, "bg"));
            stage->setReward(0, field(node, "reward1"));
            stage->setReward(1, field(node, "reward2"));
            stage->setReward(2, field(node, "reward3"));
            for (int i = 0; i < 9; ++i) stage->setChessCell(i, field(node, kCells[i]));
            // Last met first: the battle takes enemies from the back of the list.
            for (int i = start; i >= 0; --i) {
                auto found = enemies.find(ids[i]);
                if (found == enemies.end()) break;
                stage->addEnemy(found->second);
            }
            if (stage->getEnemys().empty())
                engine::log("data %s: stage %d names no known enemy", what, stage->getStageId());
            insertFirst(table, stage->getStageId(), stage, what);
        }
    } catch (const std::exception& error) {
        engine::log("Exception %s", error.what());
    }
    return true;
}

void GameData::loadEnemy() {
    // Both files are read before either is walked.
    std::string normal = readFile("Enemy.xml");
    std::string hard = readFile("Enemy2.xml");
    readEnemies(normal, enemyDataMap1);
    readEnemies(hard, enemyDataMap2);
}

void GameData::loadItems() { readItems(readFile("item.xml"), itemDataMap); }

void GameData::loadStage() {
    std::string normal = readFile("Stage.xml");
    std::string hard = readFile("Stage2.xml");
    if (readStages(normal, false, enemyDataMap1, stageDataMap1)) readStages(hard, true, enemyDataMap2, stageDataMap2);
}

void GameData::loadPlayerLevels() { readPlayerLevels(readFile("PlayerLevel.xml"), playerLevelDataMap1); }

void GameData::loadData() {
    loadEnemy();
    loadItems();
    loadStage();
    loadPlayerLevels();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kDataTablesLoaded);
}

void GameData::clearData() {
    // Stages hold enemies, so they go first; releasing in any order would be safe anyway.
    stageDataMap1.clear();
    stageDataMap2.clear();
    enemyDataMap1.clear();
    enemyDataMap2.clear();
    itemDataMap.clear();
    playerLevelDataMap1.clear();
}

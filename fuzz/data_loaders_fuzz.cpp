// Fuzzing the game's data readers with arbitrary bytes: the four XML table readers (items,
// enemies, player levels, normal and hard stages), the text tables read as property lists with
// their integer placeholders filled, and the stored item list text of the profile. The first
// byte picks the reader; the rest is the document. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <string>

#include "GameDatas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/PropertyList.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {

void quiet(const std::string&, void*) {}

// A small enemy table for the stage readers, and an item table for item list texts.
void prepareTables() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    // The tables live for the run, as in the game; give them back at exit so leak checks stay quiet.
    std::atexit(&GameData::clearData);
    GameData::readEnemies("<root><Enemy><ID>0</ID></Enemy><Enemy><ID>1</ID></Enemy><Enemy><ID>2</ID></Enemy></root>",
                          GameData::enemyDataMap1);
    GameData::readEnemies("<root><Enemy><ID>1</ID></Enemy><Enemy><ID>2</ID></Enemy></root>", GameData::enemyDataMap2);
    GameData::readItems("<root><Item><ID>1</ID><Rare>1</Rare></Item><Item><ID>2</ID><Rare>2</Rare></Item></root>",
                        GameData::itemDataMap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink(&quiet, nullptr);
    prepareTables();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 7) {
        case 0: {
            RecordTable<ItemData> items;
            GameData::readItems(text, items);
            for (auto& entry : items) {
                std::string out;
                entry.second->getItemFramename(out);
                for (int slot = 0; slot < 8; ++slot) entry.second->getSlotFramename(out, slot);
                entry.second->getBarFramename(out);
                entry.second->getActiveFramename(out);
                entry.second->getPassiveFramename(out);
            }
            break;
        }
        case 1: {
            RecordTable<EnemyData> enemies;
            GameData::readEnemies(text, enemies);
            break;
        }
        case 2: {
            RecordTable<PlayerLevelData> levels;
            GameData::readPlayerLevels(text, levels);
            break;
        }
        case 3:
        case 4: {
            const bool hard = data[0] % 7 == 4;
            RecordTable<StageData> stages;
            GameData::readStages(text, hard, hard ? GameData::enemyDataMap2 : GameData::enemyDataMap1, stages);
            for (auto& entry : stages) {
                volatile size_t enemies = entry.second->getEnemys().size();
                (void)enemies;
            }
            break;
        }
        case 5: {
            if (engine::Dictionary* table = engine::PropertyList::parseDictionary(text.data(), text.size(), "fuzz")) {
                for (const auto& entry : table->items()) {
                    if (const auto* value = dynamic_cast<const engine::String*>(entry.second.get()))
                        (void)StaticData::formatInteger(value->getString(), -2147483647 - 1);
                }
            }
            break;
        }
        case 6:
            (void)PlayerInfo::userRecordStringToItems(text);
            (void)StaticData::formatInteger(text, 12345);
            break;
    }
    engine::AutoreleasePool::current().drain();
    engine::setLogSink(nullptr, nullptr);
    return 0;
}

// The hand-written data files as the game loads them: the tables parse completely, and the
// records are consistent with each other (stage rewards and enemies exist, slot codes are
// droppable icons, levels ascend with positive experience except the last, the starting
// equipment and the enhancement codes are all there, difficulty grows).
#include <algorithm>
#include <numeric>

#include "content/ContentFixture.h"
#include "data/ItemData.h"

namespace content {
namespace {

using DataFiles = ContentTest;

// Every record element of a file became a table entry: a duplicate id or a stage whose enemy
// list broke off would silently drop records.
TEST_F(DataFiles, EveryRecordOfEveryFileIsLoaded) {
    struct Case {
        const char* file;
        const char* element;
        size_t loaded;
        size_t atLeast;
    };
    const Case cases[] = {
        {"item.xml", "<Item>", GameData::itemDataMap.size(), 40},
        {"Enemy.xml", "<Enemy>", GameData::enemyDataMap1.size(), 1},
        {"Enemy2.xml", "<Enemy>", GameData::enemyDataMap2.size(), 1},
        {"Stage.xml", "<stage>", GameData::stageDataMap1.size(), 40},
        {"Stage2.xml", "<stage>", GameData::stageDataMap2.size(), 30},
        {"PlayerLevel.xml", "<playerLevel>", GameData::playerLevelDataMap1.size(), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = readFile(resourceRoot() / c.file);
        size_t elements = 0;
        for (size_t at = text.find(c.element); at != std::string::npos; at = text.find(c.element, at + 1)) ++elements;
        EXPECT_EQ(c.loaded, elements);
        EXPECT_GE(c.loaded, c.atLeast);
    }
}

TEST_F(DataFiles, StagesNameExistingEnemiesAndRewards) {
    struct Mode {
        const char* name;
        const RecordTable<StageData>* stages;
        const RecordTable<EnemyData>* enemies;
    };
    for (const Mode& mode : {Mode{"normal", &GameData::stageDataMap1, &GameData::enemyDataMap1},
                             Mode{"hard", &GameData::stageDataMap2, &GameData::enemyDataMap2}}) {
        int expectedId = 1;
        for (const auto& [id, stage] : *mode.stages) {
            SCOPED_TRACE(std::string(mode.name) + " stage " + std::to_string(id));
            // The mission lists show stages 1.. n + 1 in order: the ids have no gaps.
            EXPECT_EQ(id, expectedId++);
            EXPECT_EQ(stage->getStageName(), "mission_" +
                                                 std::string(id < 10    ? "00"
                                                             : id < 100 ? "0"
                                                                        : "") +
                                                 std::to_string(id));
            EXPECT_GE(stage->getStamina(), 1);
            EXPECT_GT(stage->getExp(), 0);
            EXPECT_GE(stage->getBackGround(), 1);
            ASSERT_FALSE(stage->getEnemys().empty());
            // Every enemy element that names an id made it into the list, in fight order.
            for (const EnemyData* enemy : stage->getEnemys()) {
                ASSERT_NE(enemy, nullptr);
                EXPECT_EQ(mode.enemies->at(enemy->getEnemyId()), enemy);
                EXPECT_GT(enemy->getMaxHp(), 0);
                int w = enemy->getWeaknessType();
                EXPECT_TRUE(w == 1 || w == 2 || w == 3 || w == 7 || w == 8) << "weakness " << w;
            }
            for (int reward : stage->getRewardProbability()) {
                EXPECT_TRUE(GameData::itemDataMap.count(reward)) << "reward item " << reward;
            }
            auto board = stage->getChessOrder();
            ASSERT_EQ(board.size(), 9u);
            EXPECT_NE(board[4], 6) << "a blocked middle cell would kill four lines";
            for (int cell : board) EXPECT_TRUE(cell >= 0 && cell <= 9) << "cell value " << cell;
        }
    }
}

TEST_F(DataFiles, EveryEnemyRecordIsFoughtSomewhere) {
    for (auto [enemies, stages] : {std::pair{&GameData::enemyDataMap1, &GameData::stageDataMap1},
                                   std::pair{&GameData::enemyDataMap2, &GameData::stageDataMap2}}) {
        std::set<int> used;
        for (const auto& [id, stage] : *stages)
            for (const EnemyData* e : stage->getEnemys()) used.insert(e->getEnemyId());
        for (const auto& [id, enemy] : *enemies) EXPECT_TRUE(used.count(id)) << "enemy " << id << " is in no stage";
    }
}

TEST_F(DataFiles, ItemsCoverEveryRarityAndEnhancement) {
    const auto& items = GameData::itemDataMap;
    ASSERT_TRUE(items.count(1) && items.count(2)) << "the starting equipment";
    std::set<int> rarities, actives, passives, pictures;
    for (const auto& [id, item] : items) {
        SCOPED_TRACE("item " + std::to_string(id));
        EXPECT_FALSE(item->getName().empty());
        EXPECT_LE(item->getName().size(), 100u);
        rarities.insert(item->getRarity());
        actives.insert(item->getActiveType());
        passives.insert(item->getPassiveType());
        EXPECT_TRUE(pictures.insert(item->getImgId()).second) << "two items share a picture";
        for (int code : item->getSlotOrder()) {
            EXPECT_GE(code, 1);
            EXPECT_TRUE(code == 1 || code == 2 || code == 3 || code == 4 || code == 5 || code == 7 || code == 8)
                << "slot code " << code << " is no droppable icon";
        }
        int active = item->getActiveType();
        bool damages = active == 1 || active == 2 || active == 3 || active == 8 || active == 9;
        if (damages || active == 7) {
            EXPECT_GT(item->getValueActive(), 0) << "an active without strength";
        }
        if (item->getPassiveType() != 0) {
            EXPECT_GT(item->getValuePassive(), 0);
        }
    }
    EXPECT_EQ(rarities, (std::set<int>{1, 2, 3}));
    for (int code = 1; code <= 11; ++code) EXPECT_TRUE(actives.count(code)) << "active " << code;
    for (int code = 1; code <= 8; ++code) EXPECT_TRUE(passives.count(code)) << "passive " << code;
    // The shop sells two of each rarity besides the starting items, so each pool needs more.
    for (int rarity = 1; rarity <= 3; ++rarity) {
        int sellable = 0;
        for (const auto& [id, item] : items) sellable += id > 2 && item->getRarity() == rarity;
        EXPECT_GE(sellable, 3) << "rarity " << rarity;
    }
}

TEST_F(DataFiles, LevelsAscendWithPositiveExperienceExceptTheLast) {
    const auto& levels = GameData::playerLevelDataMap1;
    ASSERT_FALSE(levels.empty());
    int expected = 1;
    const PlayerLevelData* previous = nullptr;
    for (const auto& [level, data] : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(level, expected++);
        EXPECT_EQ(data->getLevel(), level);
        bool last = level == levels.rbegin()->first;
        if (last) {
            EXPECT_EQ(data->getExp(), 0) << "the top level has no next level";
        } else {
            EXPECT_GT(data->getExp(), 0);
        }
        EXPECT_GT(data->getStamina(), 0);
        EXPECT_GT(data->getNumSpin(), 0);
        EXPECT_GT(data->getSpinRecover(), 0);
        if (previous) {
            // a level up never makes the hero weaker
            EXPECT_GE(data->getBaseDamage(), previous->getBaseDamage());
            EXPECT_GE(data->getStamina(), previous->getStamina());
            EXPECT_GE(data->getNumSpin(), previous->getNumSpin());
            if (!last) {
                EXPECT_GE(data->getExp(), previous->getExp());
            }
        }
        previous = data;
    }
    // Every stage can be entered at the level a player has when reaching it: the cost never
    // exceeds the level-1 maximum for the first stages, nor the top maximum for any.
    for (const auto* table : {&GameData::stageDataMap1, &GameData::stageDataMap2})
        for (const auto& [id, stage] : *table) EXPECT_LE(stage->getStamina(), levels.rbegin()->second->getStamina());
    for (int id = 1; id <= 3; ++id) EXPECT_LE(GameData::stageDataMap1.at(id)->getStamina(), levels.at(1)->getStamina());
}

// Harder further in: the enemies' total hit points grow along each mode (the three scripted
// tutorial battles stand apart), and a hard stage asks for more than the normal stage of the
// same number.
TEST_F(DataFiles, DifficultyRisesGently) {
    auto totalHp = [](const StageData* s) {
        int sum = 0;
        for (const EnemyData* e : s->getEnemys()) sum += e->getMaxHp();
        return sum;
    };
    for (const auto* table : {&GameData::stageDataMap1, &GameData::stageDataMap2}) {
        int previous = 0;
        for (const auto& [id, stage] : *table) {
            if (table == &GameData::stageDataMap1 && id <= 3) continue;
            int hp = totalHp(stage);
            // small dips between neighbours are fine; a stage never drops far below the last one
            EXPECT_GE(hp * 10, previous * 8) << "stage " << id << " is much easier than the one before";
            previous = std::max(previous, hp);
        }
    }
    for (const auto& [id, hard] : GameData::stageDataMap2) {
        EXPECT_GT(totalHp(hard), totalHp(GameData::stageDataMap1.at(id))) << "hard stage " << id;
    }
}

}  // namespace
}  // namespace content

// Loading the data tables from XML: records, stage enemy lists, duplicates, bad values and
// broken files.
#include <gtest/gtest.h>

#include <fstream>

#include "GameDatas.h"
#include "game/data/GameDataFixture.h"

using gametest::GameDataTest;
using fixtures::LogCapture;

namespace {

// Checks how GameData turns XML into record tables, from two sides. Tests on the GameDataTest
// fixture look at the static tables that loadData fills from the fixture directory, while the
// reader tests pass text straight to readItems, readEnemies and readStages with local tables.
// Enemies have to be read before stages, because a stage's list points at records of the enemy
// table given to readStages. The helper here reduces such a list to its ids in list order, so one
// comparison covers which enemies were found, their order and where the walk stopped.
std::vector<int> enemyIds(const StageData* stage) {
    std::vector<int> ids;
    for (const EnemyData* enemy : stage->getEnemys()) ids.push_back(enemy->getEnemyId());
    return ids;
}

TEST_F(GameDataTest, ItemRecordsAndTheFirstOfADuplicateId) {
    ASSERT_EQ(GameData::itemDataMap.size(), 4u);
    const ItemData* staff = GameData::itemDataMap.at(1);
    EXPECT_EQ(staff->getName(), "Oak Staff");  // not the later "Duplicate Staff"
    EXPECT_EQ(staff->getImgId(), 1);
    EXPECT_EQ(staff->getPassiveType(), 1);
    EXPECT_EQ(staff->getValuePassive(), 5);
    EXPECT_EQ(staff->getActiveType(), 1);
    EXPECT_EQ(staff->getValueActive(), 3);
    EXPECT_EQ(staff->getRarity(), 1);
    // Code 1 stands at both ends and 6 is absent, so a reader that dropped repeats or demanded a
    // full set of codes would fail here.
    const std::array<int, 8> slots = {1, 2, 3, 4, 5, 7, 8, 1};
    EXPECT_EQ(staff->getSlotOrder(), slots);
}

TEST_F(GameDataTest, NumbersAreReadFromTheStartOfTheText) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and text without leading digits counts as 0.
    const ItemData* odd = GameData::itemDataMap.at(4);
    EXPECT_EQ(odd->getImgId(), 0);          // "abc"
    EXPECT_EQ(odd->getPassiveType(), 7);    // " 7x"
    EXPECT_EQ(odd->getValuePassive(), -4);  // "-4"
    EXPECT_EQ(odd->getValueActive(), 6);    // "+6"
    EXPECT_EQ(GameData::itemDataMap.at(3)->getSlotOrder()[0], 3);
}

TEST_F(GameDataTest, SlotCodeBelowOneIsReportedAndKept) {
    LogCapture log;
    // SetUp has already loaded the tables before the capture existed, so the load is repeated to
    // have its messages recorded.
    GameData::clearData();
    GameData::loadData();
    EXPECT_TRUE(log.contains("loadItems"));
    // The report does not reject the record: code using slot codes has to expect a 0 here.
    EXPECT_EQ(GameData::itemDataMap.at(4)->getSlotOrder()[0], 0);
}

TEST_F(GameDataTest, EnemyTablesPerMode) {
    // The size counts distinct ids, so the second id-7 element adds nothing.
    ASSERT_EQ(GameData::enemyDataMap1.size(), 3u);
    EXPECT_EQ(GameData::enemyDataMap1.at(7)->getImgId(), 7);  // the first of the two id-7 records
    EXPECT_EQ(GameData::enemyDataMap1.at(5)->getMaxHp(), 200);
    EXPECT_EQ(GameData::enemyDataMap1.at(5)->getWeaknessType(), 7);
    // Loading sets the maximum of 200 but leaves the current value at 0, so a freshly loaded enemy
    // is not yet at full health.
    EXPECT_EQ(GameData::enemyDataMap1.at(5)->getCurrHp(), 0);
    ASSERT_EQ(GameData::enemyDataMap2.size(), 2u);
    EXPECT_EQ(GameData::enemyDataMap2.at(2)->getMaxHp(), 800);
}

TEST_F(GameDataTest, StageEnemyListsAndTheWalkThatStopsAtAnUnknownId) {
    struct Case {
        int stageId;
        std::vector<int> enemies;
    };
    // Stage 1 expects 5 before 3, so the list must not be sorted by id.
    for (const Case& c : {Case{1, {5, 3}}, Case{2, {7}}, Case{3, {7}}, Case{12, {5}}}) {
        ASSERT_TRUE(GameData::stageDataMap1.count(c.stageId)) << c.stageId;
        EXPECT_EQ(enemyIds(GameData::stageDataMap1.at(c.stageId)), c.enemies) << "stage " << c.stageId;
    }
    // The stage shares the enemy table's record.
    EXPECT_EQ(GameData::stageDataMap1.at(1)->getEnemys()[0], GameData::enemyDataMap1.at(5));
}

TEST_F(GameDataTest, StageWithNoEnemyEndsNormalStagesAndSkipsHardStages) {
    EXPECT_EQ(GameData::stageDataMap1.size(), 4u);  // 1, 2, 3, 12; not 5 or 6
    EXPECT_FALSE(GameData::stageDataMap1.count(5));
    EXPECT_FALSE(GameData::stageDataMap1.count(6));
    // The hard enemies of the same load are present (two records in enemyDataMap2), so it is only
    // the stages that were left out.
    EXPECT_TRUE(GameData::stageDataMap2.empty());
}

TEST_F(GameDataTest, StageFieldsNameAndDuplicate) {
    const StageData* first = GameData::stageDataMap1.at(1);
    EXPECT_EQ(first->getStamina(), 1);  // the duplicate with stamina 99 was dropped
    EXPECT_EQ(first->getExp(), 10);
    EXPECT_EQ(first->getBackGround(), 1);
    EXPECT_EQ(first->getRewardProbability(), (std::array<int, 3>{1, 2, 3}));
    // Zeros are entries like the others and hold their positions; dropping them would leave six
    // numbers instead of nine and shift the rest.
    EXPECT_EQ(first->getChessOrder(), (std::vector<int>{1, 1, 1, 0, 9, 0, 6, 0, 9}));
    EXPECT_EQ(first->getStageName(), "mission_1");
    // The name cannot be rebuilt from the numeric id: 12 goes with "mission_012", while 1 goes
    // with the unpadded "mission_1".
    const StageData* padded = GameData::stageDataMap1.at(12);
    EXPECT_EQ(padded->getStageName(), "mission_012");
    EXPECT_EQ(padded->getStageId(), 12);
}

TEST_F(GameDataTest, ChessOrderIsACopy) {
    StageData* stage = GameData::stageDataMap1.at(1);
    std::vector<int> layout = stage->getChessOrder();
    layout[0] = 8;
    EXPECT_EQ(stage->getChessOrder()[0], 1);
}

TEST_F(GameDataTest, PlayerLevels) {
    ASSERT_EQ(GameData::playerLevelDataMap1.size(), 30u);
    const PlayerLevelData* third = GameData::playerLevelDataMap1.at(3);
    EXPECT_EQ(third->getExp(), 100);
    EXPECT_EQ(third->getStamina(), 12);
    EXPECT_EQ(third->getBaseDamage(), 13);
    EXPECT_EQ(third->getNumSpin(), 5);
    EXPECT_EQ(third->getSpinRecover(), 1);
}

TEST(GameDataReaders, HardStagesStartAtTheHighestIdOfOneOrMore) {
    RecordTable<EnemyData> enemies;
    // Id 0 is put in the table on purpose. A hard list that refuses to start with 0 then does so
    // by rule, not because the id is unknown.
    GameData::readEnemies("<root><Enemy><ID>0</ID></Enemy><Enemy><ID>1</ID></Enemy><Enemy><ID>2</ID></Enemy></root>",
                          enemies);
    struct Case {
        const char* enemyElements;
        std::vector<int> expected;
    };
    // "Highest" means the element's number, not its value. In the first case enemy5 is blank and
    // enemy4 is 0, so the walk starts at enemy3 and goes down: 2, 2, 1. Once started, 0 is an
    // ordinary id: the third case starts at enemy3 with 1, then takes 0 and 2.
    const Case cases[] = {
        {"<enemy1>1</enemy1><enemy2>2</enemy2><enemy3>2</enemy3><enemy4>0</enemy4><enemy5></enemy5>", {2, 2, 1}},
        // Id 0 exists in the table but can never start a hard list.
        {"<enemy1>0</enemy1><enemy2>1</enemy2>", {1, 0}},
        {"<enemy1>2</enemy1><enemy2>0</enemy2><enemy3>1</enemy3>", {1, 0, 2}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table, since all of them use stage id 4 and a repeated id would
        // be dropped as a duplicate.
        RecordTable<StageData> stages;
        std::string xml = std::string("<root><stage><ID>4</ID>") + c.enemyElements + "</stage></root>";
        EXPECT_TRUE(GameData::readStages(xml, true, enemies, stages));
        ASSERT_EQ(stages.size(), 1u) << c.enemyElements;
        EXPECT_EQ(enemyIds(stages.at(4)), c.expected) << c.enemyElements;
    }
    // Only zeros and blanks: no enemy, the walk ends.
    RecordTable<StageData> stages;
    // The second stage has a valid enemy, yet the table stays empty: the false result means
    // reading ended at the first stage, not that one stage was passed over.
    EXPECT_FALSE(
        GameData::readStages("<root><stage><ID>1</ID><enemy1>0</enemy1><enemy2></enemy2></stage>"
                             "<stage><ID>2</ID><enemy1>1</enemy1></stage></root>",
                             true, enemies, stages));
    EXPECT_TRUE(stages.empty());
}

TEST(GameDataReaders, NormalStageWithOnlyEnemyOneWritten) {
    // Absent enemy elements count as empty, so a stage naming just enemy1 meets just it.
    RecordTable<EnemyData> enemies;
    // With id 0 in the table, reading the absent enemy2 as 0 would find a record and lengthen
    // stage 1's list beyond {4}.
    GameData::readEnemies("<root><Enemy><ID>0</ID></Enemy><Enemy><ID>4</ID></Enemy></root>", enemies);
    RecordTable<StageData> stages;
    EXPECT_TRUE(
        GameData::readStages("<root><stage><ID>1</ID><enemy1>4</enemy1></stage>"
                             "<stage><ID>2</ID><enemy1>0</enemy1></stage></root>",
                             false, enemies, stages));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(enemyIds(stages.at(1)), std::vector<int>{4});
    EXPECT_EQ(enemyIds(stages.at(2)), std::vector<int>{0});  // in normal mode 0 is an enemy id
}

TEST(GameDataReaders, BrokenDocumentsNeverCrashAndKeepWhatWasReadBefore) {
    struct Case {
        const char* name;
        std::string xml;
        size_t items;
    };
    // The root element is left open so that the cases can cut it, leave it or close it.
    const std::string good = "<root><Item><ID>1</ID><Rare>1</Rare></Item><Item><ID>2</ID><Rare>2</Rare></Item>";
    // The binary case gives its length, three raw bytes plus the six of "<root>", because a string
    // built from the bare literal would end at the leading zero byte and repeat the empty case.
    const Case cases[] = {
        {"empty", "", 0},
        {"not xml", "this is not a data file", 0},
        {"no root", "<items><Item><ID>1</ID></Item></items>", 0},
        {"wrong case", "<root><item><ID>1</ID></item></root>", 0},
        {"truncated after two items", good + "<Item><ID>3</I", 2},
        {"unclosed root", good, 2},
        {"binary", std::string("\0\xff\xfe<root>", 9), 0},
        {"well formed", good + "</root>", 2},
    };
    for (const Case& c : cases) {
        LogCapture log;
        RecordTable<ItemData> items;
        GameData::readItems(c.xml, items);
        // One record more than listed is accepted, so the item cut off in the middle may be kept
        // or dropped: for two whole items, 2 or 3 both pass.
        EXPECT_LE(items.size(), c.items + 1) << c.name;
        EXPECT_GE(items.size(), c.items) << c.name;
        if (c.items == 2) {
            EXPECT_EQ(items.at(2)->getRarity(), 2) << c.name;
        }
    }
}

TEST(GameDataReaders, LongNamesAreCutAtOneHundredCharacters) {
    std::string longName;
    for (int i = 0; i < 120; ++i) longName += "\xc3\xa9";  // 'é', two bytes each
    RecordTable<ItemData> items;
    GameData::readItems("<root><Item><ID>1</ID><Name>" + longName + "</Name></Item></root>", items);
    ASSERT_EQ(items.size(), 1u);
    // The limit counts characters, not bytes: 120 letters take 240 bytes, and the first 100 take
    // 200. A cut at 100 bytes would keep only 50 letters.
    EXPECT_EQ(items.at(1)->getName(), longName.substr(0, 200));
}

TEST(GameDataReaders, ValuesBeyondThirtyTwoBitsSaturate) {
    RecordTable<EnemyData> enemies;
    // The HP text is too large even for 64 bits, while the Img text exceeds only 32, so both sizes
    // of overflow are covered.
    GameData::readEnemies("<root><Enemy><ID>1</ID><HP>99999999999999999999</HP><Img>-99999999999</Img></Enemy></root>",
                          enemies);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies.at(1)->getMaxHp(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
    // direct int literal.
    EXPECT_EQ(enemies.at(1)->getImgId(), -2147483647 - 1);
}

TEST(GameDataFiles, MissingFilesGiveEmptyTables) {
    fixtures::TempDir empty;
    engine::FileUtils::getInstance()->setResourceRoot(empty.path());
    LogCapture log;
    GameData::loadData();
    EXPECT_TRUE(GameData::itemDataMap.empty());
    EXPECT_TRUE(GameData::enemyDataMap1.empty());
    EXPECT_TRUE(GameData::stageDataMap1.empty());
    EXPECT_TRUE(GameData::playerLevelDataMap1.empty());
    EXPECT_TRUE(log.contains("item.xml"));
}

TEST(GameDataFiles, StagesReferToEnemiesOfTheirOwnMode) {
    // A hard stage naming an id that exists only among normal enemies stops there.
    fixtures::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before loadData reads it.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir.file(name)) << text; };
    write("Enemy.xml", "<root><Enemy><ID>9</ID></Enemy></root>");
    write("Enemy2.xml", "<root><Enemy><ID>1</ID></Enemy></root>");
    write("Stage.xml", "<root><stage><ID>1</ID><enemy1>9</enemy1></stage></root>");
    write("Stage2.xml", "<root><stage><ID>1</ID><enemy1>1</enemy1><enemy2>9</enemy2></stage></root>");
    engine::FileUtils::getInstance()->setResourceRoot(dir.path());
    GameData::loadData();
    ASSERT_EQ(GameData::stageDataMap2.size(), 1u);
    // The walk starts at enemy2, whose id 9 is not among the hard enemies, and stops before
    // reaching enemy1. The stage itself stays in the table, unlike one that names no enemy, so
    // users of a stage must expect an empty list.
    EXPECT_TRUE(GameData::stageDataMap2.at(1)->getEnemys().empty());
    EXPECT_EQ(enemyIds(GameData::stageDataMap1.at(1)), std::vector<int>{9});
}

}  // namespace

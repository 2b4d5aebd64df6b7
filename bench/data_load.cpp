// Loading every data table at launch: from the shipped files in Resources/ (target: under 5 ms),
// and from generated files with 1x, 10x and 100x a typical table's records, which should cost
// in proportion to the records.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameDatas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"

namespace {

// Typical table sizes of one release: items, enemies per mode, stages per mode, levels.
constexpr int kItems = 60, kEnemies = 40, kStages = 60, kLevels = 50;

// Wraps a number in a tag pair: element("HP", 300) gives <HP>300</HP>. The name goes in unescaped,
// so it has to be a valid XML tag name.
std::string element(const char* name, int value) {
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

// Writes six XML tables into `dir`, with ids running from 1 without gaps. Scale 1 makes 60 items,
// 40 enemies and 60 stages in each of two modes, and 50 levels: 310 records in all.
void writeGenerated(const std::string& dir, int scale) {
    // The stream is a temporary, so the file is flushed and closed before the call returns and the
    // loader can read it at once.
    auto write = [&](const char* file, const std::string& text) { std::ofstream(dir + "/" + file) << text; };
    std::string items = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int id = 1; id <= kItems * scale; ++id) {
        items += "<Item>" + element("ID", id) + "<Name>Generated item " + std::to_string(id) + "</Name>" +
                 element("Pic", id % 90) + element("Passive", id % 9) + element("valp", 5) +
                 element("Active", id % 12) + element("vala", 3) + element("Rare", 1 + id % 3);
        // Eight consecutive values modulo 8 give each item every number from 1 to 8 once, only
        // rotated: item 1 gets 3, 4, 5, 6, 7, 8, 1, 2.
        for (int s = 1; s <= 8; ++s) items += element(("Slot" + std::to_string(s)).c_str(), 1 + (id + s) % 8);
        items += "</Item>\n";
    }
    write("item.xml", items + "</root>\n");
    std::string enemies = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int id = 1; id <= kEnemies * scale; ++id)
        enemies += "<Enemy>" + element("ID", id) + element("Img", id % 30) + element("HP", 100 * id) +
                   element("Weakness", 1 + id % 3) + "</Enemy>\n";
    enemies += "</root>\n";
    write("Enemy.xml", enemies);
    write("Enemy2.xml", enemies);
    std::string stages = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int id = 1; id <= kStages * scale; ++id) {
        stages += "<stage>" + element("ID", id) + element("stamina", 1 + id % 5) + element("XP", 10 * id) +
                  element("bg", id % 4) + element("reward1", 1) + element("reward2", 2) + element("reward3", 3);
        for (int s = 1; s <= 9; ++s) stages += element(("slot" + std::to_string(s)).c_str(), (id * s) % 10);
        // Wraps at the unscaled kEnemies, so the ids stay within 1 to 40 and name a generated
        // enemy at every scale; stage 39 starts with 1 + 40 % 40 = 1.
        for (int e = 1; e <= 5; ++e) stages += element(("enemy" + std::to_string(e)).c_str(), 1 + (id + e) % kEnemies);
        stages += "</stage>\n";
    }
    stages += "</root>\n";
    write("Stage.xml", stages);
    write("Stage2.xml", stages);
    std::string levels = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int level = 1; level <= kLevels * scale; ++level)
        levels += "<playerLevel>" + element("level", level) + element("exp", 100 * level) +
                  element("stamina", 10 + level) + element("attackDamage", 10 + level) + element("numSpin", 5) +
                  element("spinRecover", 1) + "</playerLevel>\n";
    write("PlayerLevel.xml", levels + "</root>\n");
}

// Times only GameData::loadData(). The root must be set before the loop, and it stays set after
// the return.
void loadFrom(benchmark::State& state, const std::string& root) {
    engine::FileUtils::getInstance()->setResourceRoot(root);
    size_t records = 0;
    for (auto _ : state) {
        GameData::loadData();
        records = GameData::itemDataMap.size() + GameData::enemyDataMap1.size() + GameData::enemyDataMap2.size() +
                  GameData::stageDataMap1.size() + GameData::stageDataMap2.size() +
                  GameData::playerLevelDataMap1.size();
        // Emptying the tables and draining the pool is untimed, and lets each pass load into
        // cleared tables. The sizes are read before this, while the maps are still filled.
        state.PauseTiming();
        GameData::clearData();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    // Gives a records-per-second rate, which stays level across scales when the cost is
    // proportional to the records.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * records));
}

void BM_LoadShippedData(benchmark::State& state) {
    const std::string root = std::string(ZV_SOURCE_DIR) + "/Resources";
    if (!std::filesystem::exists(root + "/item.xml")) {
        state.SkipWithError("Resources/item.xml is not there yet");
        return;
    }
    loadFrom(state, root);
}
BENCHMARK(BM_LoadShippedData)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedData(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::string dir = (std::filesystem::temp_directory_path() / "zv_bench_data_XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so from here `dir` holds the real
    // directory name.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    writeGenerated(dir, scale);
    loadFrom(state, dir);
    // With an error code, a failed removal does not throw out of the benchmark.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
// The arguments are the scales: 310, 3100 and 31000 records.
BENCHMARK(BM_LoadGeneratedData)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

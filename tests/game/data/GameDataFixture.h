// Shared set-up of the game's data-driven tests: the small data and text fixtures of
// tests/data/game loaded into GameData. Every test starts with an empty settings store, and what
// it leaves behind is cleared after it (fixtures/ProcessState.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameDatas.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/LogCapture.h"
#include "fixtures/ProcessState.h"
#include "fixtures/TempDir.h"
#include "text/StaticData.h"

namespace gametest {

inline std::string fixtureDir() { return std::string(ZV_SOURCE_DIR) + "/tests/data/game"; }

// Resources from the fixture directory, every table loaded.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(fixtureDir());
        GameData::loadData();
    }
};

}  // namespace gametest

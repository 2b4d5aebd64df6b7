// Shared test helpers for the game's data-driven tests: the small data and text fixtures of
// tests/data/game loaded into GameData, a fresh settings store per test in a temporary
// directory, and a capture of the engine's log lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDatas.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "text/StaticData.h"

namespace gametest {

inline std::string fixtureDir() { return std::string(ZV_SOURCE_DIR) + "/tests/data/game"; }

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() { engine::setLogSink(&LogCapture::sink, this); }
    ~LogCapture() { engine::setLogSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& part) const {
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    static void sink(const std::string& line, void* self) { static_cast<LogCapture*>(self)->lines_.push_back(line); }
    std::vector<std::string> lines_;
};

// A temporary directory removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zv_gamedata_XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Resources from the fixture directory, every table loaded; a fresh empty settings store.
// Afterwards the sprite frame and texture caches are emptied.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(fixtureDir());
        engine::UserDefault::reopenAt(store_.path());
        StaticData::purgeSharedStaticData();
        GameData::clearData();
        GameData::loadData();
    }
    void TearDown() override {
        // Frames and textures loaded from the fixtures go too, so no test sees another's sheets.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        StaticData::purgeSharedStaticData();
        GameData::clearData();
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
    }

    TempDir store_;
    std::string previousRoot_;
};

}  // namespace gametest

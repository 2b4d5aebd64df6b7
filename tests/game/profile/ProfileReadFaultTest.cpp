// The profile over a settings file that can't be read at start (a permission, an I/O error) and
// reads again later in the same run: what the profile read from the fallback (the older backup,
// or a new player's values) never goes over the newer file; once the file reads, the profile is
// the file's.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/StorageTestSupport.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/ProcessState.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"

namespace {

using Op = storage_test::FaultyFileLayer::Op;

class ProfileReadFault : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        // The older generation (stage 3, level 2) becomes the backup of the newer (stage 12, level 8).
        for (auto [stage, level] : {std::pair{3, 2}, std::pair{12, 8}}) {
            store().setIntegerForKey("stageNumber", stage);
            store().setIntegerForKey("level", level);
            store().setStringForKey("ovantis_analytics_ip_geo", "ID");
            ASSERT_TRUE(store().flush());
        }
        PlayerInfo::purgeSharedPlayerInfo();
    }
    void TearDown() override { PlayerInfo::purgeSharedPlayerInfo(); }
    engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }
    int onDisk(const char* key) {
        return engine::UserDefault(fixtures::processDataDir(), nullptr).getIntegerForKey(key, -1);
    }
};

TEST_F(ProfileReadFault, AProfileReadFromAFallbackNeverGoesOverTheNewerFile) {
    struct Case {
        const char* name;
        int failedReads;  // the first reads of the run that fail (three tries per file)
        int stageAtStart, levelAtStart;
    } cases[] = {
        {"the backup read instead", 3, 3, 2},
        {"nothing read at all", 6, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto files = std::make_shared<storage_test::FaultyFileLayer>();
        files->failNext(Op::read, c.failedReads);
        engine::UserDefault::reopenAt(fixtures::processDataDir(), files);
        PlayerInfo::purgeSharedPlayerInfo();
        PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
        ASSERT_TRUE(store().waitsForUnreadFile());
        EXPECT_EQ(profile->getStageNumber1(), c.stageAtStart);
        EXPECT_EQ(profile->getLevel(), c.levelAtStart);

        // The player plays on: every save waits, the file keeps the newer progress.
        profile->addCocoa(5);
        EXPECT_FALSE(profile->save());
        profile->recoverStamina(10);
        EXPECT_EQ(onDisk("stageNumber"), 12);
        EXPECT_EQ(onDisk("level"), 8);

        // The file reads again at the next recovery tick: the profile is the file's, and saves go on.
        files->heal();
        profile->recoverStamina(10);
        EXPECT_FALSE(store().waitsForUnreadFile());
        EXPECT_EQ(profile->getStageNumber1(), 12);
        EXPECT_EQ(profile->getLevel(), 8);
        EXPECT_TRUE(profile->addCocoa(1));
        EXPECT_EQ(onDisk("stageNumber"), 12);
        EXPECT_EQ(onDisk("level"), 8);
        EXPECT_EQ(onDisk("cocoa"), 1);
        store().setIntegerForKey("cocoa", 0);
        ASSERT_TRUE(store().flush());
    }
}

// Another save of the store (a setting written elsewhere) that finds the file readable again has
// the profile read again too, before the profile's next save.
TEST_F(ProfileReadFault, AnyFlushThatReadsTheFileAgainHasTheProfileReadAgain) {
    auto files = std::make_shared<storage_test::FaultyFileLayer>();
    files->failNext(Op::read, 3);
    engine::UserDefault::reopenAt(fixtures::processDataDir(), files);
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    ASSERT_EQ(profile->getStageNumber1(), 3);
    store().setBoolForKey("isSoundOn", false);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(profile->getStageNumber1(), 12);
    ASSERT_TRUE(profile->save());
    EXPECT_EQ(onDisk("stageNumber"), 12);
}

}  // namespace

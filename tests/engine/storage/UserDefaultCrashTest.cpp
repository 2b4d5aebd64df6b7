// The settings store killed at random moments: a child process saves in a loop, each state a
// consistent set of entries derived from one counter, and is killed with SIGKILL a few hundred
// times. Every restart must find one whole state, the last confirmed one or the one after it;
// never a partial, empty or older one.
#include <gtest/gtest.h>

#include <algorithm>

#include "StorageTestSupport.h"
#include "engine/storage/UserDefault.h"
#include "fixtures/KillLoop.h"

using engine::FileLayer;
using engine::UserDefault;
using fixtures::TempDir;

namespace {

// Sizes vary from state to state, so a torn write can't pass for a whole file by accident.
std::string blobFor(int counter) {
    std::string unit = std::to_string(counter) + "|";
    std::string blob;
    size_t length = 100 + static_cast<size_t>(counter) * 7919 % 60000;
    while (blob.size() < length) blob += unit;
    return blob;
}

void fillState(UserDefault& store, int counter) {
    store.setIntegerForKey("counter", counter);
    store.setStringForKey("blob", blobFor(counter));
    store.setDoubleForKey("half", counter * 0.5);
    store.setBoolForKey("odd", counter % 2 == 1);
    for (int k = 0; k < 20; ++k) {
        std::string key = "slot-" + std::to_string(k);
        if (k < counter % 20)
            store.setIntegerForKey(key, counter + k);
        else
            store.deleteValueForKey(key);
    }
}

// Empty when `store` holds exactly the state of `counter`, else what is wrong with it.
std::string checkState(const UserDefault& store, int counter) {
    if (store.getStringForKey("blob") != blobFor(counter)) return "blob";
    if (store.getDoubleForKey("half") != counter * 0.5) return "half";
    if (store.getBoolForKey("odd") != (counter % 2 == 1)) return "odd";
    for (int k = 0; k < 20; ++k) {
        std::string key = "slot-" + std::to_string(k);
        bool wanted = k < counter % 20;
        if (store.hasKey(key) != wanted || (wanted && store.getIntegerForKey(key) != counter + k)) return key;
    }
    return "";
}

[[noreturn]] void saveForever(const std::string& directory, int channel) {
    UserDefault store(directory, FileLayer::posix());
    int counter = store.getIntegerForKey("counter", 0);
    for (;;) {
        fillState(store, ++counter);
        if (store.flush()) fixtures::reportStep(channel, counter);
    }
}

}  // namespace

TEST(UserDefaultCrash, KilledAtRandomMomentsAlwaysLeavesAWholeState) {
    TempDir dir;
    int confirmed = 0;  // the newest state a child reported as saved
    int loaded = 0;
    int killsMidSave = 0;
    fixtures::killAtRandomMoments(
        {.rounds = 300, .seed = 20261223, .maxDelayMicros = 6000},
        [&](int channel) { saveForever(dir.path(), channel); },
        [&](int, const std::vector<int>& reports) {
            for (int reported : reports) confirmed = std::max(confirmed, reported);
            if (fixtures::killedMidSave(dir.path())) ++killsMidSave;
            UserDefault store(dir.path(), FileLayer::posix());
            int counter = store.getIntegerForKey("counter", 0);
            SCOPED_TRACE("state " + std::to_string(counter));
            if (confirmed > 0) {
                ASSERT_TRUE(store.hasKey("counter")) << "empty store after a confirmed save";
            }
            // The newest confirmed state, or the one whose save was under way and had reached its rename.
            ASSERT_TRUE(counter == confirmed || counter == confirmed + 1) << "confirmed " << confirmed;
            ASSERT_GE(counter, loaded);
            if (counter > 0) {
                ASSERT_EQ(checkState(store, counter), "");
            }
            loaded = counter;
            confirmed = counter;
        });
    // The test means something only if the children got real work done and were caught mid-save.
    RecordProperty("states_saved", loaded);
    RecordProperty("kills_mid_save", killsMidSave);
    EXPECT_GE(loaded, 75);
    EXPECT_GT(killsMidSave, 0);
    for (const auto& name : storage_test::listDir(dir.path()))
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
}

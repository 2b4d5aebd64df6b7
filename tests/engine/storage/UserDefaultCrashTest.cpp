// The settings store killed at random moments: a child process saves in a loop, each state a
// consistent set of entries derived from one counter, and is killed with SIGKILL a few hundred
// times. Every restart must find one whole state, the last confirmed one or the one after it;
// never a partial, empty or older one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StorageTestSupport.h"
#include "engine/storage/UserDefault.h"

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

[[noreturn]] void saveForever(const std::string& directory, int report) {
    UserDefault store(directory, FileLayer::posix());
    int counter = store.getIntegerForKey("counter", 0);
    for (;;) {
        fillState(store, ++counter);
        if (store.flush() && ::write(report, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
}

}  // namespace

TEST(UserDefaultCrash, KilledAtRandomMomentsAlwaysLeavesAWholeState) {
    TempDir dir;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int confirmed = 0;  // the newest state a child reported as saved
    int loaded = 0;
    int killsMidSave = 0;

    for (int round = 0; round < 300; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // Keep the child's own log lines out of the test output.
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
            saveForever(dir.path(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Every fourth child is let save at least once before its random end, so the run is
        // sure to move forward however slow the disk is.
        int reported = 0;
        if (round % 4 == 0) {
            ASSERT_EQ(::read(pipeEnds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
            confirmed = std::max(confirmed, reported);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        while (::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported)
            confirmed = std::max(confirmed, reported);
        ::close(pipeEnds[0]);

        if (storage_test::exists(dir.file("UserDefault.dat.tmp"))) ++killsMidSave;
        UserDefault store(dir.path(), FileLayer::posix());
        int counter = store.getIntegerForKey("counter", 0);
        SCOPED_TRACE("round " + std::to_string(round) + ", state " + std::to_string(counter));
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
    }
    // The test means something only if the children got real work done and were caught mid-save.
    RecordProperty("states_saved", loaded);
    RecordProperty("kills_mid_save", killsMidSave);
    EXPECT_GE(loaded, 75);
    EXPECT_GT(killsMidSave, 0);
    for (const auto& name : storage_test::listDir(dir.path()))
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
}

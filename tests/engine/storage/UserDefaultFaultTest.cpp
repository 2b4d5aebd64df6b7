// The settings store under failing file systems: each write, fsync, close, rename, link and
// directory fsync of a save fails in turn, once and for good. The save must report it, and the
// state on disk must stay the one from before (or, when only the last directory fsync failed,
// the new one with the old one as backup). Once the fault is gone the next save goes through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "StorageTestSupport.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"

using engine::FileLayer;
using engine::UserDefault;
using storage_test::FaultyFileLayer;
using fixtures::TempDir;
using Op = FaultyFileLayer::Op;

namespace {

const char* opName(Op op) {
    switch (op) {
        case Op::open: return "open";
        case Op::write: return "write";
        case Op::fsync: return "fsync";
        case Op::close: return "close";
        case Op::rename: return "rename";
        case Op::link: return "link";
        case Op::fsyncDirectory: return "fsync of the directory";
        case Op::read: return "read";
    }
    return "?";
}

void writeOldState(const TempDir& dir) {
    UserDefault store(dir.path(), FileLayer::posix());
    store.setIntegerForKey("level", 1);
    store.setStringForKey("items", "old");
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("level", 2);
    ASSERT_TRUE(store.flush());
}

void setNewState(UserDefault& store) {
    store.setIntegerForKey("level", 3);
    store.setStringForKey("items", std::string(5000, 'n'));
    store.setBoolForKey("is_new_user", false);
}

std::string jsonOnDisk(const TempDir& dir) { return UserDefault(dir.path(), FileLayer::posix()).toJson(); }

std::string backupJson(const TempDir& dir) {
    UserDefault::Entries entries;
    if (!UserDefault::parse(storage_test::readRaw(dir.file("UserDefault.dat.bak")), entries)) return "damaged";
    TempDir copy;
    storage_test::writeRaw(copy.file("UserDefault.dat"), storage_test::readRaw(dir.file("UserDefault.dat.bak")));
    return jsonOnDisk(copy);
}

bool leftovers(const TempDir& dir) {
    for (const auto& name : storage_test::listDir(dir.path()))
        if (name.find(".tmp") != std::string::npos || name.find(".corrupt") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(UserDefaultFaults, EveryFailingCallOfASaveKeepsTheOldState) {
    // How many calls of each kind one clean save makes, so that every one of them gets its turn.
    std::map<Op, int> callsPerSave;
    std::string oldJson, newJson;
    {
        TempDir dir;
        writeOldState(dir);
        oldJson = jsonOnDisk(dir);
        auto files = std::make_shared<FaultyFileLayer>();
        UserDefault store(dir.path(), files);
        setNewState(store);
        newJson = store.toJson();
        std::map<Op, int> before;
        for (Op op : {Op::open, Op::write, Op::fsync, Op::close, Op::rename, Op::link, Op::fsyncDirectory})
            before[op] = files->calls(op);
        ASSERT_TRUE(store.flush());
        for (auto& [op, count] : before) callsPerSave[op] = files->calls(op) - count;
    }
    ASSERT_NE(oldJson, newJson);
    for (auto& [op, count] : callsPerSave) EXPECT_GE(count, 1) << opName(op);

    for (auto& [op, count] : callsPerSave) {
        for (int nth = 1; nth <= count; ++nth) {
            for (bool forever : {false, true}) {
                SCOPED_TRACE(std::string(opName(op)) + " call " + std::to_string(nth) +
                             (forever ? " for good" : " once"));
                TempDir dir;
                writeOldState(dir);
                auto files = std::make_shared<FaultyFileLayer>();
                UserDefault store(dir.path(), files);
                setNewState(store);
                files->failAt(op, nth, forever);

                if (op == Op::link) {
                    // Without hard links the backup is written as a copy instead.
                    EXPECT_TRUE(store.flush());
                    EXPECT_EQ(jsonOnDisk(dir), newJson);
                    EXPECT_EQ(backupJson(dir), oldJson);
                    EXPECT_FALSE(leftovers(dir));
                    continue;
                }
                EXPECT_FALSE(store.flush());
                EXPECT_GE(files->failures(), 1);
                if (op == Op::fsyncDirectory) {
                    // The rename happened; only its durability is in doubt. Both generations are whole.
                    EXPECT_EQ(jsonOnDisk(dir), newJson);
                    EXPECT_EQ(backupJson(dir), oldJson);
                } else {
                    EXPECT_EQ(jsonOnDisk(dir), oldJson);
                }
                EXPECT_FALSE(leftovers(dir));

                if (forever && op != Op::fsyncDirectory) {
                    EXPECT_FALSE(store.flush());
                    EXPECT_EQ(jsonOnDisk(dir), oldJson);
                }
                files->heal();
                EXPECT_TRUE(store.flush());
                EXPECT_EQ(jsonOnDisk(dir), newJson);
                EXPECT_FALSE(leftovers(dir));
            }
        }
    }
}

// A file that can't be read (permission, too many open files, an I/O error) is not damaged:
// it is read again, never moved aside, and never saved over while it stays unread. Once it
// reads, this run's changes are saved on top of what it holds.
TEST(UserDefaultFaults, AReadErrorIsRetriedAndNeverTakenForDamage) {
    struct Case {
        const char* name;
        int failingReads;  // consecutive failing reads from the first; -1 for every read
    };
    for (const Case& c : {Case{"one failed read", 1}, Case{"two failed reads", 2}, Case{"every read", -1}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeOldState(dir);  // current generation: level 2, backup: level 1
        const std::string current = storage_test::readRaw(dir.file("UserDefault.dat"));
        const std::string backup = storage_test::readRaw(dir.file("UserDefault.dat.bak"));
        auto files = std::make_shared<FaultyFileLayer>();
        if (c.failingReads < 0)
            files->failAt(Op::read, 1, true);
        else
            files->failNext(Op::read, c.failingReads);
        fixtures::LogCapture log;
        UserDefault store(dir.path(), files);
        EXPECT_FALSE(leftovers(dir)) << "nothing is moved aside";
        if (c.failingReads > 0) {
            EXPECT_EQ(store.getIntegerForKey("level"), 2) << "a read that fails is tried again";
            continue;
        }
        EXPECT_TRUE(log.contains("could not be read")) << log.all();
        store.setIntegerForKey("coins", 5);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(storage_test::readRaw(dir.file("UserDefault.dat")), current);
        EXPECT_EQ(storage_test::readRaw(dir.file("UserDefault.dat.bak")), backup);
        EXPECT_FALSE(leftovers(dir));

        files->heal();
        EXPECT_TRUE(store.flush());
        const std::string saved = jsonOnDisk(dir);
        EXPECT_NE(saved.find("\"level\":2"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\"items\":\"old\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("\"coins\":5"), std::string::npos) << saved;
    }
}

TEST(UserDefaultFaults, UnusableDirectoryFailsTheSaveWithALogLine) {
    TempDir dir;
    storage_test::writeRaw(dir.file("file"), "not a directory");
    fixtures::LogCapture log;
    UserDefault store(dir.file("file"), FileLayer::posix());
    store.setIntegerForKey("level", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains("not usable")) << log.all();
    EXPECT_EQ(storage_test::readRaw(dir.file("file")), "not a directory");
}

// Something that is not a file under the store's name (a pipe a prank or a broken tool left, a
// device) must not hold the start: it is not read (a blocking open of a pipe would wait for a
// writer for ever), and not taken for damage either.
TEST(UserDefaultFaults, APipeNamedLikeTheStoreDoesNotHoldTheStart) {
    TempDir dir;
    const std::string pipe = dir.file("UserDefault.dat");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fixtures::LogCapture log;
    auto opened = std::async(std::launch::async, [&] {
        UserDefault store(dir.path(), FileLayer::posix());
        return store.getIntegerForKey("level", 7);
    });
    const bool started = opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Lets each blocked open go, so the test ends with its failure instead of hanging.
    for (int tries = 0; !started && tries < 20; ++tries) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        if (opened.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready) break;
    }
    ASSERT_TRUE(started) << "the store's start waited on a pipe";
    EXPECT_EQ(opened.get(), 7);
    EXPECT_TRUE(log.contains("is not a readable file")) << log.all();
    struct stat info {};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "nothing was moved aside as damage";
}

// A save that can't be made tells the game (which tells the player), keeps every change in
// memory, and the first save that works afterwards writes all of them.
TEST(UserDefaultFaults, FailedSavesAreAnnouncedAndCaughtUpOnceWritable) {
    TempDir dir;
    storage_test::writeRaw(dir.file("data"), "a file where the directory should be");
    int announced = 0;
    int marker = 0;
    engine::NotificationCenter::getInstance()->addObserver(&marker, UserDefault::kCannotSaveEvent,
                                                           [&](engine::Ref*) { ++announced; });
    UserDefault store(dir.file("data"), FileLayer::posix());
    store.setIntegerForKey("level", 7);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(announced, 1);
    store.setStringForKey("items", "1,2");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(announced, 2);

    ASSERT_EQ(::unlink((dir.file("data")).c_str()), 0);
    store.setBoolForKey("is_new_user", false);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(announced, 2);
    UserDefault reopened(dir.file("data"), FileLayer::posix());
    EXPECT_EQ(reopened.getIntegerForKey("level"), 7);
    EXPECT_EQ(reopened.getStringForKey("items"), "1,2");
    EXPECT_FALSE(reopened.getBoolForKey("is_new_user", true));

    // A store beyond what a store file may hold is not written (it could not be read back).
    reopened.setStringForKey("huge", std::string(FileLayer::kMaxFileBytes, 'h'));
    EXPECT_FALSE(reopened.flush());
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(UserDefault(dir.file("data"), FileLayer::posix()).getIntegerForKey("level"), 7);
    engine::NotificationCenter::getInstance()->removeAllObservers(&marker);
}

// A store file of absurd size (a sparse terabyte) is damage: kept aside unread, and the last
// good copy is used.
TEST(UserDefaultFaults, AnOversizedFileIsDamageAndTheBackupIsUsed) {
    for (off_t size : {off_t(1) << 40, off_t(FileLayer::kMaxFileBytes) + 1}) {
        SCOPED_TRACE(size);
        TempDir dir;
        writeOldState(dir);
        ASSERT_EQ(::truncate((dir.file("UserDefault.dat")).c_str(), size), 0);
        fixtures::LogCapture log;
        UserDefault store(dir.path(), FileLayer::posix());
        EXPECT_EQ(store.getIntegerForKey("level"), 1);
        EXPECT_TRUE(log.contains("damaged")) << log.all();
        bool keptAside = false;
        for (const auto& name : storage_test::listDir(dir.path()))
            if (name.find(".corrupt-") != std::string::npos) {
                struct stat info {};
                keptAside = ::stat((dir.file(name)).c_str(), &info) == 0 && info.st_size == size;
            }
        EXPECT_TRUE(keptAside);
    }
}

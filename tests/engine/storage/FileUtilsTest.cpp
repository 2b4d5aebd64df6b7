// FileUtils: relative names looked up along the resolution search order, the writable
// directory, whole-file reads and atomic whole-file writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "StorageTestSupport.h"
#include "engine/storage/FileUtils.h"

using engine::FileUtils;
using fixtures::TempDir;

namespace {

// Each test gets its own small tree in which a file's contents name the folder it lies in, so a
// lookup that picks the wrong folder shows up as wrong text. The `FileUtils` behind it is one
// shared instance: the resource root and search order set here outlive a test, so a test that
// looks up relative names sets its own order first.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir((dir_.file("1024")).c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir_.file("512")).c_str(), 0700), 0);
        // `sub` is a directory both here and under `1024`, so no folder in the search order offers
        // a file of that name. The atomic write test also uses it as the obstacle to a rename.
        ASSERT_EQ(::mkdir((dir_.file("sub")).c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir_.file("1024/sub")).c_str(), 0700), 0);
        storage_test::writeRaw(dir_.file("both.png"), "root");
        storage_test::writeRaw(dir_.file("1024/both.png"), "large");
        storage_test::writeRaw(dir_.file("512/both.png"), "small");
        storage_test::writeRaw(dir_.file("root-only.xml"), "data");
        storage_test::writeRaw(dir_.file("1024/large-only.png"), "large");
        storage_test::writeRaw(dir_.file("1024/sub/deep.png"), "deep");
        files_->setResourceRoot(dir_.path() + "/");
    }
    FileUtils* files_ = FileUtils::getInstance();
    TempDir dir_;
};

}  // namespace

TEST_F(FileUtilsTest, ResolutionOrderPicksTheFirstFolderHoldingTheName) {
    struct Case {
        std::vector<std::string> order;
        std::string name;
        std::string contents;  // "" when the name must not be found
    };
    // The resource root itself is searched only through ".": with an empty order even `both.png`
    // is not found. With {"512", "."}, `large-only.png` fails because the one folder holding it is
    // not listed, while `root-only.xml` under {"1024", "."} misses in `1024` and falls through to
    // the root.
    const Case cases[] = {
        {{"1024", "."}, "both.png", "large"},
        {{"512", "."}, "both.png", "small"},
        {{"."}, "both.png", "root"},
        {{"1024", "."}, "root-only.xml", "data"},
        {{"512", "."}, "large-only.png", ""},
        {{"1024", "."}, "sub/deep.png", "deep"},
        {{"512", "."}, "sub/deep.png", ""},
        {{"1024/", "./"}, "both.png", "large"},  // trailing slashes are the same folders
        {{"1024", "."}, "sub", ""},              // directories are not files
        {{"1024", "."}, "", ""},
        {{}, "both.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " with " + std::to_string(c.order.size()) + " folders");
        files_->setSearchResolutionsOrder(c.order);
        std::string path = files_->fullPathForFilename(c.name);
        std::string contents;
        // The lookups must agree: a name that `getContents` reads also exists and has a path, and
        // a name not found leaves `contents` empty and gives an empty path.
        EXPECT_EQ(files_->getContents(c.name, contents), !c.contents.empty());
        EXPECT_EQ(contents, c.contents);
        EXPECT_EQ(files_->isFileExist(c.name), !c.contents.empty());
        if (!c.contents.empty()) {
            EXPECT_EQ(storage_test::readRaw(path), c.contents);
        } else {
            EXPECT_EQ(path, "");
        }
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassTheSearch) {
    files_->setSearchResolutionsOrder({"1024", "."});
    // `512` is not in the order and `1024` holds a file of the same name, so "small" can only come
    // from taking the absolute name as it is.
    EXPECT_EQ(files_->fullPathForFilename(dir_.file("512/both.png")), dir_.file("512/both.png"));
    EXPECT_EQ(files_->getStringFromFile(dir_.file("512/both.png")), "small");
    EXPECT_EQ(files_->fullPathForFilename(dir_.file("missing.png")), "");
    EXPECT_EQ(files_->getStringFromFile(dir_.file("missing.png")), "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    const std::string saved = files_->getWritablePath();
    // Neither `data` nor `nested` exists yet, so both levels have to be created.
    files_->setWritablePath(dir_.file("data/nested/"));
    EXPECT_EQ(files_->getWritablePath(), dir_.file("data/nested/"));
    struct stat info {};
    ASSERT_EQ(::stat((dir_.file("data/nested")).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    files_->setWritablePath(saved);
}

// A data directory named relative to where the program started (`--data-dir data`) holds the
// same files when read back by their full name, also once the working directory changed.
TEST_F(FileUtilsTest, ARelativeWritablePathIsTakenFromTheWorkingDirectory) {
    const std::string saved = files_->getWritablePath();
    char started[PATH_MAX];
    ASSERT_NE(::getcwd(started, sizeof started), nullptr);
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    files_->setWritablePath("data/rel");
    const std::string writable = files_->getWritablePath();
    // The working directory belongs to the whole process, so it is put back before any assertion
    // on the result. The write below then runs from elsewhere, and reaches the temporary directory
    // only if the path was made absolute when it was set.
    ASSERT_EQ(::chdir(started), 0);
    EXPECT_EQ(writable, dir_.file("data/rel/"));
    ASSERT_TRUE(files_->writeStringToFile("{}", writable + "host_settings.json"));
    std::string text;
    EXPECT_TRUE(files_->getContents(writable + "host_settings.json", text));
    EXPECT_EQ(text, "{}");
    files_->setWritablePath(saved);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFilesAndFailsCleanly) {
    const std::string path = dir_.file("record.txt");
    ASSERT_TRUE(files_->writeStringToFile("first", path));
    // The length is given because a plain literal would end at the nul: 6 + 1 + 8 = 15 bytes.
    ASSERT_TRUE(files_->writeStringToFile(std::string("second\0with nul", 15), path));
    EXPECT_EQ(storage_test::readRaw(path), std::string("second\0with nul", 15));
    ASSERT_TRUE(files_->writeStringToFile("", path));
    EXPECT_EQ(storage_test::readRaw(path), "");
    EXPECT_FALSE(storage_test::exists(path + ".tmp"));

    // Capturing starts after the successful writes, so the lines counted come from the failing
    // ones.
    fixtures::LogCapture log;
    EXPECT_FALSE(files_->writeStringToFile("x", dir_.file("no-such-dir/file.txt")));
    EXPECT_FALSE(files_->writeStringToFile("x", ""));
    EXPECT_FALSE(log.lines().empty());
    // A directory in the way of the rename: the write fails and the directory stays.
    EXPECT_FALSE(files_->writeStringToFile("x", dir_.file("sub")));
    EXPECT_FALSE(storage_test::exists(dir_.file("sub.tmp")));
}

// Fails each step of the write in turn. A false result does not always mean the old contents
// remain: when the directory fsync fails, the rename has already put the new file in place.
TEST(AtomicWrite, AFailingCallLeavesTheOldFileWhole) {
    using Op = storage_test::FaultyFileLayer::Op;
    const Op ops[] = {Op::open, Op::write, Op::fsync, Op::close, Op::rename, Op::fsyncDirectory};
    for (Op op : ops) {
        SCOPED_TRACE(static_cast<int>(op));
        TempDir dir;
        const std::string path = dir.file("banner.json");
        storage_test::writeRaw(path, "old contents");
        storage_test::FaultyFileLayer files;
        files.failAt(op, 1, false);
        EXPECT_FALSE(engine::writeFileAtomically(files, path, std::string(10000, 'n')));
        // Only a failed directory fsync comes after the rename; the file is then the new one.
        EXPECT_EQ(storage_test::readRaw(path), op == Op::fsyncDirectory ? std::string(10000, 'n') : "old contents");
        EXPECT_FALSE(storage_test::exists(path + ".tmp"));
        // The same file layer is used again, so this also shows that a failed attempt leaves
        // nothing behind that blocks the next one.
        EXPECT_TRUE(engine::writeFileAtomically(files, path, "new"));
        EXPECT_EQ(storage_test::readRaw(path), "new");
    }
}

// A file past the bound is refused before its bytes are read, however it grew that large: a
// sparse file of a terabyte, one byte too many, a pipe that never ends.
TEST_F(FileUtilsTest, WholeFileReadsRefuseFilesPastTheBound) {
    const std::string path = dir_.file("huge.plist");
    struct Case {
        const char* name;
        off_t size;
    };
    // The cast comes before the shift because 1 << 40 does not fit in an int.
    const Case cases[] = {{"sparse terabyte", off_t(1) << 40},
                          {"one byte over", off_t(engine::FileLayer::kMaxFileBytes) + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `truncate` needs an existing file; it then extends it without writing data, so the
        // terabyte takes almost no disk space.
        storage_test::writeRaw(path, "");
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
        fixtures::LogCapture log;
        // Starting with text in `out` shows that a refused read clears it.
        std::string out = "stale";
        EXPECT_EQ(engine::FileLayer::posix()->read(path, out), engine::FileLayer::ReadResult::tooLarge);
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(files_->getContents(path, out));
        EXPECT_EQ(files_->getDictionaryFromFile(path), nullptr);
        EXPECT_TRUE(log.contains("larger than")) << log.all();
    }
    // The bound is inclusive: cut back by one byte to exactly `kMaxFileBytes`, the same file is
    // read whole.
    ASSERT_EQ(::truncate(path.c_str(), off_t(engine::FileLayer::kMaxFileBytes)), 0);
    std::string out;
    EXPECT_EQ(engine::FileLayer::posix()->read(path, out), engine::FileLayer::ReadResult::ok);
    EXPECT_EQ(out.size(), engine::FileLayer::kMaxFileBytes);
}

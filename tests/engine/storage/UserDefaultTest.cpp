// The settings store's behaviour as the game sees it: typed values with defaults, any bytes in
// keys and values surviving a save and a restart, the JSON dump, and recovery at start from a
// damaged file (the damaged file is kept aside and the backup generation is used).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <random>

#include "StorageTestSupport.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

using engine::FileLayer;
using engine::UserDefault;
using fixtures::TempDir;

namespace {

// Each call builds a new store from what is on disk, so an expectation on open(dir) checks what
// was saved, not what an earlier store still has in memory.
UserDefault open(const TempDir& dir) { return UserDefault(dir.path(), FileLayer::posix()); }

// Gives bare names, not paths; callers pass them through dir.file() to read them.
std::vector<std::string> asideFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& name : storage_test::listDir(dir.path()))
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    return names;
}

}  // namespace

TEST(UserDefault, TypedValuesWithDefaultsAndConversions) {
    TempDir dir;
    UserDefault store = open(dir);
    EXPECT_FALSE(store.hasKey("level"));
    // The default is only handed back, not stored: the key stays absent until a setter is called.
    EXPECT_EQ(store.getIntegerForKey("level", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("is_new_user", true));
    EXPECT_EQ(store.getStringForKey("name", "none"), "none");
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("ratio", 1.5), 1.5);

    store.setIntegerForKey("level", INT_MIN);
    store.setIntegerForKey("cocoa", INT_MAX);
    store.setBoolForKey("is_new_user", false);
    store.setFloatForKey("volume", 0.1f);
    store.setDoubleForKey("precise", 0.1);
    store.setDoubleForKey("huge", 1e300);
    store.setStringForKey("count_text", "42");
    store.setStringForKey("flag_text", "true");
    ASSERT_TRUE(store.flush());

    // A second store on the same directory, so every value below has been through the file.
    UserDefault reloaded = open(dir);
    EXPECT_EQ(reloaded.getIntegerForKey("level"), INT_MIN);
    EXPECT_EQ(reloaded.getIntegerForKey("cocoa"), INT_MAX);
    EXPECT_FALSE(reloaded.getBoolForKey("is_new_user", true));
    EXPECT_EQ(reloaded.getFloatForKey("volume"), 0.1f);  // exact: floats and doubles round-trip
    EXPECT_EQ(reloaded.getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(reloaded.getDoubleForKey("huge"), 1e300);
    // The game reads some values in another type than it wrote them.
    EXPECT_EQ(reloaded.getIntegerForKey("count_text"), 42);
    EXPECT_TRUE(reloaded.getBoolForKey("flag_text"));
    // An integer read as text gives its decimal digits.
    EXPECT_EQ(reloaded.getStringForKey("cocoa"), "2147483647");
    // 0.1 read as an integer loses its fraction and gives 0.
    EXPECT_EQ(reloaded.getIntegerForKey("precise"), 0);

    // A deletion has to be flushed like any other change before a newly opened store can see it.
    reloaded.deleteValueForKey("cocoa");
    ASSERT_TRUE(reloaded.flush());
    EXPECT_FALSE(open(dir).hasKey("cocoa"));
}

TEST(UserDefault, AnyBytesInKeysAndValuesRoundTrip) {
    // Each text serves both as a key and as a value. Several imitate the file's own syntax, so a
    // reader that searched for line ends or for the trailer, instead of going by lengths, would
    // split an entry in the wrong place.
    const std::vector<std::string> texts = {
        "",
        "com.example.zolvara",
        "event-url-%d",
        "quorvbanner_installed_%s",
        "line one\nline two\r\n",
        "tab\there",
        "quotes \" ' and \\ backslash",
        "<tag attr=\"x\">&amp;</tag>",
        "end 3 0000abcd\n",     // looks like the file's trailer
        "s 3 4\nkey\nvalue\n",  // looks like an entry
        std::string("nul\0inside", 10),
        "\x01\x02\x03\x1f\x7f",
        "\xff\xfe\x80 not utf-8",
        "\xe0\xb8\x81\xe0\xb8\xb2 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xae",  // Thai, Japanese, emoji
        std::string(200000, 'x') + "tail",
    };
    TempDir dir;
    {
        UserDefault store = open(dir);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Pairs each key with the text from the other end of the list: of the 15 texts, the
            // empty one goes under the 200004-byte key and that long one under plain "key:". The
            // prefix keeps these entries apart from the ones on the next line, since no text
            // starts with it.
            store.setStringForKey("key:" + texts[i], texts[texts.size() - 1 - i]);
            store.setStringForKey(texts[i], "value " + std::to_string(i));
        }
        ASSERT_TRUE(store.flush());
    }
    UserDefault reloaded = open(dir);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The default "missing" tells a lost key from one whose value really is empty, as it is
        // for the last text.
        EXPECT_EQ(reloaded.getStringForKey("key:" + texts[i], "missing"), texts[texts.size() - 1 - i]) << i;
        EXPECT_EQ(reloaded.getStringForKey(texts[i], "missing"), "value " + std::to_string(i)) << i;
    }
}

TEST(UserDefault, JsonDumpIsValidAndTyped) {
    TempDir dir;
    UserDefault store = open(dir);
    store.setIntegerForKey("level", 12);
    store.setBoolForKey("isSoundOn", true);
    store.setDoubleForKey("ratio", 2.5);
    // NaN can't be a JSON number; the dump is expected to hold a string in its place.
    store.setDoubleForKey("broken", std::nan(""));
    store.setStringForKey("items", "1,2,\"3\"\n\x01");
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is a plain "(" and can't continue it. One
    // replacement character and the "(" are therefore expected.
    store.setStringForKey("bad\xff", "\xc3\x28");
    std::string json = store.toJson();

    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.MemberCount(), 6u);
    EXPECT_EQ(doc["level"].GetInt(), 12);
    EXPECT_TRUE(doc["isSoundOn"].GetBool());
    EXPECT_DOUBLE_EQ(doc["ratio"].GetDouble(), 2.5);
    EXPECT_TRUE(doc["broken"].IsString());
    EXPECT_STREQ(doc["items"].GetString(), "1,2,\"3\"\n\x01");
    // Bytes that are not UTF-8 become U+FFFD rather than making the dump unreadable.
    EXPECT_STREQ(doc["bad\xef\xbf\xbd"].GetString(), "\xef\xbf\xbd(");
    // Nothing was flushed above, and this store gets a null file layer; it still dumps as an empty
    // object.
    EXPECT_EQ(UserDefault(dir.path(), nullptr).toJson(), "{}");
}

// Works on serialize() and parse() directly, without files: recovery at start can fall back to the
// backup only if parse() refuses every damaged file.
TEST(UserDefault, FormatRejectsEveryTruncationAndEveryFlippedByte) {
    UserDefault::Entries entries = {{"level", {'i', "3"}}, {"name", {'s', "Taviro\n"}}, {"on", {'b', "true"}}};
    const std::string bytes = UserDefault::serialize(entries);
    UserDefault::Entries parsed;
    ASSERT_TRUE(UserDefault::parse(bytes, parsed));
    EXPECT_EQ(parsed, entries);
    // Starts at 0, so an empty file is refused too, and stops one byte short of the whole, which
    // is valid.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(UserDefault::parse(bytes.substr(0, length), parsed)) << "cut at " << length;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // Flipping one bit always gives a different byte, often a plausible one: the value '3'
        // (0x33) becomes '7' (0x37), still a good integer of the same length. Only a check over
        // the contents can catch that.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x04);
        EXPECT_FALSE(UserDefault::parse(damaged, parsed)) << "flipped byte " << i;
    }
    EXPECT_FALSE(UserDefault::parse(bytes + "x", parsed));
}

namespace {

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    std::string (*apply)(const std::string& good);
};

// Each entry turns the bytes of a good, non-empty file into damaged ones. The zero-filled, garbage
// and one-bit cases keep the size, so the size alone gives nothing away; the last adds a
// well-formed entry behind the trailer.
const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"truncated to half", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"last byte missing", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"zero-filled", [](const std::string& g) { return std::string(g.size(), '\0'); }},
    {"garbage",
     [](const std::string& g) {
         // A fixed seed gives the same junk on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string junk(g.size(), ' ');
         for (char& c : junk) c = static_cast<char>(random());
         return junk;
     }},
    {"one bit flipped",
     [](const std::string& g) {
         std::string d = g;
         d[d.size() / 2] ^= 0x10;
         return d;
     }},
    {"bytes appended", [](const std::string& g) { return g + "s 1 1\nx\ny\n"; }},
};

}  // namespace

// Two saves leave level 5 in the main file and level 4 in the backup. With the main file damaged,
// the store has to come up with level 4.
TEST(UserDefault, DamagedFileAtStartFallsBackToTheLastGoodCopy) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        std::string olderJson;
        {
            UserDefault store = open(dir);
            store.setIntegerForKey("level", 4);
            store.setStringForKey("items", "1,2,3");
            ASSERT_TRUE(store.flush());
            // Taken between the two flushes, because the second one turns this state into the
            // backup generation.
            olderJson = store.toJson();
            store.setIntegerForKey("level", 5);
            ASSERT_TRUE(store.flush());
        }
        const std::string mainPath = dir.file("UserDefault.dat");
        const std::string damaged = damage.apply(storage_test::readRaw(mainPath));
        storage_test::writeRaw(mainPath, damaged);

        fixtures::LogCapture log;
        UserDefault recovered = open(dir);
        EXPECT_EQ(recovered.toJson(), olderJson);
        EXPECT_TRUE(log.contains("damaged")) << log.all();
        // The damaged bytes are kept aside, not deleted.
        auto aside = asideFiles(dir);
        // Has to stop the test here, as the next line reads the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage_test::readRaw(dir.file(aside[0])), damaged);

        // Saving from the recovered state doesn't touch the good backup, so a later damage of
        // the main file still recovers.
        recovered.setIntegerForKey("level", 6);
        ASSERT_TRUE(recovered.flush());
        EXPECT_EQ(open(dir).getIntegerForKey("level"), 6);
        storage_test::writeRaw(mainPath, std::string(64, '\0'));
        // Level 6 is lost with the main file and level 4 comes back, so the save after the
        // recovery can't have replaced the good backup with the damaged file.
        EXPECT_EQ(open(dir).toJson(), olderJson);
    }
}

TEST(UserDefault, DamagedFileWithoutBackupStartsEmptyButKeepsTheFile) {
    TempDir dir;
    // Text in a foreign format is treated like any damaged file: moved aside, not parsed and not
    // deleted.
    storage_test::writeRaw(dir.file("UserDefault.dat"), "<?xml version=\"1.0\"?><userDefaultRoot>");
    fixtures::LogCapture log;
    UserDefault store = open(dir);
    EXPECT_EQ(store.toJson(), "{}");
    EXPECT_TRUE(log.contains("starting empty")) << log.all();
    ASSERT_EQ(asideFiles(dir).size(), 1u);
    store.setIntegerForKey("level", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(open(dir).getIntegerForKey("level"), 1);
    // Still one: the new save left the old file aside, and reopening a good file moves nothing.
    EXPECT_EQ(asideFiles(dir).size(), 1u);
}

// Two saves are needed, since the first has no earlier generation to back up. The backup then
// holds stage 3, and a missing main file must lead to it and not to an empty store.
TEST(UserDefault, MissingMainFileUsesTheBackup) {
    TempDir dir;
    {
        UserDefault store = open(dir);
        store.setIntegerForKey("stage", 3);
        ASSERT_TRUE(store.flush());
        store.setIntegerForKey("stage", 4);
        ASSERT_TRUE(store.flush());
    }
    ASSERT_EQ(::unlink((dir.file("UserDefault.dat")).c_str()), 0);
    EXPECT_EQ(open(dir).getIntegerForKey("stage"), 3);
}

TEST(UserDefault, StaleTemporaryFilesAreRemovedAtStart) {
    TempDir dir;
    {
        UserDefault store = open(dir);
        store.setStringForKey("name", "kept");
        ASSERT_TRUE(store.flush());
    }
    // What a save killed halfway can leave behind, for the main file and for the backup. Opening
    // the store must delete both and read neither.
    storage_test::writeRaw(dir.file("UserDefault.dat.tmp"), "half a fil");
    storage_test::writeRaw(dir.file("UserDefault.dat.bak.tmp"), "");
    UserDefault store = open(dir);
    EXPECT_EQ(store.getStringForKey("name"), "kept");
    EXPECT_FALSE(storage_test::exists(dir.file("UserDefault.dat.tmp")));
    EXPECT_FALSE(storage_test::exists(dir.file("UserDefault.dat.bak.tmp")));
}

TEST(UserDefault, SharedStoreReopensAtAnotherDirectory) {
    TempDir first, second;
    // The trailing slash must make no difference: filePath() is compared below with the path that
    // first.file() builds.
    UserDefault::reopenAt(first.path() + "/");
    UserDefault::getInstance()->setStringForKey("where", "first");
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    EXPECT_EQ(UserDefault::getInstance()->filePath(), first.file("UserDefault.dat"));

    UserDefault::reopenAt(second.path());
    // The shared store now belongs to the second directory, so nothing set for the first may show
    // through. getInstance() is called afresh each time, and no pointer is kept across reopenAt().
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("where"));
    UserDefault::reopenAt(first.path());
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("where"), "first");
    // Leave the shared store on the default directory for other tests.
    UserDefault::reopenAt("");
}

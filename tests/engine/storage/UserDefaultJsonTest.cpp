// The settings store's JSON form read back: a dump read into a store and dumped again gives the
// same bytes, whatever its keys and values; a file that the store can't take whole is refused
// with the offending key named and nothing taken from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "StorageTestSupport.h"
#include "engine/storage/UserDefault.h"

using engine::FileLayer;
using engine::UserDefault;
using fixtures::TempDir;

namespace {

// Every value type, odd keys and odd values.
void fillOddStore(UserDefault& store) {
    store.setIntegerForKey("level", 12);
    // The two ends of the int range, -2147483648 and 2147483647, which a reader going through a
    // narrower or an unsigned type would change.
    store.setIntegerForKey("lowest", std::numeric_limits<int>::min());
    store.setIntegerForKey("highest", std::numeric_limits<int>::max());
    store.setBoolForKey("isSoundOn", true);
    store.setBoolForKey("is_new_user", false);
    // One decimal stored as a float here and as a double under "precise". They are different
    // numbers, and the test expects the tags 'f' and 'd' back, so the dump's text has to tell them
    // apart.
    store.setFloatForKey("ratio", 0.1f);
    store.setFloatForKey("whole float", 3.0f);
    // -0.0f equals 0.0f, so a lost sign could show only in the dumped text, not in a comparison of
    // values.
    store.setFloatForKey("negative zero", -0.0f);
    store.setDoubleForKey("precise", 0.1);
    store.setDoubleForKey("huge", 1e300);
    // 3000000000 is whole but above INT_MAX (2147483647), so it can't come back as an int.
    store.setDoubleForKey("beyond int", 3e9);
    // JSON has no number for NaN or infinity, so these two have to be dumped in another form. NaN
    // also differs from itself, so EXPECT_EQ on the value would fail; the dump is compared
    // instead.
    store.setDoubleForKey("not a number", std::nan(""));
    store.setDoubleForKey("infinite", -INFINITY);
    store.setStringForKey("", "empty key");
    store.setStringForKey("empty", "");
    store.setStringForKey("event-url-%s", "%s %d %n");
    // The lengths are given because a string built from the literal alone would stop at its first
    // NUL. The 12 takes in the literal's closing NUL after 11 written characters, so the key has a
    // NUL inside and another at its end.
    store.setStringForKey(std::string("bin\0ary\x01\x1f\"\\", 12), std::string("\0\n\t\x7f", 4));
    store.setStringForKey(std::string(5000, 'k'), std::string(100000, 'v'));
    store.setStringForKey("non-ASCII", "Ti\u1EBFng Vi\u1EC7t \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \U0001F600");
    store.setStringForKey("items", "1,2,3");
}

}  // namespace

TEST(UserDefaultJson, ADumpReadAndDumpedAgainGivesTheSameBytes) {
    TempDir from, to;
    UserDefault original(from.path(), FileLayer::posix());
    fillOddStore(original);
    const std::string dump = original.toJson();

    UserDefault::Entries entries;
    std::string error;
    ASSERT_TRUE(UserDefault::entriesFromJson(dump, entries, error)) << error;
    UserDefault copy(to.path(), FileLayer::posix());
    // `copy` starts on an empty directory, so everything it dumps came through the JSON.
    copy.setEntries(entries);
    EXPECT_EQ(copy.toJson(), dump);
    // The values read the same through every getter, types included.
    for (const char* key : {"level", "lowest", "highest", "ratio", "whole float", "precise", "huge", "beyond int"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(copy.getIntegerForKey(key), original.getIntegerForKey(key));
        EXPECT_EQ(copy.getDoubleForKey(key), original.getDoubleForKey(key));
        EXPECT_EQ(copy.getFloatForKey(key), original.getFloatForKey(key));
    }
    EXPECT_FALSE(copy.getBoolForKey("is_new_user", true));
    // The lookup needs the same length of 12 as in fillOddStore(); with 11 it would be another
    // key.
    EXPECT_EQ(copy.getStringForKey(std::string("bin\0ary\x01\x1f\"\\", 12)), std::string("\0\n\t\x7f", 4));
    EXPECT_EQ(copy.getStringForKey(std::string(5000, 'k')).size(), 100000u);
    EXPECT_EQ(entries.at("ratio").first, 'f');
    EXPECT_EQ(entries.at("precise").first, 'd');
    // Saved and opened again, it is still the same store.
    ASSERT_TRUE(copy.flush());
    // A third store reads what the flush wrote, so this compares the file and not the memory of
    // `copy`.
    EXPECT_EQ(UserDefault(to.path(), FileLayer::posix()).toJson(), dump);
}

// setEntries() lays the entries over the store: cocoa goes from 7 to 0, stamina is added and
// items, which the JSON doesn't mention, stays.
TEST(UserDefaultJson, APartialFileKeepsTheOtherKeys) {
    TempDir dir;
    UserDefault store(dir.path(), FileLayer::posix());
    store.setIntegerForKey("cocoa", 7);
    store.setStringForKey("items", "1,2");
    UserDefault::Entries entries;
    std::string error;
    ASSERT_TRUE(UserDefault::entriesFromJson(" {\"cocoa\": 0, \"stamina\": 0}\n", entries, error)) << error;
    store.setEntries(entries);
    EXPECT_EQ(store.toJson(), "{\"cocoa\":0,\"items\":\"1,2\",\"stamina\":0}");
}

TEST(UserDefaultJson, WhatTheStoreCannotTakeIsRefusedWithItsKey) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Offsets count from 0: the unfinished object in the third case fills bytes 0 to 6, so its
    // fault is at 7, the end of the input. The key named is the last one read whole, which is why
    // a bad byte inside the key "bad" is reported after "ok". The million brackets have to be
    // refused at the first one that can't be kept; a parser recursing into each could run out of
    // stack. In messages a 200-character key is cut to 80 and "...".
    const Case cases[] = {
        {"", "not JSON: The document is empty. (at byte 0)"},
        {"not json", "not JSON: Invalid value. (at byte 1)"},
        {"{\"a\": 1", "not JSON: Missing a comma or '}' after an object member. (at byte 7, after key \"a\")"},
        {"{\"a\": 1} {}",
         "not JSON: The document root must not be followed by other values. (at byte 9, after key \"a\")"},
        {std::string("{\"a\": 1}\0{}", 11), "not JSON: a NUL byte. (at byte 8, after key \"a\")"},
        {std::string("{\"a\": \"x\0y\"}", 12),
         "not JSON: Missing a closing quotation mark in string. (at byte 8, after key \"a\")"},
        {"{\"ok\": 1, \"bad\xff\": 2}", "not JSON: Invalid encoding in string. (at byte 14, after key \"ok\")"},
        {"{\"cut\": \"\xe5", "not JSON: Invalid encoding in string. (at byte 9, after key \"cut\")"},
        {"{\"lone\": \"a\\udc00\"}",
         "key \"lone\" holds text that is no UTF-8 (a lone surrogate); the store keeps booleans, numbers and texts"},
        {"{\"\\udddd\": 1}", "key \"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\" is no UTF-8 text (a lone surrogate)"},
        {"[1, 2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"42", "not a JSON object"},
        {"{\"cocoa\": 3, \"items\": [1, 2]}",
         "key \"items\" holds an array; the store keeps booleans, numbers and texts"},
        {"{\"a\": {\"b\": 1}}", "key \"a\" holds an object; the store keeps booleans, numbers and texts"},
        {"{\"a\\u0000b\": null}", "key \"a\\u0000b\" holds null; the store keeps booleans, numbers and texts"},
        {"{\"big\": 1e400}", "not JSON: Number too big to be stored in double. (at byte 8, after key \"big\")"},
        {"{\"deep\": " + std::string(1000000, '[') + "}",
         "key \"deep\" holds an array; the store keeps booleans, numbers and texts"},
        {std::string(1000000, '['), "not a JSON object"},
        {"{\"" + std::string(200, 'k') + "\": []}",
         "key \"" + std::string(80, 'k') + "...\" holds an array; the store keeps booleans, numbers and texts"},
    };
    for (const Case& c : cases) {
        // Two cases are about a million bytes long, so the trace shows only the first 40.
        SCOPED_TRACE(c.json.substr(0, 40));
        // One entry is there beforehand so that the size check can tell both mistakes apart: 0
        // would mean the refusal cleared the map, 2 that a good key such as "cocoa" was taken
        // before the bad one was met.
        UserDefault::Entries entries = {{"kept", {'i', "1"}}};
        std::string error;
        EXPECT_FALSE(UserDefault::entriesFromJson(c.json, entries, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(entries.size(), 1u) << "a refused file gives nothing";
    }
}

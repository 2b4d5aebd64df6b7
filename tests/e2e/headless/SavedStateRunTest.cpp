// Starting the real program from a saved state (--settings-from) and loading one between script
// steps (load-settings): a dump read and dumped again is the same file, a partial file keeps the
// other keys, a bad file stops the run with the key named and the store left byte for byte, and
// the ready-made saved states give the player they describe.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"
#include "fixtures/SavedStates.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

// Text that fails to parse leaves the document null, so the tests check IsObject() before they
// index into the result.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    // The length is passed so that parsing covers the whole text; with the pointer alone it would
    // end at the first NUL byte.
    doc.Parse(text.c_str(), text.size());
    return doc;
}

// Runs the program on `dataDir` with `extra` flags and a script that dumps the store to `dump`.
fixtures::ProcessResult runAndDump(const TempDir& dir, const std::string& dataDir, const std::string& dump,
                                   std::vector<std::string> extra = {}) {
    std::string script = dir.write("dump.txt", "wait 0.1\ndump-settings " + dump + "\n");
    // The clock is pinned to the same second in each run, so a difference between two dumps does
    // not come from the time of day.
    std::vector<std::string> args{"--headless", "--script", script, "--data-dir", dataDir, "--clock", "1700000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(ZV_ZOLVARA, args);
}

// Every value type, odd keys and odd values, in the JSON form of a dump.
const char* kOddState =
    "{\"level\": 12, \"lowest\": -2147483648, \"on\": true, \"off\": false, \"ratio\": 0.100000001,"
    " \"precise\": 0.10000000000000001, \"huge\": 1e300, \"beyond int\": 3000000000, \"negative zero\": -0,"
    " \"\": \"empty key\", \"empty\": \"\", \"event-url-%s\": \"%s %d %n\","
    " \"bin\\u0000ary\\u0001\\\"\\\\\": \"\\u0000\\n\\t\\u007f\", \"non-ASCII\": \"Ti\u1EBFng Vi\u1EC7t "
    "\u0E2A\u0E27\u0E31\","
    " \"inf\": \"inf\", \"long\": \"";

}  // namespace

// Two runs with separate data directories form the round trip: the first loads the hand-written
// state and dumps it, the second loads that dump and dumps again. The reads in between look at
// single values of the first dump, because two equal files alone would not show that the odd
// values survived the first load.
TEST(SavedStateRunTest, ADumpLoadedIntoAnEmptyStoreAndDumpedAgainIsTheSameFile) {
    TempDir dir;
    // kOddState stops inside the open string of "long". This line fills it with 100000 letters,
    // closes it, adds a key of 5000 letters with the value 1 and closes the object.
    std::string odd = std::string(kOddState) + std::string(100000, 'v') + "\", \"" + std::string(5000, 'k') + "\": 1}";
    const std::string state = dir.write("odd.json", odd);
    auto first = runAndDump(dir, dir.file("first"), dir.file("first.json"), {"--settings-from", state});
    ASSERT_EQ(first.exitCode, 0) << first.standardError;
    rapidjson::Document dumped = parse(dir.read("first.json"));
    ASSERT_TRUE(dumped.IsObject());
    EXPECT_EQ(dumped["level"].GetInt(), 12);
    // 3000000000 is above the largest 32-bit int, 2147483647, so it is read as a double.
    EXPECT_EQ(dumped["beyond int"].GetDouble(), 3e9);
    // The length is given because the key has a NUL after "bin": 3 letters, the NUL, 4 bytes of
    // "ary" and \x01, a quote and a backslash make 10. Without it the string would end after 3.
    const std::string binaryKey("bin\0ary\x01\"\\", 10);
    auto binary =
        dumped.FindMember(rapidjson::Value(binaryKey.data(), static_cast<rapidjson::SizeType>(binaryKey.size())));
    // FindMember gives MemberEnd() for an absent key, so a lost key fails here before the iterator
    // is read.
    ASSERT_NE(binary, dumped.MemberEnd());
    EXPECT_EQ(std::string(binary->value.GetString(), binary->value.GetStringLength()), std::string("\0\n\t\x7f", 4));

    // The input is the first dump and not odd.json, whose spacing and number spelling need not
    // match what the program writes.
    auto second =
        runAndDump(dir, dir.file("second"), dir.file("second.json"), {"--settings-from", dir.file("first.json")});
    ASSERT_EQ(second.exitCode, 0) << second.standardError;
    // The comparison is of raw text, so key order and the way numbers are written must match too.
    EXPECT_EQ(dir.read("second.json"), dir.read("first.json"));
}

TEST(SavedStateRunTest, APartialFileChangesItsKeysAndKeepsTheOthers) {
    TempDir dir;
    const std::string data = dir.file("data");
    ASSERT_EQ(runAndDump(dir, data, dir.file("before.json"), {"--settings-from", fixtures::savedState("every-item")})
                  .exitCode,
              0);
    // One key that the store already holds and one that it lacks, to cover both replacing and
    // adding.
    const std::string partial = dir.write("partial.json", "{\"cocoa\": 77, \"added\": \"yes\"}");
    auto run = runAndDump(dir, data, dir.file("after.json"), {"--settings-from", partial});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    rapidjson::Document before = parse(dir.read("before.json")), after = parse(dir.read("after.json"));
    ASSERT_TRUE(before.IsObject() && after.IsObject());
    EXPECT_EQ(after["cocoa"].GetInt(), 77);
    EXPECT_STREQ(after["added"].GetString(), "yes");
    // Only "added" is new, so the count grows by exactly one; a dropped key or an extra one would
    // change it.
    EXPECT_EQ(after.MemberCount(), before.MemberCount() + 1);
    for (auto& member : before.GetObject()) {
        if (std::string(member.name.GetString()) == "cocoa") continue;
        EXPECT_EQ(after[member.name], member.value) << member.name.GetString();
    }
}

// Each bad file is tried on the same filled data directory, whose two store files are compared
// with copies read beforehand. The refusal is checked at the start of a headless run, at the start
// of a desktop run and at a script step.
TEST(SavedStateRunTest, ABadFileStopsTheRunNamingTheKeyAndLeavesTheStoreAsItWas) {
    TempDir dir;
    const std::string data = dir.file("data");
    // Two saves, so the store has its current file and its backup.
    ASSERT_EQ(
        runAndDump(dir, data, dir.file("one.json"), {"--settings-from", fixtures::savedState("new-player")}).exitCode,
        0);
    ASSERT_EQ(
        runAndDump(dir, data, dir.file("two.json"), {"--settings-from", fixtures::savedState("every-item")}).exitCode,
        0);
    const std::string store = dir.read("data/UserDefault.dat"), backup = dir.read("data/UserDefault.dat.bak");
    // Both copies must hold something, or the later comparisons could pass on files that were
    // never there.
    ASSERT_FALSE(store.empty());
    ASSERT_FALSE(backup.empty());

    // `said` is a part of the error output that tells this refusal from the others.
    struct Case {
        std::string file;
        std::string said;
    };
    // The order matters: cases[5], array.json, is used again below. In that file a good "cocoa"
    // comes before the bad key, so applying keys one by one until the first bad one would alter
    // the store. The two bracket files are never closed and nest 1000000 and 100000 deep, which a
    // parser recursing once per level might not survive.
    const Case cases[] = {
        {dir.file("missing.json"), "does not exist"},
        {dir.path(), "is not a readable file"},
        {dir.write("text.json", "cocoa = 5"), "not JSON"},
        {dir.write("deep.json", std::string(1000000, '[')), "not a JSON object"},
        {dir.write("list.json", "[{\"cocoa\": 5}]"), "not a JSON object"},
        {dir.write("array.json", "{\"cocoa\": 5, \"items\": [1, 2]}"), "key \"items\" holds an array"},
        {dir.write("object.json", "{\"profile\": {\"cocoa\": 5}}"), "key \"profile\" holds an object"},
        {dir.write("null.json", "{\"cocoa\": null}"), "key \"cocoa\" holds null"},
        {dir.write("nested.json", "{\"deep\": " + std::string(100000, '[') + "}"), "key \"deep\" holds an array"},
    };
    for (const Case& c : cases) {
        auto run = runAndDump(dir, data, dir.file("never.json"), {"--settings-from", c.file});
        EXPECT_EQ(run.exitCode, 2) << c.file << "\n" << run.standardError;
        EXPECT_NE(run.standardError.find(c.said), std::string::npos) << run.standardError;
        EXPECT_EQ(dir.read("data/UserDefault.dat"), store) << c.file;
        EXPECT_EQ(dir.read("data/UserDefault.dat.bak"), backup) << c.file;
    }
    // The dump step must not have run for any case, so nothing was written under this name.
    EXPECT_TRUE(dir.read("never.json").empty());
    // The desktop program refuses it the same way, before any window opens.
    auto desktop = runProcess(ZV_ZOLVARA, {"--frames", "2", "--data-dir", data, "--settings-from", cases[5].file});
    EXPECT_EQ(desktop.exitCode, 2) << desktop.standardError;
    EXPECT_NE(desktop.standardError.find(cases[5].said), std::string::npos) << desktop.standardError;
    EXPECT_EQ(dir.read("data/UserDefault.dat"), store);

    // The same between steps: the run stops at the step's line, the store as it was.
    const std::string bad = dir.write("bad-step.txt", "wait 0.1\nload-settings " + dir.file("array.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", bad, "--data-dir", data, "--clock", "1700000000"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find("line 2: " + dir.file("array.json") + ": key \"items\" holds an array"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(dir.read("data/UserDefault.dat"), store);
}

TEST(SavedStateRunTest, LoadSettingsChangesWhatTheRunningProfileReports) {
    TempDir dir;
    const std::string state = dir.write("rich.json", "{\"cocoa\": 100, \"level\": 5}");
    // The coins from the host are added by the profile and saved with its other values: a
    // profile still holding the values from before the step would save cocoa 10 and level 1.
    const std::string script = dir.write("play.txt",
                                         "wait 0.1\n"
                                         "host giveCoins 5\n"
                                         "load-settings " +
                                             state +
                                             "\n"
                                             "host giveCoins 5\n"
                                             "dump-settings " +
                                             dir.file("settings.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA,
                          {"--headless", "--script", script, "--data-dir", dir.file("data"), "--clock", "1700000000"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    rapidjson::Document settings = parse(dir.read("settings.json"));
    ASSERT_TRUE(settings.IsObject());
    // 100 from the file plus 5 from the second host step; the 5 given before the load is replaced,
    // not added, or this would be 110.
    EXPECT_EQ(settings["cocoa"].GetInt(), 105);
    EXPECT_EQ(settings["level"].GetInt(), 5);
}

TEST(SavedStateRunTest, TheReadyMadeStatesGiveThePlayersTheyDescribe) {
    // `stage` is the expected value of both stageNumber and stageNumber2.
    struct Case {
        const char* name;
        int cocoa, stamina, stage;
        bool newUser;
        int ownedItems;
    };
    const Case cases[] = {
        {"new-player", 0, 10, 0, true, 2},
        {"past-tutorial-stage-12", 3, 17, 12, false, 4},
        {"no-cocoa-no-stamina", 0, 0, 12, false, 4},
        {"every-item", 3, 17, 12, false, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each state, so no key left by the previous one can fill a gap in the
        // next.
        TempDir dir;
        // The profile saves what it loaded when the program goes to the background.
        const std::string script =
            dir.write("play.txt", "wait 0.1\nbackground\ndump-settings " + dir.file("s.json") + "\n");
        auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data"), "--clock",
                                           "1700000000", "--settings-from", fixtures::savedState(c.name)});
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        rapidjson::Document s = parse(dir.read("s.json"));
        ASSERT_TRUE(s.IsObject());
        EXPECT_EQ(s["cocoa"].GetInt(), c.cocoa);
        EXPECT_EQ(s["stamina"].GetInt(), c.stamina);
        EXPECT_EQ(s["stageNumber"].GetInt(), c.stage);
        EXPECT_EQ(s["stageNumber2"].GetInt(), c.stage);
        EXPECT_EQ(s["is_new_user"].GetBool(), c.newUser);
        std::string items = s["items"].GetString();
        // The ids are separated by commas, so their number is the commas plus one: 2 items have 1
        // comma, 44 have 43. An empty list would count as 1, a value that no case expects.
        EXPECT_EQ(std::count(items.begin(), items.end(), ',') + 1, c.ownedItems) << items;
    }
}

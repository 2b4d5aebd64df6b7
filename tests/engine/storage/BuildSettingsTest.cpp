// Build settings: the repository's file, the override file on top of it, run-time overrides,
// bad files refused, and no value ever reaching the log.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "StorageTestSupport.h"
#include "engine/storage/BuildSettings.h"

using engine::BuildSettings;
using fixtures::TempDir;

namespace {

// Drives the static BuildSettings store with settings, secrets and override files, most of them
// written into a temporary directory, and reads the merged result back through get, getInt and
// has. A load fills the store from the settings file, the secrets found for it and the optional
// override file, and values given to override lie on top of all of them. The store is shared by
// the whole process, so the fixture puts the repository's settings back after each test. Log
// captures run beside the loads to prove that keys and refusals are told while values are not.
const std::string kRepositoryFile = std::string(ZV_SOURCE_DIR) + "/config/build_settings.json";

class BuildSettingsTest : public ::testing::Test {
protected:
    // A load keeps run-time overrides, so loading the repository's file alone would leave a test's
    // overrides in force for the next one; they have to be cleared separately.
    void TearDown() override {
        BuildSettings::clearOverrides();
        BuildSettings::load(kRepositoryFile, "");
    }
};

// Judges only the shape of the text and decodes nothing: a length that is a multiple of four,
// characters of the standard alphabet, and padding near the end. Empty text is refused, so a
// missing key cannot pass.
bool isBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Padding may stand only in the last two places. In a text of four characters, an equals
        // sign at index 3 passes because 3 + 2 >= 4, while one at index 1 fails because 1 + 2 < 4.
        if (!letter && !(c == '=' && i + 2 >= text.size())) return false;
    }
    return true;
}

}  // namespace

TEST_F(BuildSettingsTest, RepositoryFileIsAFlatSortedObjectOfTexts) {
    std::string text = storage_test::readRaw(kRepositoryFile);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError());
    // The walk over members below needs an object; on an array or a plain value it would break
    // rapidjson's own precondition, so the test stops here instead.
    ASSERT_TRUE(doc.IsObject());
    std::string previous;
    auto member = doc.MemberBegin();
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i, ++member) {
        std::string key = member->name.GetString();
        EXPECT_TRUE(member->value.IsString()) << key;
        // The comparison is strict, so a repeated key fails as well as one out of order. The first
        // key is compared with an empty text, which means an empty key fails too.
        EXPECT_LT(previous, key) << "keys are kept sorted";
        previous = key;
    }

    ASSERT_TRUE(BuildSettings::load(kRepositoryFile, ""));
    EXPECT_FALSE(BuildSettings::get("customSecret").empty()) << "from the secrets beside the settings";
    // A Base64 RSA-2048 public key in DER form: a SEQUENCE of 294 bytes.
    std::string key = BuildSettings::get("androidPublicKey");
    // Base64 turns three bytes into four characters: 294 / 3 = 98 groups, and 98 * 4 = 392
    // characters with no padding.
    EXPECT_EQ(key.size(), 392u);
    EXPECT_TRUE(isBase64(key));
    EXPECT_EQ(key.substr(0, 4), "MIIB");
}

// Secrets never live in the repository's settings: they come from an untracked file beside them
// (or one the environment names), and a fresh clone runs on the example's stand-in values.
TEST_F(BuildSettingsTest, SecretsComeFromBesideTheSettingsNotFromTheRepository) {
    rapidjson::Document repository;
    // Parse copies the strings it keeps, so the document stays valid after the temporary text is
    // gone at the end of this statement.
    repository.Parse(storage_test::readRaw(kRepositoryFile).c_str());
    ASSERT_TRUE(repository.IsObject());
    EXPECT_FALSE(repository.HasMember("customSecret"));
    EXPECT_NE(storage_test::readRaw(std::string(ZV_SOURCE_DIR) + "/.gitignore").find("/config/build_secrets.json"),
              std::string::npos);
    rapidjson::Document example;
    example.Parse(storage_test::readRaw(std::string(ZV_SOURCE_DIR) + "/config/build_secrets.example.json").c_str());
    ASSERT_TRUE(example.IsObject() && example.HasMember("customSecret"));
    EXPECT_NE(std::string(example["customSecret"].GetString()).find("FAKE"), std::string::npos);

    TempDir dir;
    storage_test::writeRaw(dir.file("settings.json"), R"({"ApiServer": "http://127.0.0.1:1"})");
    // With no secrets file of either name in the directory the load still succeeds; the secret is
    // simply absent.
    ASSERT_TRUE(BuildSettings::load(dir.file("settings.json"), ""));
    EXPECT_FALSE(BuildSettings::has("customSecret"));
    storage_test::writeRaw(dir.file("build_secrets.example.json"), R"({"customSecret": "FAKE-1"})");
    {
        fixtures::LogCapture log;
        ASSERT_TRUE(BuildSettings::load(dir.file("settings.json"), ""));
        EXPECT_EQ(BuildSettings::get("customSecret"), "FAKE-1");
        EXPECT_TRUE(log.contains("stand-in values")) << log.all();
        EXPECT_FALSE(log.contains("FAKE-1"));
    }
    // The example file is still in the directory, so this shows that the real secrets file takes
    // precedence over it.
    storage_test::writeRaw(dir.file("build_secrets.json"), R"({"customSecret": "real-2"})");
    ASSERT_TRUE(BuildSettings::load(dir.file("settings.json"), ""));
    EXPECT_EQ(BuildSettings::get("customSecret"), "real-2");
    // Secrets are added to the settings and do not replace them: the entry from settings.json is
    // still there.
    EXPECT_EQ(BuildSettings::get("ApiServer"), "http://127.0.0.1:1");
    storage_test::writeRaw(dir.file("elsewhere.json"), R"({"customSecret": "from-the-environment"})");
    ::setenv("ZV_BUILD_SECRETS", (dir.file("elsewhere.json")).c_str(), 1);
    // The result is kept rather than asserted at once. A failed ASSERT returns from the test, and
    // the variable would then stay set and steer every later load in the process, the one in
    // TearDown included.
    const bool loaded = BuildSettings::load(dir.file("settings.json"), "");
    ::unsetenv("ZV_BUILD_SECRETS");
    ASSERT_TRUE(loaded);
    // build_secrets.json still lies beside the settings, so the file named by the environment
    // outranks it.
    EXPECT_EQ(BuildSettings::get("customSecret"), "from-the-environment");
}

TEST_F(BuildSettingsTest, OverrideFileAndRunTimeOverridesWin) {
    TempDir dir;
    storage_test::writeRaw(dir.file("base.json"),
                           R"({"ApiServer": "https://api.example", "port": "8080", "name": "base"})");
    storage_test::writeRaw(dir.file("local.json"), R"({"ApiServer": "http://127.0.0.1:9000", "extra": "yes"})");
    // The two files share only ApiServer. The merge goes key by key: the shared key takes the
    // override file's value, name and port stay from the base, and extra is added.
    ASSERT_TRUE(BuildSettings::load(dir.file("base.json"), dir.file("local.json")));
    EXPECT_EQ(BuildSettings::get("ApiServer"), "http://127.0.0.1:9000");
    EXPECT_EQ(BuildSettings::get("name"), "base");
    EXPECT_EQ(BuildSettings::get("extra"), "yes");
    // Settings are stored as texts, and getInt converts on reading: "8080" gives 8080, "base" is
    // no number and gives the fallback -1, and an absent key gives its fallback 3.
    EXPECT_EQ(BuildSettings::getInt("port"), 8080);
    EXPECT_EQ(BuildSettings::getInt("name", -1), -1);
    EXPECT_EQ(BuildSettings::getInt("absent", 3), 3);
    EXPECT_FALSE(BuildSettings::has("absent"));
    // An absent key reads as an empty text, so only has can tell it from a key that is present but
    // empty.
    EXPECT_EQ(BuildSettings::get("absent"), "");

    BuildSettings::override("ApiServer", "http://127.0.0.1:1234");
    EXPECT_EQ(BuildSettings::get("ApiServer"), "http://127.0.0.1:1234");
    // A later load replaces the files' entries but keeps the run's overrides.
    ASSERT_TRUE(BuildSettings::load(dir.file("base.json"), ""));
    EXPECT_EQ(BuildSettings::get("ApiServer"), "http://127.0.0.1:1234");
    // This key came only from local.json, which the second load was not given, so it must not
    // linger from the first.
    EXPECT_FALSE(BuildSettings::has("extra"));
    BuildSettings::clearOverrides();
    // The override only covered the file's entry; once it is cleared, the value from base.json
    // shows again without another load.
    EXPECT_EQ(BuildSettings::get("ApiServer"), "https://api.example");

    // A missing override file is normal: the repository's values stand.
    ASSERT_TRUE(BuildSettings::load(dir.file("base.json"), dir.file("no-such.json")));
    EXPECT_EQ(BuildSettings::get("name"), "base");
}

TEST_F(BuildSettingsTest, BadFilesAreRefusedAndValuesNeverLogged) {
    TempDir dir;
    const std::string secret = "s3cr3t-Value-never-logged";
    // The secret also sits inside the nested object that load ignores, so a log line printing the
    // ignored value instead of just its key would be caught at the end.
    storage_test::writeRaw(dir.file("base.json"),
                           R"({"customSecret": ")" + secret + R"(", "nested": {"a": ")" + secret + R"("}})");
    struct Case {
        const char* name;
        std::string text;
    };
    // Several of these break right after the secret, where an error message quoting the input
    // would leak it. The million open brackets would exhaust the stack of a parser that recurses
    // without a bound, and 1e999 does not fit a double.
    const Case bad[] = {
        {"truncated", R"({"customSecret": ")" + secret},
        {"array", R"([")" + secret + R"("])"},
        {"trailing comma", R"({"customSecret": ")" + secret + R"(",})"},
        {"empty", ""},
        {"nested a million deep", std::string(1000000, '[')},
        {"a number past every range", R"({"customSecret": 1e999})"},
    };
    fixtures::LogCapture log;
    ASSERT_TRUE(BuildSettings::load(dir.file("base.json"), ""));
    EXPECT_EQ(BuildSettings::get("customSecret"), secret);
    EXPECT_FALSE(BuildSettings::has("nested"));  // not a text: ignored, with a log line naming the key
    EXPECT_TRUE(log.contains("nested"));
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        storage_test::writeRaw(dir.file("bad.json"), c.text);
        // One capture spans all cases, so the count taken here marks where this case's own lines
        // begin.
        size_t before = log.lines().size();
        // The base file is good each time; a bad override file alone is enough to refuse the whole
        // load.
        EXPECT_FALSE(BuildSettings::load(dir.file("base.json"), dir.file("bad.json")));
        EXPECT_GT(log.lines().size(), before);
        // The refused file is reported as refused, not as read.
        for (size_t i = before; i < log.lines().size(); ++i)
            EXPECT_EQ(log.lines()[i].find(" read from "), std::string::npos) << log.lines()[i];
        // The good file's values are still there.
        EXPECT_EQ(BuildSettings::get("customSecret"), secret);
    }
    // The new value contains the old one, so the single search below covers both the loaded secret
    // and the overriding one.
    BuildSettings::override("customSecret", secret + "-2");
    EXPECT_EQ(log.all().find(secret), std::string::npos) << log.all();
}

// The way into the game and out of it, played by the real program: the splash, the language
// choice on a first run, the title on later runs, the intro and the touches after it, the update
// offer against the services' newest version, the splash waiting for a slow referral answer, and
// the exit confirmation.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "ServicesEmulator.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

// A headless run at phone size on the data directory of `dir`.
fixtures::ProcessResult play(const TempDir& dir, const std::string& name, const std::string& steps,
                             std::vector<std::string> extra = {}) {
    // The script is saved in the test's directory under `name`, while the data directory is the
    // same for each call on one `dir`. A second play therefore starts from the state the first one
    // left, and a fresh TempDir means a first run.
    std::vector<std::string> args = {"--headless", "--script",   dir.write(name, steps), "--frame",
                                     "720x1280",   "--data-dir", dir.file("data")};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(ZV_ZOLVARA, args);
}

// The three go together: `--services-events` is refused when `--services` is absent.
std::vector<std::string> onlineArgs(onlinetest::ServicesEmulator& emulator) {
    return {"--services", emulator.base(), "--services-events", emulator.events(), "--services-ca", emulator.caFile()};
}

// A parsed scene dump. A dump that was not written or does not parse leaves `doc` a non-object,
// and the queries then answer false or an empty string instead of failing. Before trusting a
// negative answer, check `ok()` or `scene()`.
struct Dump {
    rapidjson::Document doc;
    explicit Dump(const std::string& text) { doc.Parse(text.c_str()); }
    // The order matters, since rapidjson asserts when HasMember is called on something that is not
    // an object.
    bool ok() const { return doc.IsObject() && doc.HasMember("tree"); }
    std::string scene() const { return ok() ? doc["scene"].GetString() : ""; }
    // Whether some node of the tree satisfies `test`.
    bool has(const std::function<bool(const rapidjson::Value&)>& test) const { return ok() && find(doc["tree"], test); }
    bool hasClass(const std::string& name) const {
        // Reads `class` without asking whether it is there, so each node in a dump has to carry
        // one.
        return has([&](const rapidjson::Value& n) { return name == n["class"].GetString(); });
    }
    bool hasFile(const std::string& file) const {
        // Only some nodes have a `file`, so its presence is tested before it is read.
        return has([&](const rapidjson::Value& n) { return n.HasMember("file") && file == n["file"].GetString(); });
    }

private:
    // Depth first, the node before its children, stopping at the first match. A node without
    // `children` is a leaf.
    static bool find(const rapidjson::Value& node, const std::function<bool(const rapidjson::Value&)>& test) {
        if (test(node)) return true;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray())
                if (find(child, test)) return true;
        return false;
    }
};

// A first run up to the title: the splash (its referral answer given the real time it needs),
// then English on the language screen.
const std::string kFirstRun = "wait 6.5\nwait-network 10\nwait 0.1\ntap 576 1600\nwait 0.2\n";

// The search resumes one character after each hit, so overlapping hits count too: "aa" in "aaa"
// gives 2. `part` should not be empty, as an empty string matches at each position.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Both runs share one data directory. The language stored by the first is what lets the second
// skip the language screen.
TEST(EntryFlowTest, AFirstRunGoesFromTheSplashToTheLanguageToTheTitleAndALaterRunStraightToTheTitle) {
    TempDir dir;
    // The splash is dumped after 1 s, and the further 5.5 s bring the total to the 6.5 s the other
    // scripts use. `wait` moves virtual time only, so the referral answer needs `wait-network` as
    // well.
    auto first = play(dir, "first.txt",
                      "wait 1\ndump-scene " + dir.file("splash.json") +
                          "\n"
                          "wait 5.5\nwait-network 10\nwait 0.1\ndump-scene " +
                          dir.file("language.json") +
                          "\n"
                          "tap 576 1600\nwait 0.5\ndump-scene " +
                          dir.file("title.json") + "\ndump-settings " + dir.file("settings.json") + "\n");
    ASSERT_EQ(first.exitCode, 0) << first.standardError;
    Dump splash(dir.read("splash.json"));
    EXPECT_TRUE(splash.hasClass("SplashMenu"));
    EXPECT_TRUE(splash.hasFile("kz-logoport.png"));
    EXPECT_TRUE(splash.hasFile("ovantis-logo.jpg"));
    EXPECT_EQ(Dump(dir.read("language.json")).scene(), "LanguageScene");
    EXPECT_EQ(Dump(dir.read("title.json")).scene(), "TitleScene");
    rapidjson::Document settings;
    settings.Parse(dir.read("settings.json").c_str());
    ASSERT_TRUE(settings.IsObject() && settings.HasMember("first_lang"));
    EXPECT_EQ(settings["first_lang"].GetInt(), 1);

    // No tap here: the title has to come up by itself after the splash.
    auto later =
        play(dir, "later.txt", "wait 6.5\nwait-network 10\nwait 0.1\ndump-scene " + dir.file("later.json") + "\n");
    ASSERT_EQ(later.exitCode, 0) << later.standardError;
    EXPECT_EQ(Dump(dir.read("later.json")).scene(), "TitleScene");
}

TEST(EntryFlowTest, ATouchInTheIntroShowsTheStillPictureAndTheSecondStartsTheGame) {
    TempDir dir;
    // Stores the language first. Without this run the taps below would land on the language screen
    // rather than on the intro.
    ASSERT_EQ(play(dir, "first.txt", kFirstRun).exitCode, 0);
    auto run = play(dir, "touches.txt",
                    "wait 6.5\nwait-network 10\nwait 1\ntap 576 1024\nwait 0.2\ndump-scene " + dir.file("still.json") +
                        "\n"
                        "tap 576 1024\nwait 0.2\ndump-scene " +
                        dir.file("battle.json") + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // The scene name is checked before the EXPECT_FALSE on TouchGroup, which an unreadable dump
    // would also satisfy.
    Dump still(dir.read("still.json"));
    EXPECT_EQ(still.scene(), "TitleScene");
    EXPECT_TRUE(still.hasFile("title_still.jpg"));
    EXPECT_FALSE(
        still.has([](const rapidjson::Value& n) { return std::string(n["class"].GetString()) == "TouchGroup"; }));
    const std::string& log = run.standardError;
    const size_t skipped = log.find("animation still playing");
    const size_t started = log.find("animation done, load.....");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // missing "started" line would pass the order check.
    ASSERT_NE(skipped, std::string::npos) << log;
    ASSERT_NE(started, std::string::npos) << log;
    EXPECT_LT(skipped, started);
    // Exactly one, so the second touch started the game and did not count as another skip.
    EXPECT_EQ(count(log, "animation still playing"), 1u);
    // A new player who has cleared nothing is in the first stage's battle at once.
    EXPECT_EQ(Dump(dir.read("battle.json")).scene(), "GameSceneTTT");
}

// One run tries both answers. On the 1152 by 2048 screen "no" is at x = 1152 * 2 / 3 = 768 and
// "yes" at 1152 / 3 = 384, both at y = 2048 * 0.3, about 614. The title dump between them shows
// that "no" really came back.
TEST(EntryFlowTest, BackOnTheTitleAsksBeforeLeavingAndNoReturnsToTheTitle) {
    TempDir dir;
    ASSERT_EQ(play(dir, "first.txt", kFirstRun).exitCode, 0);
    // "no" sits at two thirds of the width, 30 % up the screen.
    auto run = play(dir, "exit.txt",
                    "wait 6.5\nwait-network 10\nwait 1\nback\nwait 0.5\ndump-scene " + dir.file("ending.json") +
                        "\n"
                        "tap 768 614\nwait 0.3\ndump-scene " +
                        dir.file("title.json") +
                        "\n"
                        "back\nwait 0.5\ntap 384 614\nwait 0.2\ndump-scene " +
                        dir.file("never.json") + "\n");
    // Leaving through "yes" counts as a normal end, even with a script step still to come.
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    Dump ending(dir.read("ending.json"));
    EXPECT_TRUE(ending.hasClass("EndingScene"));
    EXPECT_EQ(Dump(dir.read("title.json")).scene(), "TitleScene");
    // "yes" ended the program before the last step.
    EXPECT_TRUE(dir.read("never.json").empty());
}

TEST(EntryFlowTest, TheTitleOffersTheUpdateOnlyWhenTheServicesKnowANewerVersion) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    struct Case {
        const char* server;
        bool offered;
    };
    // The device reports 2.1 in both cases: the same version on the server gives no offer, 2.2
    // does.
    for (const Case& c : {Case{"2.1", false}, Case{"2.2", true}}) {
        // useForGame comes first because it resets the emulator, which would drop a version
        // configured earlier.
        emulator.useForGame();
        emulator.configure(std::string("{\"version\": \"") + c.server + "\"}");
        TempDir dir;
        // Has to be in the data directory before the launch. The directory is new for each case,
        // so each run is a first run and needs the tap on English.
        dir.write("data/host_settings.json", "{\"device\": {\"versionId\": \"2.1\"}}");
        auto run =
            play(dir, "version.txt",
                 "wait 6.5\nwait-network 10\nwait 0.1\ntap 576 1600\nwait 0.2\nwait-network 10\nwait 0.2\ndump-scene " +
                     dir.file("title.json") + "\n",
                 onlineArgs(emulator));
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        Dump title(dir.read("title.json"));
        EXPECT_EQ(title.scene(), "TitleScene") << c.server;
        EXPECT_EQ(title.hasClass("ConfirmPopupLayer"), c.offered) << c.server << "\n" << run.standardError;
        // Shows that the server's version did arrive. Without this, the case that expects no popup
        // would also pass when the request had failed.
        EXPECT_NE(run.standardError.find(std::string("onGetVersion Server version: ") + c.server), std::string::npos)
            << run.standardError;
    }
}

TEST(EntryFlowTest, LogosDoneBeforeTheReferralAnswerHandOverWithoutAnInterstitial) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    emulator.useForGame();
    // The delay is 1.5 s of real time, while the script's `wait 7` is virtual. The logos are done
    // long before the answer comes, and the first dump catches the splash still waiting.
    // `wait-network 10` then leaves ample room for the answer.
    emulator.setFault("/referral/requestReferralid.php", "slow", "\"seconds\": 1.5");
    TempDir dir;
    auto run = play(dir, "slow.txt",
                    "wait 7\ndump-scene " + dir.file("waiting.json") +
                        "\n"
                        "wait-network 10\nwait 0.1\ndump-scene " +
                        dir.file("after.json") + "\n",
                    onlineArgs(emulator));
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(Dump(dir.read("waiting.json")).hasClass("SplashMenu")) << "the splash waits for the answer";
    EXPECT_EQ(Dump(dir.read("after.json")).scene(), "LanguageScene") << run.standardError;
    EXPECT_EQ(count(run.standardError, "Interstitial ad"), 0u) << run.standardError;
    // Waiting must not make the splash ask again.
    EXPECT_EQ(emulator.requestsTo("/referral/requestReferralid.php").size(), 1u);
}

}  // namespace

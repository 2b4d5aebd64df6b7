// The real program, headless: scripts run on virtual time, dumps describe the screen, and a
// bad script stops before anything runs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/Image.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

// Launches the built program as a child process and judges it from the outside: by its exit code,
// its standard error and the files it leaves behind. The usual path is to write a script into a
// fresh TempDir, run it to the end, then read back the dumps the script asked for. Exit code 0
// stands for a completed run and 2 for a refused flag or script. JSON dumps are parsed here and
// checked with IsObject before a member is read, because RapidJSON asserts when a value has the
// wrong type. The tests share no state, since each has its own TempDir.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    // Parsing copies the strings into the document, so callers may pass a temporary text. Empty or
    // broken JSON leaves a null document, which the callers' IsObject checks turn into a test
    // failure.
    doc.Parse(text.c_str());
    return doc;
}

TEST(HeadlessRunTest, ScriptDumpsTheSceneAndTheSettings) {
    TempDir dir;
    std::string script = dir.write("play.txt",
                                   "wait 0.25\n"
                                   "tap 576 1024\n"
                                   "dump-scene " +
                                       dir.file("scene.json") +
                                       "\n"
                                       "dump-settings " +
                                       dir.file("settings.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--frame", "720x1280", "--data-dir",
                                       dir.file("data"), "--clock", "1700000000"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    rapidjson::Document scene = parse(dir.read("scene.json"));
    ASSERT_TRUE(scene.IsObject());
    EXPECT_EQ(scene["frameSize"]["width"].GetDouble(), 720);
    // The visible height stays at 2048 and the width follows the frame's shape: 720 * 2048 / 1280
    // = 1152. The script's tap at 576, 1024 is therefore the centre of the screen.
    EXPECT_EQ(scene["visibleSize"]["width"].GetDouble(), 1152);
    EXPECT_EQ(scene["visibleSize"]["height"].GetDouble(), 2048);
    EXPECT_EQ(scene["contentScaleFactor"].GetDouble(), 0.5);
    ASSERT_TRUE(scene["tree"].IsObject());
    EXPECT_STREQ(scene["tree"]["class"].GetString(), scene["scene"].GetString());
    EXPECT_TRUE(scene["tree"]["children"].IsArray());
    EXPECT_TRUE(parse(dir.read("settings.json")).IsObject());
}

// The push id names the device to the push service: the start tells only that there is one.
TEST(HeadlessRunTest, ThePushIdStaysOutOfTheLog) {
    TempDir dir;
    const std::string state = dir.write("state.json", R"({"serverpush_dev_id": "PUSHTOKEN9"})");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.2", "--data-dir", dir.file("data"),
                                       "--settings-from", state, "--services", "http://127.0.0.1:1"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // This has to be found as well as the id being absent: a run that logged nothing about the
    // push service would pass the next check without proving anything.
    EXPECT_NE(run.standardError.find("serverpush ***"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("PUSHTOKEN9"), std::string::npos) << run.standardError;
}

// --report-startup: one line once the first frame's pixels exist, its clock readings in the order
// the start-up passes them, and that frame's counts.
TEST(HeadlessRunTest, TheStartupReportComesOnceWithItsTimesInOrder) {
    for (const char* renderer : {"null", "gles2"}) {
        TempDir dir;
        auto run = runProcess(ZV_ZOLVARA, {"--headless", "--renderer", renderer, "--seconds", "0.05", "--data-dir",
                                           dir.file("data"), "--services", "http://127.0.0.1:9", "--report-startup"});
        // Only a failed gles2 run may be skipped, and only while ZV_ALLOW_NO_GL is set; its value
        // doesn't matter, even an empty one counts. The null renderer has to work everywhere.
        if (run.exitCode != 0 && std::string(renderer) == "gles2" && std::getenv("ZV_ALLOW_NO_GL")) continue;
        ASSERT_EQ(run.exitCode, 0) << renderer << "\n" << run.standardError;
        const std::string& log = run.standardError;
        const size_t at = log.find("startup: ");
        ASSERT_NE(at, std::string::npos) << renderer << "\n" << log;
        // The search resumes one character past the first match, so any hit is a second report.
        EXPECT_EQ(log.find("startup: ", at + 1), std::string::npos) << "reported twice";
        double t[5] = {};
        unsigned draws = 0, uploads = 0, quads = 0;
        // sscanf returns the number of values it stored: five times and three counts make 8. A
        // changed word anywhere before the last number ends the match early and gives a smaller
        // result, so rewording the report line means changing this format too.
        ASSERT_EQ(
            std::sscanf(log.c_str() + at,
                        "startup: main %lf renderer %lf ready %lf launched %lf drawn %lf ms; first frame: %u draw "
                        "calls, %u vertex uploads, %u quads",
                        &t[0], &t[1], &t[2], &t[3], &t[4], &draws, &uploads, &quads),
            8)
            << log.substr(at, 200);
        // Neighbouring readings may be equal, as two quick steps can print the same time; only
        // going backwards fails.
        for (int i = 1; i < 5; ++i) EXPECT_LE(t[i - 1], t[i]) << renderer << " reading " << i;
        EXPECT_GT(t[0], 0);
        EXPECT_GE(draws, 1u) << renderer;
        EXPECT_EQ(uploads, 1u) << renderer;
        // Holds as long as no draw call is empty: three draws need at least three quads.
        EXPECT_GE(quads, draws) << renderer;
    }
}

TEST(HeadlessRunTest, BadScriptLineStopsTheRunWithItsNumber) {
    TempDir dir;
    std::string script = dir.write("bad.txt", "wait 1\n# fine\ntap 10\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.standardError.find("line 3"), std::string::npos) << run.standardError;
}

TEST(HeadlessRunTest, UnknownFlagsAndMissingScriptsAreRefused) {
    TempDir dir;
    // 3 is a well-formed count, so it is the flag itself that a headless run refuses.
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--frames", "3"}).exitCode, 2);
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--script", dir.file("none.txt")}).exitCode, 2);
    // A seed must be a whole number from its first to its last character: nothing, letters and
    // trailing letters are all refused. The last one has twenty digits and is beyond even an
    // unsigned 64-bit integer, so it must be refused rather than wrapped or clamped.
    for (const char* seed : {"", "abc", "12x", "99999999999999999999"})
        EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--seed", seed}).exitCode, 2) << seed;
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--seed"}).exitCode, 2);
    // A minus sign is part of a valid seed, unlike the letters above.
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--seconds", "0.1", "--seed", "-12"}).exitCode, 0);
}

TEST(HeadlessRunTest, QuitEndsTheRunBeforeTheRestOfTheScript) {
    TempDir dir;
    std::string script = dir.write("quit.txt", "quit\ndump-scene " + dir.file("never.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // Reading a file that doesn't exist gives an empty text, so this shows that the dump after
    // quit never ran.
    EXPECT_TRUE(dir.read("never.json").empty());
}

TEST(HeadlessRunTest, ChoosingThaiOnTheLanguageScreenIsStoredAndHandedToTheHost) {
    TempDir dir;
    // 720 x 1280 gives a 1152-wide screen; the Thai row is the fourth, at height 700. The
    // language screen follows the splash's 6 s (and its referral answer) on a first run.
    std::string script = dir.write("thai.txt",
                                   "wait 6.5\n"
                                   "wait-network 10\n"
                                   "wait 0.1\n"
                                   "tap 576 700\n"
                                   "wait 0.1\n"
                                   "dump-settings " +
                                       dir.file("settings.json") + "\n");
    // The data directory is new, which makes this a first run; with a stored language the tap
    // could land on another screen. The frame size matters as well, because the tap position is
    // worked out for it.
    auto run = runProcess(ZV_ZOLVARA,
                          {"--headless", "--script", script, "--frame", "720x1280", "--data-dir", dir.file("data")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    rapidjson::Document settings = parse(dir.read("settings.json"));
    ASSERT_TRUE(settings.IsObject());
    // RapidJSON asserts on a missing member, so its presence is settled before the value is read.
    ASSERT_TRUE(settings.HasMember("current_lang"));
    EXPECT_EQ(settings["current_lang"].GetInt(), 4);
    EXPECT_NE(run.standardError.find("push language TH"), std::string::npos) << run.standardError;
}

TEST(HeadlessRunTest, BackgroundAndForegroundRunTheLifecycleAndCoinsFromTheHostArrive) {
    TempDir dir;
    std::string script = dir.write("life.txt",
                                   "wait 0.2\n"
                                   "host giveCoins 50\n"
                                   "background\n"
                                   "foreground\n"
                                   "dump-settings " +
                                       dir.file("settings.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const std::string& log = run.standardError;
    size_t noPush = log.find("No stamina push");  // a new player's stamina is full
    size_t resume1 = log.find("analytics resume 1");
    size_t resume2 = log.find("analytics resume 2");
    // The three lines must be known to exist before their order is compared. A failed find returns
    // npos, the largest size_t, so a missing second resume would otherwise count as coming last
    // and pass.
    ASSERT_NE(noPush, std::string::npos) << log;
    ASSERT_NE(resume1, std::string::npos) << log;
    ASSERT_NE(resume2, std::string::npos) << log;
    EXPECT_LT(noPush, resume1);
    EXPECT_LT(resume1, resume2);
    rapidjson::Document settings = parse(dir.read("settings.json"));
    ASSERT_TRUE(settings.IsObject() && settings.HasMember("cocoa"));
    // An exact total on a new player's data: coins credited twice would show as 100.
    EXPECT_EQ(settings["cocoa"].GetInt(), 50);
}

// Pictures of the running game: the script's screenshot step and --screenshot-at both write a PNG
// of the frame size showing the screen (more than one colour); without GL they are refused.
TEST(HeadlessRunTest, ScreenshotsWritePicturesOfTheScreen) {
    TempDir dir;
    std::string script = dir.write("shots.txt", "wait 0.5\nscreenshot " + dir.file("step.png") + "\nwait 0.1\n");
    // The timed picture at 0.25 s falls inside the script's first wait and the step's own at 0.5
    // s, so one run exercises both ways of asking.
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--frame", "360x640", "--data-dir",
                                       dir.file("data"), "--screenshot-at", "0.25", dir.file("timed.png")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    for (const char* name : {"step.png", "timed.png"}) {
        SCOPED_TRACE(name);
        engine::Image* image = engine::Image::create();
        // Stops here if the file is missing or is no picture, since the size and pixel checks need
        // a loaded image.
        ASSERT_TRUE(image->initWithImageFile(dir.file(name)));
        EXPECT_EQ(image->getWidth(), 360);
        EXPECT_EQ(image->getHeight(), 640);
        const std::vector<uint8_t>& px = image->getData();
        std::set<uint32_t> colours;
        // Looks at every 97th pixel, four bytes each, which is about 2,400 of the 230,400. 97
        // shares no factor with the width of 360, so the samples drift across the columns instead
        // of running down the same few. The walk ends once 16 different colours are found. Each
        // byte is widened before the shift, because a value of 128 or more moved up 24 bits would
        // not fit a signed int.
        for (size_t i = 0; i + 3 < px.size() && colours.size() < 16; i += 4 * 97)
            colours.insert(uint32_t(px[i]) << 24 | uint32_t(px[i + 1]) << 16 | uint32_t(px[i + 2]) << 8 | px[i + 3]);
        EXPECT_GE(colours.size(), 16u) << "a blank picture";
    }

    // There is no --screenshot-at in this run, so the refusal comes from the screenshot step
    // inside the script.
    auto refused = runProcess(
        ZV_ZOLVARA, {"--headless", "--script", script, "--renderer", "null", "--data-dir", dir.file("data2")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.standardError.find("screenshots need the gles2 renderer"), std::string::npos);
}

}  // namespace

// What the argument parsers can't see on their own: a script that is a directory, and the
// game's services address. Each stops the real program with exit code 2 and says why.
TEST(HeadlessRunTest, UnusableFlagValuesStopTheProgramBeforeItStarts) {
    TempDir dir;
    const std::string data = dir.file("data");
    // The arguments of one run and a piece of the message it must print. The loop below names a
    // failing case by its second and third argument, so each needs at least three.
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // The cases sit at the edges of what is accepted: 65536 is one more than the highest port, and
    // port 65535 is refused while no --services-events comes with it. A seed with a leading space
    // or a hex prefix is refused too, although the C number functions can read both.
    const Case cases[] = {
        {{"--headless", "--script", dir.path(), "--data-dir", data}, "is not a readable file"},
        {{"--headless", "--data-dir", "", "--seconds", "0"}, "--data-dir needs a value"},
        {{"--headless", "--seconds", "1e17", "--data-dir", data}, "--seconds"},
        {{"--headless", "--services", "http://127.0.0.1:8780abc", "--data-dir", data}, "--services"},
        {{"--headless", "--services", "http://127.0.0.1:65536", "--data-dir", data}, "--services"},
        {{"--headless", "--services", "http://127.0.0.1:65535", "--data-dir", data}, "--services"},
        {{"--headless", "--services-events", "https://localhost:1", "--data-dir", data}, "go with --services"},
        {{"--headless", "--settings-from", "", "--data-dir", data}, "--settings-from needs a value"},
        {{"--headless", "--seed", "0x10", "--data-dir", data}, "--seed"},
        {{"--headless", "--seed", " 12", "--data-dir", data}, "--seed"},
        {{"--frames", "-1", "--data-dir", data}, "--frames"},
        {{"--frames", "abc", "--data-dir", data}, "--frames"},
    };
    for (const Case& c : cases) {
        auto run = runProcess(ZV_ZOLVARA, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[1] << " " << c.args[2] << "\n" << run.standardError;
        // The exit code is the same for every refusal, so the message is what shows that the
        // intended check stopped the run and not another one.
        EXPECT_NE(run.standardError.find(c.said), std::string::npos) << run.standardError;
    }
    // The highest port is usable once the event server has an address of its own.
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--services", "http://127.0.0.1:65535", "--services-events",
                                       "https://localhost:65534", "--seconds", "0.1", "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
}

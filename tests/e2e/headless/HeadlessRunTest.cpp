// The real program, headless: scripts run on virtual time, dumps describe the screen, and a
// bad script stops before anything runs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "fixtures/ProcessRunner.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

TEST(HeadlessRunTest, ScriptDumpsTheSceneAndTheSettings) {
    TempDir dir;
    std::string script = dir.write("play.txt",
                                   "wait 0.25\n"
                                   "tap 576 1024\n"
                                   "dump-scene " + dir.file("scene.json") + "\n"
                                   "dump-settings " + dir.file("settings.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--frame", "720x1280", "--data-dir",
                                       dir.file("data"), "--clock", "1700000000"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    rapidjson::Document scene = parse(dir.read("scene.json"));
    ASSERT_TRUE(scene.IsObject());
    EXPECT_EQ(scene["frameSize"]["width"].GetDouble(), 720);
    EXPECT_EQ(scene["visibleSize"]["width"].GetDouble(), 1152);
    EXPECT_EQ(scene["visibleSize"]["height"].GetDouble(), 2048);
    EXPECT_EQ(scene["contentScaleFactor"].GetDouble(), 0.5);
    ASSERT_TRUE(scene["tree"].IsObject());
    EXPECT_STREQ(scene["tree"]["class"].GetString(), scene["scene"].GetString());
    EXPECT_TRUE(scene["tree"]["children"].IsArray());
    EXPECT_TRUE(parse(dir.read("settings.json")).IsObject());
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
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--frames", "3"}).exitCode, 2);
    EXPECT_EQ(runProcess(ZV_ZOLVARA, {"--headless", "--script", dir.file("none.txt")}).exitCode, 2);
}

TEST(HeadlessRunTest, QuitEndsTheRunBeforeTheRestOfTheScript) {
    TempDir dir;
    std::string script = dir.write("quit.txt", "quit\ndump-scene " + dir.file("never.json") + "\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(dir.read("never.json").empty());
}

}  // namespace

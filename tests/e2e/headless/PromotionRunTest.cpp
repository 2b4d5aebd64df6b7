// The promotion event scene as a player meets it, played by the real program against the
// services emulator: after the splash the day's banner shows full screen, its close button
// leads on to the language choice, the second entry of the list is downloaded and kept for the
// internal banner, and the installation is registered with the user-profile service.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>

#include "ServicesEmulator.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

// The node with `tag` somewhere under `node`, or none.
const rapidjson::Value* findTag(const rapidjson::Value& node, int tag) {
    if (node.HasMember("tag") && node["tag"].GetInt() == tag) return &node;
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray())
            if (const rapidjson::Value* found = findTag(child, tag)) return found;
    return nullptr;
}

TEST(PromotionRunTest, TheDaysBannerAfterTheSplashThenTheLanguageChoice) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    emulator.useForGame();
    emulator.control("POST", "/__banner?name=summer.png", "not a picture");
    emulator.configure(R"({"events": [{"image": "event_daily_deal.jpg", "param": "shp:deal", "packageId": ""},
                                      {"image": ")" +
                       emulator.base() + R"(/banners/summer.png", "param": "shp:summer"}]})");
    TempDir dir;
    // On a 1152 x 2048 screen the close button (a tenth of the width) sits 92 units in from the corner.
    const std::string steps = "wait 6.5\nwait-network 10\nwait 0.2\ndump-scene " + dir.file("event.json") +
                              "\n"
                              "tap 1059 1955\nwait 0.2\ndump-scene " +
                              dir.file("after.json") + "\nwait-network 10\ndump-settings " + dir.file("settings.json") +
                              "\n";
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", dir.write("play.txt", steps), "--frame", "720x1280",
                                       "--data-dir", dir.file("data"), "--services", emulator.base(),
                                       "--services-events", emulator.events(), "--services-ca", emulator.caFile()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    rapidjson::Document event = parse(dir.read("event.json"));
    ASSERT_TRUE(event.IsObject() && event.HasMember("tree")) << dir.read("event.json");
    const rapidjson::Value* banner = findTag(event["tree"], 1000);
    ASSERT_NE(banner, nullptr) << "the banner shows";
    EXPECT_STREQ((*banner)["file"].GetString(), "event_daily_deal.jpg");
    const rapidjson::Value* closeMenu = findTag(event["tree"], 1001);
    ASSERT_NE(closeMenu, nullptr);
    EXPECT_TRUE((*closeMenu)["visible"].GetBool());

    EXPECT_EQ(std::string(parse(dir.read("after.json"))["scene"].GetString()), "LanguageScene");
    auto request = emulator.requestsTo("/ovantisgames/events2.php");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_TRUE(request[0].tls);
    // The second entry's picture was fetched; not being a picture, it is not kept.
    EXPECT_EQ(emulator.requestsTo("/banners/summer.png").size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("data")))
        EXPECT_EQ(entry.path().filename().string().find("summer.png"), std::string::npos) << entry.path();

    rapidjson::Document settings = parse(dir.read("settings.json"));
    ASSERT_TRUE(settings.IsObject());
    EXPECT_STREQ(settings["event-url-0"].GetString(), "event_daily_deal.jpg");
    EXPECT_STREQ(settings["event-param-1"].GetString(), "shp:summer");
    ASSERT_TRUE(settings.HasMember("USER_REGISTERED")) << run.standardError;
    EXPECT_EQ(settings["USER_REGISTERED"].GetInt(), 2);
    EXPECT_EQ(emulator.requestsTo("/qvgames/apis/initUser.php").size(), 1u);
    EXPECT_EQ(emulator.requestsTo("/qvgames/apis/initProfile.php").size(), 1u);
}

}  // namespace

// The real program against the services emulator: `wait-network` gives the requests of a run
// the real time they need, so the country lookup's answer is back before the analytics report.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "ServicesEmulator.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

using fixtures::runProcess;
using fixtures::TempDir;

namespace {

TEST(OnlineRunTest, LaunchAndTheLifecycleTalkToTheServices) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    emulator.useForGame();  // a fresh emulator state and log
    // The country lookup answers after a second of real time: far more than the run's frames take.
    emulator.setFault("/geoip/json", "slow", "\"seconds\": 1");
    TempDir dir;
    std::string script = dir.write("online.txt",
                                   "wait 0.2\n"
                                   "background\n"
                                   "foreground\n"
                                   "wait-network 10\n"
                                   "dump-settings " +
                                       dir.file("settings.json") + "\n");
    auto run = runProcess(
        ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data"), "--services", emulator.base(),
                     "--services-events", emulator.events(), "--services-ca", emulator.caFile()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(emulator.requestsTo("/geoip/json").size(), 1u) << run.standardError;
    // The country lookup's answer came back and was kept before the run went on.
    rapidjson::Document settings;
    settings.Parse(dir.read("settings.json").c_str());
    ASSERT_TRUE(settings.IsObject());
    ASSERT_TRUE(settings.HasMember("ovantis_analytics_ip_geo")) << dir.read("settings.json");
    std::string country = settings["ovantis_analytics_ip_geo"].GetString();
    EXPECT_FALSE(country.empty());
    auto reports = emulator.requestsTo("/analytics");
    ASSERT_FALSE(reports.empty()) << run.standardError;
    EXPECT_NE(reports.back().body.find("\"level\""), std::string::npos) << reports.back().body;
}

TEST(OnlineRunTest, WaitingForTheNetworkEndsWhenNothingIsInFlight) {
    TempDir dir;
    // No services at all: the requests fail fast, and the wait ends with them, not at its limit.
    std::string script = dir.write("offline.txt", "wait-network 30\nquit\n");
    auto run = runProcess(ZV_ZOLVARA, {"--headless", "--script", script, "--data-dir", dir.file("data"), "--services",
                                       "http://127.0.0.1:9"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
}

}  // namespace

// The desktop host: bundle settings and device ids from its file, links, ad and rewarded-video
// overlays (the reward arrives through the phone's callback entry), the local-notification
// record, and the services probe behind isConnectedInternet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <rapidjson/document.h>

#include "app/HostBridge.h"
#include "app/HostCallbacks.h"
#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/RawHttpServer.h"
#include "game/data/GameDataFixture.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopOverlay.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/LinkPolicy.h"

using platform::host::DesktopHost;
using platform::host::DesktopHostOptions;
using platform::host::DesktopOverlay;

namespace {

// The bundle mixes a string, an empty string, both booleans and a number, so one file covers each
// kind of lookup. GCMRegisterID is deliberately absent from the device part, and the tests rely on
// these exact values, such as "desk-1" for a file that was read and "" for one that was not.
constexpr const char* kSettings = R"({
  "bundle": {"AdMobFsId": "fs-unit", "Empty": "", "SdkInfo": true, "Off": false, "EventVersion": 3},
  "device": {"bundleId": "com.quorvel.morvax", "udid": "desk-1", "language": "th", "country": "TH"},
  "installed": ["com.other.game"]
})";

// Each test gets a running scene, a settings file in its own directory and registered callbacks,
// but no host: the test calls install() itself, so it can first rewrite the file or choose
// options.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // overlay() looks through the running scene's children without a null check, so a scene
        // has to be running before any test body starts.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        settingsPath_ = dir_.file("host_settings.json");
        std::ofstream(settingsPath_) << kSettings;
        HostCallbacks::registerAll();
    }
    void TearDown() override {
        // The bridge is detached from the host before the fixture drops its own reference, so the
        // two steps stay in this order.
        platform::host::setBackend(nullptr);
        host_.reset();
        platform::host::clearHostCallbacks();
        // Observers are registered with the fixture as their target, and their lambdas capture
        // locals of the test body by reference. Those locals are already gone here, so nothing may
        // post these notifications between the end of a test and this line.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::Director::getInstance()->reset();
    }
    // Takes the options by value and fills in what the test left empty. dataDir is overwritten
    // unconditionally, so a test that needs its own data directory has to call
    // DesktopHost::install directly. The host is kept in host_ as well as returned, so a test may
    // ignore the result.
    std::shared_ptr<DesktopHost> install(DesktopHostOptions options = {}) {
        if (options.settingsPath.empty()) options.settingsPath = settingsPath_;
        options.dataDir = dir_.path();
        // A port nobody listens on, unless a test says otherwise.
        if (options.servicesUrl.empty()) options.servicesUrl = "http://127.0.0.1:1/";
        host_ = DesktopHost::install(options);
        return host_;
    }
    // Advances the game by simulated time, with no real waiting. Adding 0.5 before the cast rounds
    // to the nearest whole frame: 0.1 s gives 6.5, cut to 6 frames, and 1.1 s gives 66, even if
    // the product falls slightly below that.
    void runFrames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Finds the first overlay among the direct children of the scene running now, or null. An
    // overlay left in a replaced scene is not seen.
    DesktopOverlay* overlay() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<DesktopOverlay*>(child)) return found;
        return nullptr;
    }
    // Declared before host_, so it is destroyed after it and the directory object outlives the
    // fixture's reference to the host.
    fixtures::TempDir dir_;
    std::string settingsPath_;
    std::shared_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, BundleSettingsAndDeviceIdsComeFromTheFile) {
    install();
    char buffer[64];
    EXPECT_TRUE(Ovantis::getBundleString("AdMobFsId", buffer));
    EXPECT_STREQ(buffer, "fs-unit");
    // The file holds the number 3, and a string lookup hands it over as text.
    EXPECT_TRUE(Ovantis::getBundleString("EventVersion", buffer));
    EXPECT_STREQ(buffer, "3");
    // A key that is present with an empty value counts as not found, the same as a missing key.
    EXPECT_FALSE(Ovantis::getBundleString("Empty", buffer));
    EXPECT_FALSE(Ovantis::getBundleString("Missing", buffer));
    // The buffer held "3" from the earlier lookup, so this shows that failed lookups leave an
    // empty string rather than the old value.
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(Ovantis::getBundleBoolean("SdkInfo"));
    EXPECT_FALSE(Ovantis::getBundleBoolean("Off"));
    EXPECT_FALSE(Ovantis::getBundleBoolean("Missing"));
    EXPECT_EQ(Ovantis::getBundleId(), "com.quorvel.morvax");
    EXPECT_EQ(Ovantis::getUDID(), "desk-1");
    EXPECT_EQ(Ovantis::getDeviceLanguage(), "th");
    EXPECT_EQ(Ovantis::getGCMRegisterID(), "");  // not in the file
    EXPECT_TRUE(Ovantis::detectInstalled("com.other.game"));
    EXPECT_FALSE(Ovantis::detectInstalled("com.not.there"));
}

// `--data-dir data` from the directory the program starts in: the host's settings beside the
// store are read all the same.
TEST_F(DesktopHostTest, ARelativeDataDirectoryStillGivesTheSettings) {
    ASSERT_EQ(::mkdir(dir_.file("data").c_str(), 0700), 0);
    std::ofstream(dir_.file("data/host_settings.json")) << kSettings;
    char started[PATH_MAX];
    ASSERT_NE(::getcwd(started, sizeof started), nullptr);
    // The working directory belongs to the whole process, so it must be put back at the end.
    // Inside the loop only EXPECT is used: a failing ASSERT would return at once and leave later
    // tests in this directory.
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    // As in the program, the resources are elsewhere.
    engine::FileUtils::getInstance()->setResourceRoot(dir_.file("resources"));
    for (bool throughTheStore : {true, false}) {
        SCOPED_TRACE(throughTheStore ? "the data directory set for the files" : "the data directory given to the host");
        DesktopHostOptions options;
        // The fixture's install() is bypassed because it would set an absolute settingsPath and
        // dataDir, and the relative path would never be tried. The services address therefore has
        // to be given here.
        options.servicesUrl = "http://127.0.0.1:1/";
        if (throughTheStore) {
            engine::FileUtils::getInstance()->setWritablePath("data");
        } else {
            options.dataDir = "data";
        }
        host_ = DesktopHost::install(options);
        EXPECT_EQ(Ovantis::getUDID(), "desk-1");
    }
    ASSERT_EQ(::chdir(started), 0);
}

TEST_F(DesktopHostTest, ABrokenSettingsFileLeavesEverythingEmpty) {
    // Replaces the good file written by SetUp. Both this and the log capture must come before
    // install(), since the complaint is logged while the host is being installed.
    std::ofstream(settingsPath_) << "{ not json";
    fixtures::LogCapture log;
    install();
    EXPECT_TRUE(log.contains("not a JSON object"));
    EXPECT_EQ(Ovantis::getUDID(), "");
    EXPECT_FALSE(Ovantis::getBundleBoolean("SdkInfo"));
}

// Records nested a million deep are refused like any broken record, without exhausting the stack.
TEST_F(DesktopHostTest, DeeplyNestedRecordsAreRefused) {
    std::ofstream(settingsPath_) << R"({"bundle": )" << std::string(1000000, '[');
    fixtures::LogCapture log;
    auto host = install();
    EXPECT_TRUE(log.contains("not a JSON object"));
    EXPECT_EQ(Ovantis::getUDID(), "");

    // The notification record is read back when the next notification is scheduled, so the damage
    // is noticed in the following call, which replaces the file with an array holding just the new
    // entry.
    std::ofstream(host->notificationsPath()) << std::string(1000000, '{');
    Ovantis::showLocalNotification("Come back", 60, 4);
    EXPECT_TRUE(log.contains("starting a new record"));
    std::ifstream in(host->notificationsPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str());
    // These are ASSERTs because indexing document[0] is valid only on an array that has an
    // element.
    ASSERT_TRUE(document.IsArray()) << text.substr(0, 80);
    ASSERT_EQ(document.Size(), 1u);
    EXPECT_EQ(document[0]["id"].GetInt(), 4);
}

TEST_F(DesktopHostTest, MethodsWithoutAHandlerBehaveAsMissing) {
    auto host = install();
    // A handler is looked up by class, method name and JNI signature together. With none
    // registered, the game's wrapper falls back to false.
    EXPECT_FALSE(host->hasHandler({"com/ovantis/base/Activity", "migme_isLoggedin", "()Z"}));
    EXPECT_FALSE(Ovantis::migme_isLoggedin());
    // The right name with another signature is another method.
    EXPECT_FALSE(platform::host::callVoid({"com/ovantis/base/Activity", "openURL", "()V"}));
    EXPECT_TRUE(host->openedUrls().empty());
}

// Whoever asks (a banner's action comes from a server), the host opens web pages and the store
// only; the game refuses the rest before the host hears of it.
TEST_F(DesktopHostTest, OnlyWebPagesAndTheStoreAreOpened) {
    auto host = install();  // openUrls off: nothing is launched in a test
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://www.facebook.com/zolvara.example", true},
        {"http://banners.example/a?b=1", true},
        {"HTTPS://WWW.QUORVEL.EXAMPLE/", true},
        {"market://details?id=com.quorvel.other", true},  // the store links' scheme
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"smb://server/share", false},
        {"ssh://root@server", false},
        {"mailto:player@mail.example", false},
        {"https:///etc/passwd", false},
        {"http:example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond", false},
        {"--help", false},
        {"javascript alert", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string url = c.url;
        fixtures::LogCapture hostLog;
        // Calls the host directly, past the game's own check. The result is true even for a
        // refused link, because it only says that a handler was found; the refusal shows in the
        // log.
        ASSERT_TRUE(platform::host::callVoid({"com/ovantis/base/Activity", "openURL", "(Ljava/lang/String;)V"}, {url}));
        EXPECT_EQ(hostLog.contains("desktop host: open " + url), c.opens);
        EXPECT_EQ(hostLog.contains("is not opened (web pages and the store only)"), !c.opens);
        // Taken after the direct call, which may have added to the list itself, so the comparison
        // below counts only what the game's call adds.
        const size_t heard = host->openedUrls().size();
        fixtures::LogCapture gameLog;
        Ovantis::openURL(c.url);
        EXPECT_EQ(host->openedUrls().size(), heard + (c.opens ? 1 : 0)) << "the game hands over only what opens";
        EXPECT_EQ(gameLog.contains("openURL: a "), !c.opens);
    }
    // What follows the scheme looks like a host, but to a script engine // opens a comment and the
    // encoded line feed ends it, so the alert would run. The scheme alone has to rule the link
    // out.
    EXPECT_FALSE(platform::host::isOpenableLink("javascript://example.com/%0Aalert(1)"));
    fixtures::LogCapture log;
    openDeveloperStore();
    EXPECT_TRUE(log.contains("desktop host: open market://search?q=pub:Quorvel&hl=en"));
}

TEST_F(DesktopHostTest, FullScreenAdIsAShortOverlay) {
    DesktopHostOptions options;
    options.adSeconds = 1.0;
    install(options);
    EXPECT_TRUE(Ovantis::isFullScreenAdsLoaded());
    Ovantis::showFullScreenAds();
    // With adSeconds at 1.0, these 6 frames leave the ad on screen. The later runFrames(1.0)
    // brings the total to 66 frames, past the 60 the ad lasts.
    runFrames(0.1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(overlay()->isQuestion());
    EXPECT_EQ(overlay()->getText(), "Full-screen ad");
    EXPECT_EQ(overlay()->getLocalZOrder(), DesktopOverlay::kZOrder);
    // The game below gets no touch while the ad shows.
    int reached = 0;
    // Counts the touches that get through and claims each one by returning true.
    struct Below : engine::TouchHandler {
        int* reached;
        bool onTouchBegan(engine::Touch*) override { return ++*reached, true; }
    } below;
    below.reached = &reached;
    auto& touches = engine::Director::getInstance()->getTouchDispatcher();
    // Registered after the overlay appeared and at priority -128, so the overlay has to win over a
    // later handler at that priority too.
    touches.addTargetedHandler(&below, -128, true);
    touches.touchBegan(1, engine::Vec2(100, 100));
    touches.touchEnded(1, engine::Vec2(100, 100));
    EXPECT_EQ(reached, 0);
    runFrames(1.0);
    // The same point is touched again once the ad is over. Reaching the handler now proves that
    // the overlay blocked the first touch, not a faulty registration.
    touches.touchBegan(2, engine::Vec2(100, 100));
    touches.touchEnded(2, engine::Vec2(100, 100));
    EXPECT_EQ(reached, 1);
    // The handler is a local variable, so it must leave the dispatcher before the test returns.
    touches.removeHandler(&below);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DesktopHostTest, RewardedVideoReportsItsRewardThroughTheCallbackEntry) {
    DesktopHostOptions options;
    options.rewardSeconds = 2.0;
    install(options);
    int rewards = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "reward_unityvideo_callback",
                                                           [&](engine::Ref*) { ++rewards; });
    ASSERT_TRUE(Ovantis::showUnityAvailable());
    Ovantis::showUnityRewardAds();
    runFrames(1.0);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(rewards, 0);  // not before the video has played
    // 60 and 66 frames make 126, just past the 120 that a two-second video takes.
    runFrames(1.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(overlay(), nullptr);
    // Three more seconds show that the reward is given once and not repeated.
    runFrames(3.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopHostTest, RewardArrivesEvenWhenTheSceneChangedDuringTheVideo) {
    DesktopHostOptions options;
    options.rewardSeconds = 1.0;
    install(options);
    int rewards = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "reward_unityvideo_callback",
                                                           [&](engine::Ref*) { ++rewards; });
    Ovantis::showUnityRewardAds();
    runFrames(0.2);
    // The overlay went up in the old scene, and the reward is still due 0.8 s later. The countdown
    // must therefore not depend on that scene staying in place; the new scene shows no overlay
    // either.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(DesktopHostTest, AccountLogInReportsItsStatusThroughTheCallbackEntry) {
    install();
    std::vector<std::string> statuses;
    // The status travels as the notification's object. Anything other than an engine::String is
    // recorded as "(none)", so a wrong payload fails the comparison instead of crashing.
    engine::NotificationCenter::getInstance()->addObserver(this, "quorv_login", [&](engine::Ref* object) {
        auto* text = dynamic_cast<engine::String*>(object);
        statuses.push_back(text ? text->getString() : "(none)");
    });
    EXPECT_FALSE(Ovantis::quorv_isLoggedin());
    Ovantis::quorv_logout();  // not logged in: nothing to report
    Ovantis::quorv_login("", "");
    EXPECT_TRUE(statuses.empty());  // the answer comes later, as on a phone
    runFrames(1.1);
    EXPECT_EQ(statuses, std::vector<std::string>{"Logged in"});
    EXPECT_TRUE(Ovantis::quorv_isLoggedin());
    // Unlike logging in, logging out reports at once: no frames run between this call and the
    // check of the statuses.
    Ovantis::quorv_logout();
    EXPECT_FALSE(Ovantis::quorv_isLoggedin());
    EXPECT_EQ(statuses, (std::vector<std::string>{"Logged in", "Logged out"}));
}

TEST_F(DesktopHostTest, LocalNotificationsAreRecordedReplacedAndCancelled) {
    auto host = install();
    // Parses the file afresh on each call, so the checks see what is on disk and in which order. A
    // file that is missing or is not an array reads as an empty list.
    const auto read = [&] {
        std::ifstream in(host->notificationsPath());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document document;
        document.Parse(text.c_str());
        std::vector<std::pair<int, std::string>> out;
        if (document.IsArray())
            for (const auto& n : document.GetArray()) out.emplace_back(n["id"].GetInt(), n["message"].GetString());
        return out;
    };
    const int64_t now = engine::Clock::now();
    Ovantis::showLocalNotification("ตอนนี้พลังงานเต็มแล้ว", 12003, 0);
    Ovantis::showLocalNotification("Come back", 259200, 1);
    Ovantis::showLocalNotification("Come back soon", 259200, 1);  // same id replaces
    EXPECT_EQ(read(), (std::vector<std::pair<int, std::string>>{{0, "ตอนนี้พลังงานเต็มแล้ว"}, {1, "Come back soon"}}));
    {
        std::ifstream in(host->notificationsPath());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document document;
        document.Parse(text.c_str());
        // The record stores an absolute due time, the engine clock plus the delay, and not the
        // delay of 12003 itself.
        EXPECT_EQ(document[0]["due"].GetInt64(), now + 12003);
    }
    Ovantis::cancelLocalNotification(0);
    Ovantis::cancelLocalNotification(2);  // never scheduled: fine
    EXPECT_EQ(read(), (std::vector<std::pair<int, std::string>>{{1, "Come back soon"}}));
    Ovantis::cancelAllLocalNotificaion();
    EXPECT_TRUE(read().empty());
}

// Lets the HTTP client's worker finish and hands its completions over, up to a few seconds.
void settleProbe(DesktopHost& host, bool expected) {
    for (int i = 0; i < 500 && host.isOnline() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine::HttpClient::getInstance()->dispatchCompletions();
    }
    // One more round for a probe that is still on its way.
    for (int i = 0; i < 50 && engine::HttpClient::getInstance()->pendingCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine::HttpClient::getInstance()->dispatchCompletions();
    }
}

TEST_F(DesktopHostTest, OnlineWhenTheServicesAnswerAnything) {
    // An error status still proves that the services were reached, so a 404 counts as online.
    fixtures::RawHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    DesktopHostOptions options;
    options.servicesUrl = server.url();
    auto host = install(options);
    settleProbe(*host, true);
    EXPECT_TRUE(host->isOnline());
    EXPECT_TRUE(Ovantis::isConnectedInternet());
}

TEST_F(DesktopHostTest, OfflineWhenNobodyAnswers) {
    auto host = install();  // port 1: refused
    // The host may already count as offline before the probe ends, so the second loop of
    // settleProbe does the real waiting, and the check below sees the state after the refusal.
    settleProbe(*host, false);
    EXPECT_FALSE(Ovantis::isConnectedInternet());
}

}  // namespace

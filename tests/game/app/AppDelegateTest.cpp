// The application object on a recording host: the order of the launch steps, the local
// notifications scheduled on the way to the background, the cancels and the music rule on the
// way back, and the host's coin gifts. One timeline holds the log lines and, as "host <method>",
// every host call, so steps of different kinds can be checked in one order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameDatas.h"
#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/Global.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameDataFixture.h"
#include "online/Analytics.h"
#include "online/Services.h"
#include "platform/host/RecordingHost.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "platform/iap/StoreEvents.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace fs = std::filesystem;
using fixtures::LogCapture;
using platform::host::HostValue;
using platform::host::MethodKey;

namespace {

// Forwards to a recording host and writes each call into the log first.
class TimelineHost : public platform::host::HostBackend {
public:
    // The line is logged before the call is forwarded, so a call the recorder turns down still
    // shows in the timeline. Arguments are not logged; tests read those from the recorder.
    bool call(const MethodKey& key, const platform::host::Signature& signature, const std::vector<HostValue>& args,
              HostValue& result) override {
        engine::log("host %s", key.method.c_str());
        return recorder.call(key, signature, args, result);
    }
    const char* name() const override { return "timeline"; }
    platform::host::RecordingHost recorder;
};

// An answer is registered under class, method and signature together, so the signature given here
// has to match the one the game calls with.
MethodKey activity(const char* method, const char* signature) {
    return {"com/ovantis/base/Activity", method, signature};
}

// The texts go into the XML as they are, without escaping, so a text holding & or < would break
// the plist.
std::string textTable(const char* push1, const char* push2, const char* push3) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") +
           "  <key>push_1</key><string>" + push1 + "</string>\n" + "  <key>push_2</key><string>" + push2 +
           "</string>\n" + "  <key>push_3</key><string>" + push3 + "</string>\n</dict>\n</plist>\n";
}

// An ofstream does not create missing folders, hence the first step. The temporary stream closes
// at the end of its statement, so the file is complete on return.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One showLocalNotification call in comparable form. The delay is in seconds; id 0 is the stamina
// notification, 1 the three-day reminder and 2 the week reminder.
struct Notification {
    std::string text;
    int delay;
    int id;
    bool operator==(const Notification&) const = default;
};

// GoogleTest prints a failed comparison through this operator. It is found by the argument's
// namespace, so it has to stay beside Notification.
std::ostream& operator<<(std::ostream& out, const Notification& n) {
    return out << "{\"" << n.text << "\", " << n.delay << ", " << n.id << "}";
}

// SetUp prepares everything a launch reads but does not launch, so a test can still add host
// answers or a stored profile before it calls launch().
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resources: the fixture's data tables, and text tables holding the notification texts.
        // A "1024" copy of the level table with other values shows which one launch reads.
        for (const char* name : {"item.xml", "Enemy.xml", "Enemy2.xml", "Stage.xml", "Stage2.xml", "PlayerLevel.xml"})
            fs::copy_file(fs::path(gametest::fixtureDir()) / name, fs::path(resources_.path()) / name);
        writeFile(fs::path(resources_.path()) / "static_data.plist",
                  textTable("Stamina full", "Three days gone", "A week gone"));
        writeFile(fs::path(resources_.path()) / "static_data_th.plist",
                  textTable("สตามินาเต็ม", "สามวันแล้ว", "หนึ่งสัปดาห์แล้ว"));
        // Its 99 stamina differs from the 10 in the fixture's table, so the value read tells which
        // copy was loaded.
        writeFile(fs::path(resources_.path()) / "1024" / "PlayerLevel.xml",
                  "<root><playerLevel><level>1</level><exp>10</exp><stamina>99</stamina><attackDamage>1</attackDamage>"
                  "<numSpin>1</numSpin><spinRecover>1</spinRecover></playerLevel></root>");

        engine::FileUtils::getInstance()->setResourceRoot(resources_.path());
        // A known country and a closed port: analytics asks no real server for anything.
        store().setStringForKey("ovantis_analytics_ip_geo", "TH");
        engine::BuildSettings::override("AnalyticsServer", "http://127.0.0.1:1");
        engine::BuildSettings::override("GeoIpService", "http://127.0.0.1:1/geoip/json");

        // A landscape frame: at the design height of 2048 it gives a width of 1280 * 2048 / 720 =
        // 3640.9, which the tests expect as 3640.
        director()->setFrameSize(engine::Size(1280, 720));
        director()->setMaxTextureSize(4096);
        // Deliberately unlike the 5 and 10 seconds expected after a launch, so that check can't
        // pass on values left from before.
        engine::HttpClient::getInstance()->setTimeoutForConnect(30);
        engine::HttpClient::getInstance()->setTimeoutForRead(60);

        platform::iap::Store::getInstance()->setMarket(std::make_shared<platform::iap::ScriptedMarket>());

        // The fixture shares ownership of the host, so the recorder stays readable even after a
        // test sets another backend or none.
        host_ = std::make_shared<TimelineHost>();
        platform::host::setBackend(host_);
    }

    void TearDown() override { app_.reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }
    platform::host::RecordingHost& recorder() { return host_->recorder; }

    // Back to the state before a launch, for tests that launch more than once: the old
    // application object gone, the framework stopped, no tables, no resolution folders.
    void forgetLaunch() {
        // The application object goes first, while the singletons it registered with still hold
        // their state; its observer goes with it.
        app_.reset();
        platform::iap::StoreEventDispatcher::getInstance()->removeAllEventHandlers();
        platform::iap::Store::getInstance()->reset();
        GameData::clearData();
        PlayerInfo::purgeSharedPlayerInfo();
        director()->reset();
        // A launch leaves {"1024", "."} or {"512", "."} behind. With "1024" still searched, the
        // next launch would take the level table from that folder and see 99 stamina instead of
        // 10.
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"."});
    }
    // A new application object, launched; the first frame has run.
    void launch() {
        // The new object is built before the assignment destroys an old one, so a test that
        // launches again calls forgetLaunch() first and never has two alive.
        app_ = std::make_unique<AppDelegate>();
        // A failed ASSERT returns from this helper only; the calling test goes on after it.
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        director()->mainLoop(1.0 / 60);
    }
    // A stored profile at level 1 (with experience, so it isn't refilled as a new one is) with
    // `stamina` points, its recovery period started `ago` seconds back.
    void storeProfile(int stamina, int ago, int cocoa = 0) {
        // Writes straight to the store, not through PlayerInfo, so it has to run before launch()
        // for the profile to be picked up from there.
        store().setIntegerForKey("level", 1);
        store().setIntegerForKey("exp", 3);
        store().setIntegerForKey("stamina", stamina);
        store().setIntegerForKey("cocoa", cocoa);
        // With ago = 600 the running recovery period began ten minutes before the current clock
        // reading, which leaves 1200 of its 1800 seconds.
        store().setIntegerForKey("savetime", static_cast<int>(engine::Clock::now()) - ago);
        store().flush();
    }
    // The timeline lines among `wanted`, in order.
    static std::vector<std::string> only(const LogCapture& log, const std::vector<std::string>& wanted) {
        // Lines must match whole, and repeated lines are kept. A name listed twice in `wanted`
        // would add each of its lines twice, so list it once even where two are expected.
        std::vector<std::string> out;
        for (const std::string& line : log.lines())
            for (const std::string& w : wanted)
                if (line == w) out.push_back(line);
        return out;
    }
    // Reads the calls since the recorder was last cleared, in call order. An argument missing or
    // of another type throws, which fails the test rather than hiding a changed signature.
    std::vector<Notification> scheduled() {
        std::vector<Notification> out;
        for (const auto& call : recorder().foundCalls())
            if (call.key.method == "showLocalNotification")
                out.push_back({std::get<std::string>(call.args.at(0)), std::get<int32_t>(call.args.at(1)),
                               std::get<int32_t>(call.args.at(2))});
        return out;
    }
    // Ids in the order of the cancel calls, again counted from the recorder's last clear.
    std::vector<int> cancelled() {
        std::vector<int> out;
        for (const auto& call : recorder().foundCalls())
            if (call.key.method == "cancelLocalNotification") out.push_back(std::get<int32_t>(call.args.at(0)));
        return out;
    }

    // Members are destroyed in reverse order, so the resource folder outlasts both the host and
    // the application object.
    fixtures::TempDir resources_;
    std::shared_ptr<TimelineHost> host_;
    std::unique_ptr<AppDelegate> app_;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder) {
    // Set before the launch, because the bundle id is asked for and logged during it.
    recorder().answer(activity("getBundleId", "()Ljava/lang/String;"), std::string("com.example.zolvara"));
    // The expected log line shows *** in place of this id.
    store().setStringForKey("serverpush_dev_id", "push-registration-7");
    LogCapture log;
    launch();

    // "host initFullScreenAds" stands here once although the timeline holds it twice, since only()
    // would otherwise double both lines.
    const std::vector<std::string> steps = {"store step 1",
                                            "store step 2",
                                            "store event: service started",
                                            "store step 3",
                                            "social: Facebook plugin ready",
                                            "host initFullScreenAds",
                                            "using 1024",
                                            "serverpush ***",
                                            "host getBundleId",
                                            "Bundle id com.example.zolvara",
                                            "store event: market items refreshed"};
    // The ads call comes once before the resource set is chosen and again after the bundle id; the
    // market items arrive last.
    EXPECT_EQ(
        only(log, steps),
        (std::vector<std::string>{"store step 1", "store step 2", "store event: service started", "store step 3",
                                  "social: Facebook plugin ready", "host initFullScreenAds", "using 1024",
                                  "serverpush ***", "host getBundleId", "Bundle id com.example.zolvara",
                                  "host initFullScreenAds", "store event: market items refreshed"}));

    // The purchase framework runs with the game's handler; neither key reaches the log.
    EXPECT_TRUE(platform::iap::Store::getInstance()->isInitialized());
    for (const char* key : {"customSecret", "androidPublicKey"}) {
        const std::string value = engine::BuildSettings::get(key);
        // An empty value would be found in every log line, so this stops with a clear message
        // naming the key instead.
        ASSERT_FALSE(value.empty()) << key;
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find(value), std::string::npos) << line;
    }

    // The data tables came from the resource root, before the "1024" folder was searched.
    ASSERT_FALSE(GameData::playerLevelDataMap1.empty());
    EXPECT_EQ(GameData::playerLevelDataMap1.at(1)->getStamina(), 10);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(), (std::vector<std::string>{"1024", "."}));

    // The scale below follows from the folder and the design height: 1024 / 2048 = 0.5.
    EXPECT_EQ(director()->getDesignResolutionSize(), engine::Size(3640, 2048));
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 0.5f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), 5);
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), 10);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(Screens::isScreen(director()->getRunningScene(), ScreenId::Splash));
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(app_.get(), "givecoin"));

    // The process-wide generator was seeded with the clock's seconds.
    const long drawn = lrand48();
    // The draw above is the first since the launch seeded the generator. Seeding again with the
    // same clock value must repeat it, so any other lrand48() call between the seeding and that
    // draw would break this check.
    srand48(static_cast<long>(engine::Clock::now()));
    EXPECT_EQ(drawn, lrand48());
}

TEST_F(AppDelegateTest, LaunchGoesOnWhenTheHostHasNoMethods) {
    // No answer is registered, so no method counts as found, and the launch must still reach its
    // last step and show a scene.
    recorder().setOnlyAnswered(true);
    LogCapture log;
    launch();
    EXPECT_TRUE(recorder().foundCalls().empty());
    EXPECT_TRUE(log.contains("Bundle id "));
    EXPECT_TRUE(log.contains("store event: market items refreshed"));
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(AppDelegateTest, ServicesAskTheHostForDeviceValuesOnceLaunched) {
    recorder().answer(activity("getUDID", "()Ljava/lang/String;"), std::string("device-42"));
    recorder().answer(activity("getBundleString", "(Ljava/lang/String;)Ljava/lang/String;"), std::string("3"));
    launch();
    EXPECT_EQ(Ovantis::ServiceHost::udid(), "device-42");
    EXPECT_EQ(Ovantis::ServiceHost::bundleString("EventVersion"), "3");
    // A host without a bundle id leaves the build's own.
    EXPECT_EQ(Ovantis::ServiceHost::bundleId(), engine::BuildSettings::get("BundleId"));
    // Answered only after the launch, and the next call already returns it: the id is asked for
    // anew and not kept from the first call.
    recorder().answer(activity("getBundleId", "()Ljava/lang/String;"), std::string("com.example.other"));
    EXPECT_EQ(Ovantis::ServiceHost::bundleId(), "com.example.other");
}

TEST_F(AppDelegateTest, WithoutAnyHostTheServicesKeepTheirStandIn) {
    // Removes the backend altogether, unlike a host that lacks the methods. The device id must
    // then be made without it and be the same on a second call.
    platform::host::setBackend(nullptr);
    launch();
    const std::string id = Ovantis::ServiceHost::udid();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(Ovantis::ServiceHost::udid(), id);
    EXPECT_EQ(Ovantis::ServiceHost::bundleId(), engine::BuildSettings::get("BundleId"));
}

TEST_F(AppDelegateTest, DisplayAndResourceSetFollowTheFrameAndTheTextureLimit) {
    struct Case {
        float width, height;
        int maxTexture;
        float designWidth;
        const char* folder;
        float scale;
    };
    // Widths are frame width * 2048 / frame height without the fraction, such as 1280 * 2048 / 511
    // = 5130. The pairs sit on the limits: a texture size of 2048 still gets "1024" and 2047 gets
    // "512"; a frame height of 512 gets "1024" and 511 gets "512", even with 8192 textures.
    const Case cases[] = {
        {1280, 720, 4096, 3640, "1024", 0.5f}, {720, 1280, 4096, 1152, "1024", 0.5f},
        {1280, 720, 2048, 3640, "1024", 0.5f}, {1280, 720, 2047, 3640, "512", 0.25f},
        {1280, 720, 0, 3640, "512", 0.25f},    {1280, 511, 8192, 5130, "512", 0.25f},
        {910, 512, 2048, 3640, "1024", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " max " + std::to_string(c.maxTexture));
        forgetLaunch();
        // Frame and texture limit are set after forgetLaunch(), which resets the director, and
        // before the launch that reads them.
        director()->setFrameSize(engine::Size(c.width, c.height));
        director()->setMaxTextureSize(c.maxTexture);
        LogCapture log;
        launch();
        EXPECT_EQ(director()->getDesignResolutionSize(), engine::Size(c.designWidth, 2048));
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchResolutionsOrder(),
                  (std::vector<std::string>{c.folder, "."}));
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), c.scale);
        EXPECT_EQ(log.contains("using 1024"), c.scale == 0.5f);
    }
}

TEST_F(AppDelegateTest, BackgroundWithFullStaminaSchedulesOnlyTheLongReminders) {
    launch();
    audio()->playBackgroundMusic("sound/ui_bgm.mp3", true);
    // With no stored stamina beforehand, the key found below can only come from the save on the
    // way to the background.
    ASSERT_FALSE(store().hasKey("stamina"));
    // Drops the host calls of the launch, so only those of the background step are compared.
    recorder().clear();
    LogCapture log;
    app_->enterBackground();

    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(store().hasKey("stamina"));  // the profile was saved
    EXPECT_EQ(store().getIntegerForKey("stamina", 0), 10);
    EXPECT_TRUE(fs::exists(Ovantis::Analytics::filePath()));
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    EXPECT_TRUE(log.contains("No stamina push"));
    EXPECT_EQ(only(log, {"host onPause", "No stamina push", "host showLocalNotification"}),
              (std::vector<std::string>{"host onPause", "No stamina push", "host showLocalNotification",
                                        "host showLocalNotification"}));
    // Three days are 3 * 86400 = 259200 seconds and a week is 7 * 86400 = 604800. Id 0 is absent
    // because stamina is already full.
    EXPECT_EQ(scheduled(), (std::vector<Notification>{{"Three days gone", 259200, 1}, {"A week gone", 604800, 2}}));
}

TEST_F(AppDelegateTest, BackgroundSchedulesTheStaminaNotificationForWhenStaminaIsFull) {
    struct Case {
        int stamina, ago;
        std::optional<int> delay;  // none: no stamina notification
    };
    // The delay is missing points * 1800, less the seconds already passed, plus 3. For 3 of 10
    // points, 600 s in: 12600 - 600 + 3 = 12003. For 9 points, 1799 s in: 1800 - 1799 + 3 = 4.
    const Case cases[] = {
        {3, 600, 7 * 1800 - 600 + 3},  // the worked example: 12003 s
        {9, 1799, 4},                  // one point short, almost recovered
        {0, 0, 10 * 1800 + 3},
        {10, 600, std::nullopt},  // full
        {12, 0, std::nullopt},    // above the level's maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stamina " + std::to_string(c.stamina) + ", " + std::to_string(c.ago) + " s ago");
        forgetLaunch();
        // The profile goes in between forgetting the old launch, which drops the shared player
        // object, and the new launch.
        storeProfile(c.stamina, c.ago);
        launch();
        recorder().clear();
        LogCapture log;
        app_->enterBackground();

        std::vector<Notification> expected;
        if (c.delay) expected.push_back({"Stamina full", *c.delay, 0});
        expected.push_back({"Three days gone", 259200, 1});
        expected.push_back({"A week gone", 604800, 2});
        EXPECT_EQ(scheduled(), expected);
        EXPECT_EQ(log.contains("No stamina push"), !c.delay.has_value());
        // The default of -1 keeps a missing key apart from the stored 0 of the third case.
        EXPECT_EQ(store().getIntegerForKey("stamina", -1), c.stamina);
        // Saving must not move the start of the recovery period, or the time already waited would
        // be lost.
        EXPECT_EQ(store().getIntegerForKey("savetime", 0), engine::Clock::now() - c.ago);
    }
}

TEST_F(AppDelegateTest, NotificationTextsAreInTheLanguageChosenLast) {
    storeProfile(3, 600);
    launch();
    // Changed after the launch, so texts fetched at launch would come out in the wrong language
    // here.
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::THAI);
    recorder().clear();
    app_->enterBackground();
    EXPECT_EQ(scheduled(), (std::vector<Notification>{
                               {"สตามินาเต็ม", 12003, 0}, {"สามวันแล้ว", 259200, 1}, {"หนึ่งสัปดาห์แล้ว", 604800, 2}}));
}

TEST_F(AppDelegateTest, ForegroundResumesAnalyticsThenCancelsEveryNotification) {
    launch();
    app_->enterBackground();
    recorder().clear();
    LogCapture log;
    app_->enterForeground();

    EXPECT_TRUE(director()->isAnimating());
    // The fresh profile has full stamina, so only ids 1 and 2 were scheduled; id 0 is cancelled
    // all the same.
    EXPECT_EQ(cancelled(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(only(log, {"analytics resume 1", "analytics resume and submit", "analytics resume 2",
                         "host cancelLocalNotification", "host onResume"}),
              (std::vector<std::string>{"analytics resume 1", "analytics resume and submit", "analytics resume 2",
                                        "host cancelLocalNotification", "host cancelLocalNotification",
                                        "host cancelLocalNotification", "host onResume"}));
    // The loop alone would pass with no onResume call at all; the timeline check above guarantees
    // there is one.
    for (const auto& call : recorder().foundCalls())
        if (call.key.method == "onResume") {
            EXPECT_EQ(call.key.classPath, "com/quorvel/morvax/MetapsXBridge");
        }
}

TEST_F(AppDelegateTest, ForegroundResumesTheMusicOnlyWhenSoundIsOn) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        launch();
        // Written after the launch, so the rule has to follow the stored setting and not a value
        // taken at start.
        store().setBoolForKey("isSoundOn", soundOn);
        audio()->playBackgroundMusic("sound/ui_bgm.mp3", true);
        app_->enterBackground();
        ASSERT_TRUE(audio()->isBackgroundMusicPaused());
        // Clears the requests made so far, so the count covers only what coming to the foreground
        // asks for.
        audio()->clearRequests();
        app_->enterForeground();
        const auto& requests = audio()->requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "resume-music"), soundOn ? 1 : 0);
        EXPECT_EQ(audio()->isBackgroundMusicPaused(), !soundOn);
        audio()->stopBackgroundMusic();
        // The loop launches again, so the music is stopped and the launch forgotten at the end of
        // each round.
        forgetLaunch();
    }
}

TEST_F(AppDelegateTest, GiveCoinAddsAnIntegerPayloadAndAnnouncesTheBalance) {
    struct Case {
        const char* what;
        engine::Ref* payload;
        int cocoaAfter;
        std::optional<int> announced;
    };
    storeProfile(10, 0, 20);
    launch();
    std::vector<int> announced;
    int announcements = 0;
    auto* center = engine::NotificationCenter::getInstance();
    // Every announcement is counted, but only an Integer object is recorded, so one with a wrong
    // object shows up as a count without a value.
    center->addObserver(this, "onCurrencyBalanceChanged", [&](engine::Ref* object) {
        ++announcements;
        if (auto* balance = dynamic_cast<engine::Integer*>(object)) announced.push_back(balance->getValue());
    });
    // The cases run on one balance, so their order matters: 20 + 50 = 70, two payloads that are no
    // integers change nothing, -100 would go below zero and leaves 70 yet still announces it, and
    // -30 gives 40.
    const Case cases[] = {
        {"integer 50", engine::Integer::create(50), 70, 70},
        {"no payload", nullptr, 70, std::nullopt},
        {"a text", engine::String::create("50"), 70, std::nullopt},
        {"more than the balance taken away", engine::Integer::create(-100), 70, 70},
        {"integer -30", engine::Integer::create(-30), 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        announced.clear();
        announcements = 0;
        center->postNotification("givecoin", c.payload);
        EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), c.cocoaAfter);
        // The store is checked as well, since the new balance has to be written at once and not
        // only at the next save.
        EXPECT_EQ(store().getIntegerForKey("cocoa", -1), c.cocoaAfter);
        EXPECT_EQ(announcements, c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(announced, std::vector<int>{*c.announced});
        }
    }

    // Once the application object is gone its observer is too.
    app_.reset();
    announcements = 0;
    center->postNotification("givecoin", engine::Integer::create(5));
    EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), 40);
    EXPECT_EQ(announcements, 0);
    // The callback holds references to this test's local variables, so it must be removed before
    // they go out of scope.
    center->removeAllObservers(this);
}

TEST(AppDelegateStaminaDelay, StaysWithinAnInt) {
    const int64_t now = 1'700'000'000;
    EXPECT_EQ(AppDelegate::staminaPushDelay(now - 600, 3, 10, now), 12003);
    // A start 4,000,000,000 s ahead gives 4,000,018,003 s, beyond an int, so the result stops at
    // the largest value. The same distance back gives -3,999,981,997 and stops at the smallest.
    EXPECT_EQ(AppDelegate::staminaPushDelay(now + 4'000'000'000LL, 0, 10, now), INT32_MAX);
    EXPECT_EQ(AppDelegate::staminaPushDelay(now - 4'000'000'000LL, 0, 10, now), INT32_MIN);
}

}  // namespace

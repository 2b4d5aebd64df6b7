// The promotion event layer and the internal banner against the emulator's event server: what a
// list does (a settings verb, a "buy:" the store refuses, a banner downloaded and cached, entry 1
// kept for the internal banner), the layer without network, touches and install tracking, and
// the registration with the user-profile service until it succeeds.
#include "OnlineTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "engine/base/Values.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/ui/Menu.h"
#include "fixtures/LogCapture.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/StoreFixture.h"
#include "online/EventSettings.h"
#include "online/InternalBannerScene.h"
#include "online/EventService.h"
#include "online/OvantisEvent.h"
#include "online/OvantisEventImage.h"
#include "platform/host/RecordingHost.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"

using onlinetest::Heard;
using Ovantis::BannerLayer;
using Ovantis::OvantisEvent;
using storetest::TestStoreAssets;

namespace {

// Runs the promotion layer and the internal banner against a local event server, a recording host
// and a scripted market. A test typically sets the server's list with events(), brings the layer
// up with showEvents(), which pumps frames until it shows a banner or closes, and then checks
// posted notifications, recorded host calls, stored settings or the server's request log. A Heard
// recorder has to exist before the step whose post it counts. The director, the settings store and
// the shop are process-wide, so tests that show several scenes reset the director in between.
const platform::host::MethodKey kDetectInstalled{Ovantis::kActivityClass, "detectInstalled", "(Ljava/lang/String;)Z"};

// The length is passed explicitly because PNG data contains zero bytes, at which a plain C-string
// constructor would stop.
std::string pictureBytes() {
    return std::string(reinterpret_cast<const char*>(Ovantis::OvantisEventImage::loading_png),
                       Ovantis::OvantisEventImage::loading_png_len);
}

// Adds screen, host and shop to the service set-up. Its helpers look the layer up afresh through
// the director on each call, so they follow whichever scene is running.
class OvantisEventTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Has to follow the base SetUp, which assigns the whole map and would wipe this entry. The
        // value comes back as v=7 in the event request.
        bundle_["EventVersion"] = "7";
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(screentest::generatedResources());
        files->setSearchResolutionsOrder({"1024", "."});
        host_ = platform::host::RecordingHost::install();
        auto* director = engine::Director::getInstance();
        // With the design height fixed at 2048, a 720 x 1280 frame gives a visible width of 2048 *
        // 720 / 1280 = 1152. The tap points in the tests are in this 1152 x 2048 space.
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionFixedHeight(2048);
        director->setContentScaleFactor(0.5f);
        market_ = std::make_shared<platform::iap::ScriptedMarket>();
        store_ = platform::iap::Store::getInstance();
        // The market is in place before initialize, so the shop meets the scripted one from the
        // start.
        store_->setMarket(market_);
        // A failure here is fatal to SetUp, and GoogleTest then skips the test body, so no test
        // runs on a half-built shop.
        ASSERT_TRUE(store_->initialize(TestStoreAssets::create(), TestStoreAssets::storeParams()));
    }
    // A file of the writable directory (where banners are cached), "" when there is none.
    static std::string writable(const std::string& name) {
        // A missing file and an empty one both read as "", so callers treat a non-empty result as
        // proof of a cached picture.
        std::string bytes;
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
        if (!engine::FileUtils::getInstance()->getContents(path, bytes)) return "";
        return bytes;
    }
    static void writeWritable(const std::string& name, const std::string& bytes) {
        auto* files = engine::FileUtils::getInstance();
        // A failed assertion leaves just this helper; the test is marked failed but its body goes
        // on.
        ASSERT_TRUE(files->writeStringToFile(bytes, files->getWritablePath() + name));
    }
    // Takes the raw JSON array: events("[]") configures {"events": []}. Call it before the layer
    // is shown, since the layer fetches its list from there.
    void events(const std::string& list) { emulator().configure(R"({"events": )" + list + "}"); }

    // Shows a new event layer and runs frames until it closes or shows its banner.
    OvantisEvent* showEvents() {
        engine::Director::getInstance()->runWithScene(Ovantis::OvantisEvent::scene());
        // The pump's result is dropped, so running out of time is not reported here. Callers find
        // out by asserting on banner() or on a recorded close.
        onlinetest::pumpUntil([&] { return layer() && (layer()->isClosing() || banner()); });
        // A non-null result says that a layer exists, not that it has a banner; a layer that is
        // closing is returned as well.
        return dynamic_cast<OvantisEvent*>(layer());
    }
    // Expects the layer to be the scene's first child and returns null with no scene, an empty
    // scene or a child of another type. Going through the base type lets the same helpers serve
    // the event layer and the internal banner.
    static BannerLayer* layer() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<BannerLayer*>(scene->getChildren().front());
    }
    // Null until the layer has added its banner, which is what showEvents waits on.
    static engine::Node* banner() { return layer() ? layer()->getChildByTag(BannerLayer::kBannerTag) : nullptr; }
    // Begins and ends the touch at one point, so it counts as a tap and not a drag. The single
    // frame afterwards lets work put off to the next frame run before the caller checks.
    static void tap(engine::Vec2 at) {
        auto& touches = engine::Director::getInstance()->getTouchDispatcher();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        engine::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Flattens the recorded logEvent calls in call order: name "a" with value "b" becomes "a b", a
    // name alone stays as it is. The value must be a string, because std::get throws on another
    // type.
    std::vector<std::string> hostEvents() const {
        std::vector<std::string> out;
        for (const auto& call : host_->foundCalls()) {
            if (call.key.method != "logEvent") continue;
            std::string line = std::get<std::string>(call.args.at(0));
            if (call.args.size() > 1) line += " " + std::get<std::string>(call.args.at(1));
            out.push_back(line);
        }
        return out;
    }
    // The addresses the game asked the host to open, in order, since the recording was last
    // cleared.
    std::vector<std::string> openedUrls() const {
        std::vector<std::string> out;
        for (const auto& call : host_->foundCalls())
            if (call.key.method == "openURL") out.push_back(std::get<std::string>(call.args.at(0)));
        return out;
    }

    std::shared_ptr<platform::host::RecordingHost> host_;
    // Shared with the shop, so tests can read the purchases it received.
    std::shared_ptr<platform::iap::ScriptedMarket> market_;
    // Borrowed from the singleton and not freed here.
    platform::iap::Store* store_ = nullptr;
};

TEST_F(OvantisEventTest, ASetVerbNamingRedeemPostsOneSettingsRecordAndCloses) {
    // The empty image leaves no picture to show, and "timeleft" arrives as the record's number 3.
    events(R"([{"image": "", "param": "set:redeem", "timeleft": "3", "packageId": ""}])");
    // Both recorders come first, because the layer may post while showEvents is still pumping.
    Heard set("OvantisEvent_set");
    Heard closed("OvantisEvent_close");
    showEvents();
    ASSERT_TRUE(closed.wait());
    EXPECT_EQ(closed.count, 1);
    ASSERT_EQ(set.count, 1);
    auto* settings = dynamic_cast<Ovantis::Settings*>(set.last);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getName(), "redeem");
    EXPECT_EQ(settings->getValue(), "1");
    EXPECT_EQ(settings->getNumber(), 3);
    EXPECT_EQ(banner(), nullptr);
    // Fails unless exactly one request was made. The id in the query is the bundle id of the base
    // fixture's host.
    auto request = only("/ovantisgames/events2.php");
    EXPECT_TRUE(request.tls) << "the event list comes over the verified https server";
    EXPECT_EQ(request.query, "id=com.quorvel.morvax&platform=android&v=7");
}

TEST_F(OvantisEventTest, SettingsVerbsNeedANameAndWithEqualsAValue) {
    struct Case {
        const char* param;
        const char* name;
        const char* value;
    };
    // Without "=" the value defaults to "1"; with it, the text is split into name and value, and
    // either side being empty gives no record. A prefix other than "set:" gives none either.
    const Case cases[] = {
        {"set:redeem", "redeem", "1"},   {"set:mode=hard", "mode", "hard"}, {"set:=x", nullptr, nullptr},
        {"set:mode=", nullptr, nullptr}, {"set:", nullptr, nullptr},        {"shp:redeem", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Called directly, so this needs neither scene nor server. The second argument is text and
        // comes back as the number 12.
        Ovantis::Settings* settings = Ovantis::Settings::fromVerb(c.param, "12");
        if (!c.name) {
            EXPECT_EQ(settings, nullptr) << c.param;
            continue;
        }
        ASSERT_NE(settings, nullptr) << c.param;
        EXPECT_EQ(settings->getName(), c.name);
        EXPECT_EQ(settings->getValue(), c.value);
        EXPECT_EQ(settings->getNumber(), 12);
    }
}

TEST_F(OvantisEventTest, BuyActionsAreCheckedAgainstTheStore) {
    store_->giveItem(TestStoreAssets::kCurrency, 50);  // the player has cocoa: a pack is still offered
    struct Case {
        const char* name;
        const char* param;
        bool owned;
        bool shown;
    };
    // Two things close the layer: a non-consumable already owned, and an item the shop does not
    // know. The same remove_ads entry appears with both ownership states to show that ownership
    // decides.
    const Case cases[] = {
        {"an owned non-consumable", "buy:remove_ads", true, false},
        {"a non-consumable not owned", "buy:remove_ads", false, true},
        {"a consumable pack", "buy:ITEM_ID_cocoa1", false, true},
        {"an item the store does not sell", "buy:gold_sword", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership is written straight into the stored balance, so it can also be taken back: the
        // first case leaves 1 and the second needs 0.
        engine::UserDefault::getInstance()->setIntegerForKey("iap_balance_remove_ads", c.owned ? 1 : 0);
        // The raw string breaks off inside the "param" value so that the case's action can be
        // spliced in.
        events(std::string(R"([{"image": "event_daily_deal.jpg", "param": ")") + c.param + R"("}])");
        // A new recorder per case starts its count at 0.
        Heard closed("OvantisEvent_close");
        fixtures::LogCapture log;
        showEvents();
        EXPECT_EQ(banner() != nullptr, c.shown);
        // Banner and close exclude each other: a refused action closes the layer without a
        // picture.
        EXPECT_EQ(closed.count, c.shown ? 0 : 1);
        if (c.owned) {
            EXPECT_TRUE(log.contains("remove_ads is a nonconsumable item"));
            EXPECT_TRUE(log.contains("Alread got the item : remove_ads"));
        }
        if (c.shown) {
            EXPECT_EQ(layer()->getClickAction(), c.param);
        }
        // Drops this case's scene, so layer() cannot find its banner during the next round.
        engine::Director::getInstance()->reset();
    }
}

TEST_F(OvantisEventTest, TouchingABuyBannerBuysThroughTheStore) {
    events(R"([{"image": "event_daily_deal.jpg", "param": "buy:remove_ads"}])");
    ASSERT_NE(showEvents(), nullptr);
    ASSERT_NE(banner(), nullptr);
    Heard click("OvantisEvent_click");
    // (500, 900) lies on the banner, which is centred and fills the 2048 height, and well away
    // from the close button in the top right corner.
    tap(engine::Vec2(500, 900));
    EXPECT_EQ(click.count, 1);
    // The banner names the shop's item id, remove_ads, while the market is asked for its own
    // product id. The shop translates between them.
    EXPECT_EQ(market_->purchases(), std::vector<std::string>{"test.removeads"});
    // The balance is already 1 after the tap's single frame, so no further pumping is needed with
    // the scripted market.
    EXPECT_EQ(store_->getItemBalance(TestStoreAssets::kNonConsumable), 1);
    EXPECT_FALSE(layer()->isClosing()) << "a touch does not close the layer";
    EXPECT_EQ(hostEvents().front(), "ClickedBanner");
}

TEST_F(OvantisEventTest, TheBannerFillsTheScreenAndItsCloseButtonCloses) {
    events(R"([{"image": "event_daily_deal.jpg", "param": "shp:cocoa"}])");
    ASSERT_NE(showEvents(), nullptr);
    ASSERT_NE(banner(), nullptr);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Content size times scale is the drawn height; the unscaled size alone would depend on the
    // picture.
    EXPECT_FLOAT_EQ(banner()->getContentSize().height * banner()->getScaleY(), visible.height);
    EXPECT_FLOAT_EQ(banner()->getPositionX(), visible.width / 2);
    engine::Menu* menu = layer()->getCloseMenu();
    ASSERT_TRUE(menu->isVisible());
    engine::Node* close = menu->getChildByTag(BannerLayer::kCloseItemTag);
    ASSERT_NE(close, nullptr);
    // A tenth of the screen's width, near the top right corner.
    EXPECT_NEAR(close->getContentSize().width * close->getScaleX(), visible.width * 0.1f, 0.01);
    // With a width of 1152 the button is 115.2 wide and its centre sits at 1152 - 0.8 * 115.2 =
    // 1059.84.
    EXPECT_NEAR(close->getPositionX(), visible.width - 0.8f * visible.width * 0.1f, 0.01);

    Heard shop("OvantisEvent_shopclick");
    tap(engine::Vec2(visible.width / 2, 600));
    ASSERT_EQ(shop.count, 1);
    // The posted object is the part of "shp:cocoa" after the prefix.
    EXPECT_EQ(dynamic_cast<engine::String*>(shop.last)->getString(), "cocoa");

    Heard closed("OvantisEvent_close");
    // The button's position is relative to its menu; using it as a screen point relies on the menu
    // sitting unscaled at the origin.
    tap(close->getPosition());
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(shop.count, 1) << "the close button's touch is not the banner's";
    // The back key is a second way to close. It arrives after the button has closed the layer and
    // must not post again.
    engine::Director::getInstance()->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(closed.count, 1) << "a layer closes once";
    tap(engine::Vec2(visible.width / 2, 600));
    EXPECT_EQ(shop.count, 1) << "a closing layer acts on no touch";
}

TEST_F(OvantisEventTest, ABannerUrlEndingInASlashIsCachedAsAJpg) {
    // The name is empty because nothing follows the last slash of the address requested below.
    emulator().control("POST", "/__banner?name=", pictureBytes());
    events(R"([{"image": ")" + emulator().base() + R"(/banners/", "param": ""}])");
    ASSERT_NE(showEvents(), nullptr);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(writable(Ovantis::EventService::cacheFileName(emulator().base() + "/banners/")), pictureBytes());
    // Keeping the address under entry 0 is what lets a later start without a list find the cached
    // picture again.
    EXPECT_EQ(store().getStringForKey("event-url-0"), emulator().base() + "/banners/");
}

TEST_F(OvantisEventTest, WithoutAListTheStoredBannerIsShownAgain) {
    const std::string url = emulator().base() + "/banners/spring.png";
    // Seeds the cached file and the two settings below, the state an earlier start with a list
    // would have left behind.
    writeWritable(Ovantis::EventService::cacheFileName(url), pictureBytes());
    store().setStringForKey("event-url-0", url);
    store().setStringForKey("event-param-0", "shp:spring");
    // No network, and an event server whose certificate the client does not trust: the list
    // never comes, and nothing it might have said is believed.
    for (const char* failure : {"refused", "untrusted certificate"}) {
        SCOPED_TRACE(failure);
        if (std::string(failure) == "refused") {
            emulator().setFault("/ovantisgames/events2.php", "refuse");
        } else {
            // Lifts the refusal, so that the certificate is what fails in this round, and empties
            // the log, so that the check after the loop covers this round alone.
            emulator().clearFaults();
            emulator().clearLog();
            engine::HttpClient::getInstance()->setCABundle("");  // the system's authorities only
        }
        fixtures::LogCapture log;
        ASSERT_NE(showEvents(), nullptr);
        ASSERT_NE(banner(), nullptr);
        EXPECT_TRUE(log.contains("Trying to use the old param"));
        EXPECT_TRUE(log.contains("External banner in cache"));
        EXPECT_EQ(layer()->getClickAction(), "shp:spring");
        EXPECT_TRUE(emulator().requestsTo("/banners/spring.png").empty()) << "the cached picture is used";
        engine::Director::getInstance()->reset();
    }
    // The client gives up during the TLS handshake, before any HTTP request is sent, so the log
    // stays empty.
    EXPECT_TRUE(emulator().requestsTo("/ovantisgames/events2.php").empty()) << "the untrusted server heard nothing";

    // Nothing stored: the layer closes at once.
    store().setStringForKey("event-url-0", "");
    // The certificate is still rejected at this point, so again no list arrives; with the stored
    // address blank there is nothing to fall back on.
    Heard closed("OvantisEvent_close");
    showEvents();
    EXPECT_EQ(closed.count, 1);
}

TEST_F(OvantisEventTest, AStalledEventServerDoesNotHoldTheWayIn) {
    // The launch's read limit is far longer; the layer's own 5 s time-out ends the wait.
    engine::HttpClient::getInstance()->setTimeoutForConnect(60);
    // Both client limits are 60 s, so neither can be what ends the wait.
    engine::HttpClient::getInstance()->setTimeoutForRead(60);
    // The last argument is a piece of JSON added to the fault's settings, hence the escaped
    // quotes.
    emulator().setFault("/ovantisgames/events2.php", "stall", "\"seconds\": 30");
    Heard closed("OvantisEvent_close");
    engine::Director::getInstance()->runWithScene(Ovantis::OvantisEvent::scene());
    // 12 s leaves room for the layer's 5 s and stays below the 30 s stall and the 60 s client
    // limits, so a pass means the layer itself gave up.
    EXPECT_TRUE(closed.wait(12));
}

TEST_F(OvantisEventTest, EntryOneIsKeptForTheInternalBanner) {
    emulator().control("POST", "/__banner?name=summer.png", pictureBytes());
    const std::string url = emulator().base() + "/banners/summer.png";
    // Three entries with distinct packages and actions, so each check below can tell which entry a
    // value came from.
    events(R"([{"image": "event_daily_deal.jpg", "param": "shp:cocoa", "packageId": "com.example.zero"},
               {"image": ")" +
           url + R"(", "param": "shp:summer", "packageId": "com.example.one"},
               {"image": "ignored.png", "param": "shp:two"}])");
    ASSERT_NE(showEvents(), nullptr);
    // The layer already shows entry 0 from the resources while entry 1 is still downloading, so
    // frames go on until its file has content.
    ASSERT_TRUE(
        onlinetest::pumpUntil([&] { return !writable(Ovantis::EventService::cacheFileName(url)).empty(); }));
    EXPECT_EQ(store().getStringForKey("event-url-1"), url);
    EXPECT_EQ(store().getStringForKey("event-param-1"), "shp:summer");
    EXPECT_EQ(static_cast<OvantisEvent*>(layer())->getPackageId(), "com.example.zero")
        << "entry 1's package is the internal banner's";

    engine::Director::getInstance()->reset();
    // No list is involved now: the internal banner lives off the event-url-1 and event-param-1
    // settings the layer just stored.
    engine::Director::getInstance()->runWithScene(Ovantis::InternalBannerScene::scene());
    engine::Director::getInstance()->mainLoop(1.0 / 60);
    ASSERT_NE(banner(), nullptr);
    // The internal banner posts its own names, so listeners can tell its taps and closes from the
    // event layer's.
    Heard shop("InternalBannerShop_click");
    tap(engine::Vec2(500, 900));
    ASSERT_EQ(shop.count, 1);
    EXPECT_EQ(dynamic_cast<engine::String*>(shop.last)->getString(), "summer");
    Heard closed("InternalBannerScene_close");
    engine::Director::getInstance()->getKeypadDispatcher().dispatchBack();
    EXPECT_EQ(closed.count, 1);

    // A later list without entry 1 ends it: the internal banner then has nothing to show.
    engine::Director::getInstance()->reset();
    events(R"([{"image": "event_daily_deal.jpg", "param": ""}])");
    showEvents();
    // A list that lacks entry 1 blanks the stored address instead of leaving the old one standing.
    EXPECT_EQ(store().getStringForKey("event-url-1"), "");
    engine::Director::getInstance()->reset();
    // Created before the scene starts, since the close is expected during runWithScene, with no
    // frame run after it.
    Heard nothing("InternalBannerScene_close");
    engine::Director::getInstance()->runWithScene(Ovantis::InternalBannerScene::scene());
    EXPECT_EQ(nothing.count, 1);
}

TEST_F(OvantisEventTest, TheInternalBannerRefusesWhatThePlayerOwns) {
    store().setStringForKey("event-url-1", "event_daily_deal.jpg");
    // Five cocoa are enough to have the pack refused here, whereas the event layer still offered
    // it to a player holding 50.
    store_->giveItem(TestStoreAssets::kCurrency, 5);
    // A pack of a currency the player holds counts as owned before a battle.
    for (const char* param : {"buy:ITEM_ID_cocoa1", "buy:gold_sword"}) {
        store().setStringForKey("event-param-1", param);
        Heard closed("InternalBannerScene_close");
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->runWithScene(Ovantis::InternalBannerScene::scene());
        EXPECT_EQ(closed.count, 1) << param;
    }
    // A picture name that would leave the resource folders is refused.
    store().setStringForKey("event-param-1", "");
    store().setStringForKey("event-url-1", "../../etc/passwd");
    // The name is turned down as the scene starts, so once more the close is counted without
    // running a frame.
    Heard refused("InternalBannerScene_close");
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->runWithScene(Ovantis::InternalBannerScene::scene());
    EXPECT_EQ(refused.count, 1);
}

TEST_F(OvantisEventTest, AWebBannerTracksWhetherItsPackageGetsInstalled) {
    events(
        R"([{"image": "event_daily_deal.jpg", "param": "url:https://example.com/get", "packageId": "com.ex.game"}])");
    ASSERT_NE(showEvents(), nullptr);
    // Set before the tap, because the tap makes the layer ask the host whether the package is
    // present.
    host_->answer(kDetectInstalled, false);
    tap(engine::Vec2(500, 900));
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.com/get"});
    EXPECT_EQ(store().getStringForKey("quorvbanner_packageId"), "com.ex.game");
    // The default is true, so this passes only if false was really stored; a missing key would
    // fail it.
    EXPECT_FALSE(store().getBoolForKey("quorvbanner_installed_com.ex.game", true));
    EXPECT_EQ(hostEvents().back(), "Quorv_bannerClick_com.ex.game_ not_installed_before");

    // Installed meanwhile: the close tells once, a later close says nothing more.
    host_->answer(kDetectInstalled, true);
    // Clears the click's log events, so the list checked next holds just what the close sends.
    host_->clear();
    layer()->close();
    EXPECT_EQ(hostEvents(), std::vector<std::string>{"Quorv_banner_clickedAndInstalled_com.ex.game"});
    host_->clear();
    engine::Director::getInstance()->reset();
    // An empty list closes the new layer straight away, giving the second close that must stay
    // silent.
    events("[]");
    showEvents();
    EXPECT_TRUE(hostEvents().empty());
}

// A banner's action comes from a server: a tap opens web pages and the store, nothing else, in
// the event layer and the internal banner alike (which also takes a bare address).
TEST_F(OvantisEventTest, ABannerTapOpensOnlyWebPagesAndTheStore) {
    // "httpfile:" is there because a check for the bare prefix "http" would let it through. The
    // market: address shows that the allowed schemes go beyond the web.
    const struct {
        const char* param;
        const char* opened;  // "" when nothing may open
    } cases[] = {
        {"url:https://example.com/get", "https://example.com/get"},
        {"url:market://details?id=com.ex.game", "market://details?id=com.ex.game"},
        {"http://example.com/bare", "http://example.com/bare"},
        {"url:file:///etc/passwd", ""},
        {"url:javascript:alert(1)", ""},
        {"url:intent://scan/#Intent;scheme=zxing;end", ""},
        {"url:smb://server/share", ""},
        {"url:ssh://root@server", ""},
        {"httpfile:///etc/passwd", ""},
    };
    // One stored picture serves every case, so the banner shows each time and the action alone
    // varies.
    store().setStringForKey("event-url-1", "event_daily_deal.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        store().setStringForKey("event-param-1", c.param);
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->runWithScene(Ovantis::InternalBannerScene::scene());
        engine::Director::getInstance()->mainLoop(1.0 / 60);
        ASSERT_NE(banner(), nullptr);
        // Forgets the previous case's calls, so an address opened earlier cannot satisfy this one.
        host_->clear();
        fixtures::LogCapture log;
        tap(engine::Vec2(500, 900));
        // *c.opened reads the first character, which is zero for "", the mark for cases where
        // nothing may open.
        EXPECT_EQ(openedUrls(), *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // The refusal must be logged exactly when nothing was opened, so a silent refusal fails as
        // well.
        EXPECT_EQ(log.contains("is not opened (web pages and the store only)"), !*c.opened);
    }
}

TEST_F(OvantisEventTest, RegistrationRunsUntilTheServiceHasTheInstallation) {
    events("[]");
    // A captive portal's page answers the first attempt: not registered.
    emulator().answerWith("/qvgames/apis/initUser.php", "<html>Sign in to the wifi</html>");
    showEvents();
    // The log shows that the request reached the server, not that the client has dealt with the
    // answer.
    onlinetest::pumpUntil([&] { return !emulator().requestsTo("/qvgames/apis/initUser.php").empty(); });
    // A condition that stays false simply runs frames for 0.3 s, giving the client time to act on
    // the answer before the checks that nothing followed.
    onlinetest::pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(store().getIntegerForKey("USER_REGISTERED"), 0);
    EXPECT_TRUE(emulator().requestsTo("/qvgames/apis/initProfile.php").empty());

    // The next time: the user, then the profile, then registered for good.
    emulator().clearFaults();
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->runWithScene(Ovantis::OvantisEvent::scene());
    // The test takes 2 as the finished state; it was still 0 after the failed attempt.
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return store().getIntegerForKey("USER_REGISTERED") == 2; }));
    // Exactly one profile request over both starts, as the first stopped at the user step.
    EXPECT_EQ(only("/qvgames/apis/initProfile.php").body.find("currencyType=cocoa") != std::string::npos, true);

    // The earlier user requests would otherwise still be in the log and fail the check below.
    emulator().clearLog();
    engine::Director::getInstance()->reset();
    showEvents();
    onlinetest::pumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(emulator().requestsTo("/qvgames/apis/initUser.php").empty())
        << "a registered installation is not sent again";
}

// The event layer closes at once on an empty list and its screen goes before the profile's
// answer comes: the registration still ends, recorded.
TEST_F(OvantisEventTest, RegistrationEndsAfterTheEventLayerWent) {
    events("[]");
    // One second of delay outlasts the 0.1 s pumped after the scene change, so the layer is gone
    // before the answer arrives.
    emulator().setFault("/qvgames/apis/initProfile.php", "slow", "\"seconds\": 1");
    ASSERT_NE(showEvents(), nullptr);
    ASSERT_TRUE(layer()->isClosing());
    // The new scene has no children, which is why layer() returns null once the change has taken
    // effect.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    onlinetest::pumpUntil([] { return false; }, 0.1);
    ASSERT_EQ(layer(), nullptr) << "the event layer went";
    // Nothing on screen drives the registration any more, so reaching 2 shows that it does not
    // depend on the layer staying alive.
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return store().getIntegerForKey("USER_REGISTERED") == 2; }, 10));
    // One request of each kind: losing the layer neither repeats nor restarts the sequence.
    EXPECT_EQ(emulator().requestsTo("/qvgames/apis/initUser.php").size(), 1u);
    EXPECT_EQ(emulator().requestsTo("/qvgames/apis/initProfile.php").size(), 1u);
}

}  // namespace

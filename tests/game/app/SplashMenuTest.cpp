// The splash as a run starts: its two logos and their times, the day's stock it stores, the
// hand-over once the logos are done and both jobs have reported, and its answers to the
// promotion event scene's notifications (first run to the language choice, later runs to the
// title), which keep working after the splash is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/SplashMenu.h"
#include "text/LanguageScene.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/BuildSettings.h"
#include "fixtures/ScreenFixture.h"
#include "online/EventSettings.h"
#include "online/SdkInfoLayer.h"

namespace {

class SplashMenuTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Nothing listens here: the referral request is refused at once and reports.
        engine::BuildSettings::override("ReferralServer", "http://127.0.0.1:9");
        Global::setPromotionItems(nullptr);
        GameData::bRedeemCode = false;
    }
    void TearDown() override { SplashMenu::stopObservingEvents(); }
    SplashMenu* splash() const {
        engine::Scene* scene = running();
        return scene && !scene->getChildren().empty() ? dynamic_cast<SplashMenu*>(scene->getChildren()[0]) : nullptr;
    }
    int hostCalls(const std::string& method) const {
        int count = 0;
        for (const auto& call : host_->foundCalls()) count += call.key.method == method;
        return count;
    }
    // Runs frames until the referral request has reported, as the real clock lets it.
    void untilReferralAnswered() {
        for (int i = 0; i < 600 && splash() && !splash()->isReferralAnswered(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frame();
        }
    }
    static void post(const char* name, engine::Ref* object = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification(name, object);
        frame();
    }
};

TEST_F(SplashMenuTest, TwoLogosOnWhiteInTurn) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    ASSERT_NE(splash(), nullptr);
    auto* developer = dynamic_cast<engine::Sprite*>(splash()->getChildByTag(SplashMenu::kDeveloperLogoTag));
    auto* publisher = dynamic_cast<engine::Sprite*>(splash()->getChildByTag(SplashMenu::kPublisherLogoTag));
    ASSERT_NE(developer, nullptr);
    ASSERT_NE(publisher, nullptr);
    // 1152 x 2048: the developer logo, shaped as the phone, fits it, hanging from the top edge.
    EXPECT_FLOAT_EQ(developer->getScale(), 1.0f);
    EXPECT_EQ(developer->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(developer->getPosition(), engine::Vec2(576, 2048));
    EXPECT_EQ(developer->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(publisher->getScale(), 1152.0f / 1150);
    EXPECT_EQ(publisher->getPosition(), engine::Vec2(576, 1024));

    struct Moment {
        double at;
        int developer, publisher;
    };
    double now = 1.0 / 60;
    // In 0.5 s, held 2 s, out in 0.5 s; the publisher's the same from 3 s on.
    for (const Moment& m :
         {Moment{1.0, 255, 0}, Moment{2.4, 255, 0}, Moment{3.1, 0, 51}, Moment{4.0, 0, 255}, Moment{5.4, 0, 255}}) {
        seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(developer->getOpacity(), m.developer) << m.at;
        EXPECT_EQ(publisher->getOpacity(), m.publisher) << m.at;
    }
}

// On every phone the developer's logo stands about the middle of the screen, not in its upper
// half over a blank lower one.
TEST_F(SplashMenuTest, TheDevelopersLogoStandsMidScreenOnEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        ASSERT_TRUE(Screens::show(ScreenId::Splash));
        frame();
        ASSERT_NE(splash(), nullptr);
        auto* developer = splash()->getChildByTag(SplashMenu::kDeveloperLogoTag);
        ASSERT_NE(developer, nullptr);
        const engine::Rect box = developer->getWorldBoundingBox();
        const float middle = (box.minY() + box.maxY()) / 2 / director()->getVisibleSize().height;
        EXPECT_GT(middle, 0.4f);
        EXPECT_LT(middle, 0.6f);
    }
}

TEST_F(SplashMenuTest, TheDaysStockIsStoredAtOnceForANewPlayer) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    // The jobs wait for the first frame to be drawn.
    EXPECT_FALSE(splash()->isStockReady());
    EXPECT_EQ(Global::promotionItems, nullptr);
    frame();
    EXPECT_TRUE(splash()->isStockReady());
    ASSERT_NE(Global::promotionItems, nullptr);
    // Six drawn kinds and the half-price deal.
    EXPECT_EQ(Global::promotionItems->count(), 7u);
}

TEST_F(SplashMenuTest, WithBothJobsInTheLogosHandOverWithAnInterstitial) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    untilReferralAnswered();
    ASSERT_TRUE(splash()->isReferralAnswered());
    EXPECT_EQ(hostCalls("showCBAds"), 0);
    seconds(5.9);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Splash));
    fixtures::LogCapture log;
    seconds(0.2);
    EXPECT_FALSE(Screens::isRunning(ScreenId::Splash));
    // The event scene came (it may already have closed: nothing answers its request here).
    EXPECT_TRUE(log.contains("OvantisEvent version"));
    EXPECT_EQ(hostCalls("showCBAds"), 1);
}

TEST_F(SplashMenuTest, TheEventSceneClosingLeadsToTheLanguageOnceThenToTheTitle) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    auto* store = engine::UserDefault::getInstance();
    ASSERT_EQ(store->getIntegerForKey("first_lang", 0), 0);

    post(Notifications::kOvantisEventClose);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Language));
    // Not yet chosen: a start killed here shows the language screen again.
    EXPECT_EQ(store->getIntegerForKey("first_lang", 0), 0);
    post(Notifications::kOvantisEventClose);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Language));

    // Choosing writes it for good.
    auto* language = dynamic_cast<Language*>(running()->getChildren().front());
    ASSERT_NE(language, nullptr);
    language->onLanguageChosen(1);
    frame();
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("first_lang", 0), 1);

    // Long after the splash is gone, a later closing leads to the title, once.
    post(Notifications::kOvantisEventClose);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
    engine::Scene* title = running();
    post(Notifications::kOvantisEventClose);
    EXPECT_EQ(running(), title);
}

TEST_F(SplashMenuTest, EventClicksAreCountedAndTheShopClickOpensTheShopPastTheWayIn) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    host_->clear();
    post(Notifications::kOvantisEventClick);
    EXPECT_EQ(hostCalls("logEvent"), 1);
    // The first start: no language chosen, the tutorial ahead. The shop waits.
    post(Notifications::kOvantisEventShopClick, engine::String::create("gizmek"));
    EXPECT_EQ(hostCalls("logEvent"), 2);
    EXPECT_FALSE(Screens::isRunning(ScreenId::Shop));
    // The language chosen, the tutorial still ahead: still not.
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("first_lang", 1);
    post(Notifications::kOvantisEventShopClick, engine::String::create("gizmek"));
    EXPECT_FALSE(Screens::isRunning(ScreenId::Shop));
    store->setBoolForKey("is_new_user", false);
    post(Notifications::kOvantisEventShopClick, engine::String::create("gizmek"));
    EXPECT_TRUE(Screens::isRunning(ScreenId::Shop));
}

TEST_F(SplashMenuTest, ARedeemSettingsVerbSwitchesOnRedeemCodes) {
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    post(Notifications::kOvantisEventSet, Ovantis::Settings::create("vip", "1", 0));
    post(Notifications::kOvantisEventSet, engine::String::create("redeem"));
    EXPECT_FALSE(GameData::bRedeemCode) << "only a settings record naming redeem counts";
    post(Notifications::kOvantisEventSet, Ovantis::Settings::create("redeem", "1", 0));
    EXPECT_TRUE(GameData::bRedeemCode);
}

TEST_F(SplashMenuTest, TheDiagnosticsOverlayShowsWhenTheBundleAsks) {
    auto overlay = [this]() -> Ovantis::SdkInfoLayer* {
        for (engine::Node* child : splash()->getChildren())
            if (auto* info = dynamic_cast<Ovantis::SdkInfoLayer*>(child)) return info;
        return nullptr;
    };
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    EXPECT_EQ(overlay(), nullptr);

    const platform::host::MethodKey flag{"com/ovantis/base/Activity", "getBundleBoolean", "(Ljava/lang/String;)Z"};
    host_->answer(flag, true);
    engine::Director::getInstance()->reset();
    director()->setFrameSize(engine::Size(720, 1280));
    director()->setDesignResolutionFixedHeight(2048);
    ASSERT_TRUE(Screens::show(ScreenId::Splash));
    frame();
    Ovantis::SdkInfoLayer* info = overlay();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLocalZOrder(), SplashMenu::kSdkInfoZ);
    std::vector<std::string> texts;
    for (engine::Node* child : info->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    // Captions and values in turn, then the three service addresses.
    ASSERT_GE(texts.size(), 28u);
    EXPECT_EQ(texts[0], "IAP");
    EXPECT_EQ(texts[1], "Supported");
    EXPECT_EQ(texts[4], "Facebook App ID");
    EXPECT_EQ(texts[5], "---");
    EXPECT_EQ(texts[22], "Leaderboard URL");
    EXPECT_EQ(texts[26], "Promotion Event");
    EXPECT_NE(texts[27].find("/ovantisgames/events2.php"), std::string::npos);
}

}  // namespace

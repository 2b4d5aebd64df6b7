// The ranking overlay against the services emulator's real leaderboard: three players' scores
// submitted through the client come back as the top rows, best first, and the two rows left
// read "N/A"; a mission name too long for the screen stays whole after the title's entrance; both
// leaderboard overlays hide the stage result beneath them.
#include <gtest/gtest.h>

#include <string>

#include "ServicesEmulator.h"
#include "app/Screens.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Label.h"
#include "game/menus/MenuFixture.h"
#include "online/LeaderboardHelper.h"
#include "online/LoginLayer2.h"
#include "online/RankingLayer2.h"
#include "online/Services.h"

namespace {

using onlinetest::pumpUntil;
using onlinetest::ServicesEmulator;

class RankingScreenTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        menutest::MenuSceneTest::SetUp();
        ServicesEmulator::get().useForGame();
    }
    void TearDown() override {
        Ovantis::LeaderboardHelper::purgeSharedHelper();
        engine::HttpClient::destroyInstance();
        Ovantis::ServiceHost::resetProvider();
        menutest::MenuSceneTest::TearDown();
    }
    // A player of its own device puts a score on the leaderboard.
    static void submitAs(const std::string& device, const char* name, int score) {
        Ovantis::HostInfo host;
        host.bundleId = [] { return std::string("com.quorvel.morvax"); };
        host.udid = [device] { return device; };
        Ovantis::ServiceHost::setProvider(host);
        Ovantis::LeaderboardHelper::purgeSharedHelper();
        engine::UserDefault::getInstance()->setStringForKey("leaderboard_devicename", "");
        bool posted = false;
        engine::NotificationCenter::getInstance()->addObserver(&posted, "LeaderboardHelper_postscore",
                                                               [&posted](engine::Ref*) { posted = true; });
        Ovantis::LeaderboardHelper::sharedHelper("morvax")->submitScore("morvax_5", score, name, nullptr, true, "");
        EXPECT_TRUE(pumpUntil([&posted] { return posted; }));
        engine::NotificationCenter::getInstance()->removeAllObservers(&posted);
    }
};

TEST_F(RankingScreenTest, TheTopRowsComeFromTheLeaderboardBestFirst) {
    submitAs("device-a", "Ann", 120);
    submitAs("device-b", "Bo", 340);
    submitAs("device-c", "Cy", 75);
    ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
    frame();
    RankingLayer2* ranking = RankingLayer2::create(5, "Stage 5", false);
    ASSERT_NE(ranking, nullptr);
    running()->addChild(ranking, 3000);
    auto row = [ranking](int n) {
        return dynamic_cast<engine::Label*>(ranking->getChildByTag(RankingLayer2::kRowTagBase + n));
    };
    ASSERT_TRUE(pumpUntil([&] { return row(1) != nullptr; }));
    const char* expected[] = {"1.Bo 340", "2.Ann 120", "3.Cy 75", "4.  --- N/A ---", "5.  --- N/A ---"};
    for (int n = 1; n <= 5; ++n) {
        ASSERT_NE(row(n), nullptr) << n;
        EXPECT_EQ(row(n)->getString(), expected[n - 1]);
    }
}

TEST_F(RankingScreenTest, ALongMissionNameStaysOnTheScreenOfEveryShapeAfterItSlidesIn) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
        frame();
        RankingLayer2* ranking = RankingLayer2::create(5, "Tebing Layang-layang Tinggi", false);
        ASSERT_NE(ranking, nullptr);
        ranking->setPosition(engine::Vec2(0, 450));
        running()->addChild(ranking, 3000);
        run(1);
        engine::Node* title = ranking->getChildByTag(RankingLayer2::kTitleTag);
        ASSERT_NE(title, nullptr);
        const engine::Rect box = title->getWorldBoundingBox();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), director()->getVisibleSize().width);
        ranking->removeFromParentAndCleanup(true);
    }
}

// The result's white texts stand under the rows and the name box: at most a tenth of them may
// show through, or they read through the overlay's own texts.
TEST_F(RankingScreenTest, BothOverlaysHideTheResultBeneathThem) {
    RankingLayer2* ranking = RankingLayer2::create(5, "Stage 5", false);
    LoginLayer2* login = LoginLayer2::create(5, 100);
    ASSERT_NE(ranking, nullptr);
    ASSERT_NE(login, nullptr);
    for (engine::LayerColor* overlay :
         {static_cast<engine::LayerColor*>(ranking), static_cast<engine::LayerColor*>(login)}) {
        EXPECT_EQ(overlay->getColor(), engine::Color3B(0, 0, 0));
        EXPECT_GE(overlay->getOpacity(), 230);
    }
}

}  // namespace

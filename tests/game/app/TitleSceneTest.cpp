// The title screen as a player meets it: the intro and the touch that skips it, where the next
// touch leads (first stage or stage selection), the update offer for an older installation, and
// the way out through the exit confirmation and back.
#include <gtest/gtest.h>

#include "GameDatas.h"
#include "app/ConfirmPopupLayer.h"
#include "app/EndingScene.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "app/TitleScene.h"
#include "engine/core/Transition.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "fixtures/ScreenFixture.h"
#include "online/LeaderboardHelper.h"
#include "online/OVCSResponse.h"

namespace {

using platform::host::MethodKey;

// The key under which the host finds an activity method. The signature is a JNI descriptor:
// "()Ljava/lang/String;" takes nothing and returns a string.
MethodKey activity(const char* method, const char* signature) {
    return {"com/ovantis/base/Activity", method, signature};
}

class TitleSceneTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // title having been shown.
        ASSERT_TRUE(Screens::show(ScreenId::Title));
        frame();
    }
    // Looks at the first child of whichever scene is running now, so the result is null when that
    // child is not a title layer. Ask again after each change of screen instead of keeping the
    // pointer.
    TitleLayer* title() const {
        engine::Scene* scene = running();
        return scene ? dynamic_cast<TitleLayer*>(scene->getChildren().at(0)) : nullptr;
    }
    // Finds the offer by its type among the title's direct children, and gives null when there is
    // none. The title has to be the running screen, because the result of title() is used
    // unchecked.
    ConfirmPopupLayer* updateOffer() const {
        for (engine::Node* child : title()->getChildren())
            if (auto* popup = dynamic_cast<ConfirmPopupLayer*>(child)) return popup;
        return nullptr;
    }
    // Stands in for the server's answer by posting the notification that would carry it, then runs
    // a frame. The installed version has to be set before this call.
    void serverSays(float version, Ovantis::OVCSResponse::eErrorCode code = Ovantis::OVCSResponse::kSuccess) {
        engine::NotificationCenter::getInstance()->postNotification(
            Notifications::kLeaderboardAppVersion,
            Ovantis::OVCSResponse::create(code, Ovantis::VersionData::create(version)));
        frame();
    }
    void installed(const char* version) {
        host_->answer(activity("getVersionID", "()Ljava/lang/String;"), std::string(version));
    }
    static engine::Vec2 middle() { return engine::Vec2(576, 1024); }
};

TEST_F(TitleSceneTest, ATouchDuringTheIntroShowsTheStillPictureAndTheNextStartsTheFirstStage) {
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(title()->isIntroPlaying());
    ASSERT_NE(title()->getChildByTag(TitleLayer::kIntroTag), nullptr);
    // The intro starts 800 to the left of the centre line, at x = 576 - 800 = -224.
    EXPECT_FLOAT_EQ(title()->getChildByTag(TitleLayer::kIntroTag)->getPositionX(), 576 - 800);
    seconds(1);

    fixtures::LogCapture log;
    tap(middle());
    EXPECT_TRUE(log.contains("animation still playing"));
    EXPECT_FALSE(title()->isIntroPlaying());
    // The first touch takes the intro away and puts the still picture in its place, but starts no
    // level: nextLevel is still 0 below.
    EXPECT_EQ(title()->getChildByTag(TitleLayer::kIntroTag), nullptr);
    auto* still = dynamic_cast<engine::Sprite*>(title()->getChildByTag(TitleLayer::kStillTag));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getPosition(), engine::Vec2(576, 1024));
    EXPECT_EQ(Global::nextLevel, 0);
    // The same capture serves both touches, so the absence here shows that the later "animation
    // done" line comes from the second one.
    EXPECT_FALSE(log.contains("animation done"));

    // A new player who has cleared nothing goes straight into stage 1.
    tap(middle());
    EXPECT_TRUE(log.contains("animation done, load....."));
    EXPECT_EQ(Global::nextLevel, 1);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Battle));
}

TEST_F(TitleSceneTest, AfterFiveSecondsTheFirstTouchStartsTheGame) {
    // 4.9 s and then 5.1 s in all lie on either side of the five seconds, with room for the frame
    // that SetUp has already run.
    seconds(4.9);
    EXPECT_TRUE(title()->isIntroPlaying());
    seconds(0.2);
    EXPECT_FALSE(title()->isIntroPlaying());
    fixtures::LogCapture log;
    tap(middle());
    EXPECT_FALSE(log.contains("animation still playing"));
    EXPECT_EQ(Global::nextLevel, 1);
}

TEST_F(TitleSceneTest, TheIntroEndsWithTheLogoTheHeroTheFoeAndTheOrbsWholeOnTheScreenOfEveryShape) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        // The frame is set before the title is shown, so that the screen is laid out for this
        // shape; the returned text names the shape in a failure.
        SCOPED_TRACE(useFrame(shape));
        ASSERT_TRUE(Screens::show(ScreenId::Title));
        frame();
        // A second past the end, so the pieces are measured where they come to rest. An intro that
        // runs out keeps its node, while a touch removes it.
        seconds(TitleLayer::kIntroSeconds + 1);
        auto* intro = dynamic_cast<engine::TouchGroup*>(title()->getChildByTag(TitleLayer::kIntroTag));
        ASSERT_NE(intro, nullptr);
        const float width = Global::getVisibleSize().width;
        for (const char* name :
             {"logo", "hero", "foe", "orb_earth", "orb_lighting", "orb_wind", "orb_fire", "orb_water"}) {
            engine::Node* piece = intro->getWidgetByName(name);
            ASSERT_NE(piece, nullptr) << name;
            // World coordinates, because a piece's own position is relative to its parent and
            // could not be compared with the screen's edges.
            const engine::Rect box = piece->getWorldBoundingBox();
            EXPECT_GE(box.minX(), 0) << name;
            EXPECT_LE(box.maxX(), width) << name;
        }
    }
}

TEST_F(TitleSceneTest, EverybodyButABrandNewPlayerGoesToStageSelection) {
    struct Case {
        bool newUser;
        int stagesCleared;
    };
    // Either condition is enough: a new user with 3 stages cleared, or an old one with none. The
    // remaining combination, new with none cleared, goes straight to stage 1.
    for (const Case& c : {Case{true, 3}, Case{false, 0}, Case{false, 12}}) {
        engine::UserDefault::getInstance()->setBoolForKey("is_new_user", c.newUser);
        PlayerInfo::sharedPlayerInfo()->setStageNumber1(c.stagesCleared);
        ASSERT_TRUE(Screens::show(ScreenId::Title));
        frame();
        // Past the intro, so that the single tap below leads on instead of only skipping the
        // animation.
        seconds(5.1);
        fixtures::LogCapture log;
        tap(middle());
        EXPECT_EQ(Global::nextLevel, 0) << c.newUser << " " << c.stagesCleared;
        EXPECT_TRUE(Screens::isRunning(ScreenId::StageSelect)) << c.newUser << " " << c.stagesCleared;
    }
}

TEST_F(TitleSceneTest, AnOlderInstallationIsOfferedTheUpdate) {
    struct Case {
        const char* installed;
        float server;
        Ovantis::OVCSResponse::eErrorCode code;
        bool offered;
    };
    // Only a successful answer with a higher version brings the offer: 2.2 against 2.1 does, equal
    // versions or an installed 2.3 do not. "beta", which is no number, counts as older even than
    // 0.5.
    for (const Case& c : {Case{"2.1", 2.1f, Ovantis::OVCSResponse::kSuccess, false},
                          Case{"2.1", 2.2f, Ovantis::OVCSResponse::kSuccess, true},
                          Case{"2.1", 2.2f, Ovantis::OVCSResponse::kNoAnswer, false},
                          Case{"2.3", 2.2f, Ovantis::OVCSResponse::kSuccess, false},
                          Case{"beta", 0.5f, Ovantis::OVCSResponse::kSuccess, true}}) {
        // A fresh title for each row, so that an offer made in the row before is not found again.
        ASSERT_TRUE(Screens::show(ScreenId::Title));
        frame();
        installed(c.installed);
        serverSays(c.server, c.code);
        ConfirmPopupLayer* offer = updateOffer();
        EXPECT_EQ(offer != nullptr, c.offered) << c.installed << " vs " << c.server;
        if (offer) {
            EXPECT_EQ(offer->getLocalZOrder(), TitleLayer::kUpdatePopupZ);
        }
    }
}

TEST_F(TitleSceneTest, YesOpensTheStoreListingAndNoOrBackCarriesOn) {
    installed("2.1");
    serverSays(2.2f);
    ConfirmPopupLayer* offer = updateOffer();
    ASSERT_NE(offer, nullptr);
    // Forgets the calls made so far, so that the list below holds only what the yes button opened.
    host_->clear();
    const engine::Rect yes = offer->getPositiveButton()->getWorldBoundingBox();
    tap(engine::Vec2(yes.midX(), yes.midY()));
    std::vector<std::string> opened;
    for (const auto& call : host_->foundCalls())
        if (call.key.method == "openURL") opened.push_back(std::get<std::string>(call.args.at(0)));
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quorvel.morvax"});

    // The back key closes the offer and only the offer.
    back();
    EXPECT_EQ(updateOffer(), nullptr);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
    // Half a second, longer than the 0.2 s change to the exit confirmation. Had the key reached
    // the title as well, the other screen would be running by now.
    frames(30);
    EXPECT_TRUE(Screens::isScreen(running(), ScreenId::Title));

    serverSays(2.2f);
    ASSERT_NE(updateOffer(), nullptr);
    const engine::Rect no = updateOffer()->getNegitiveButton()->getWorldBoundingBox();
    tap(engine::Vec2(no.midX(), no.midY()));
    EXPECT_EQ(updateOffer(), nullptr);
    // A touch on the title starts the game again as usual.
    seconds(5);
    // The intro is long over by now, so this tap starts stage 1 at once.
    tap(middle());
    EXPECT_EQ(Global::nextLevel, 1);
}

TEST_F(TitleSceneTest, BackLeadsToTheExitConfirmationWhoseNoReturnsToTheTitle) {
    back();
    // During the change the running scene is the transition itself; the confirmation takes its
    // place only when the transition is done.
    auto* zoom = dynamic_cast<engine::TransitionJumpZoom*>(running());
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(zoom->getDuration(), 0.2f);
    // 20 frames at 60 a second are about 0.33 s, enough for the 0.2 s transition to finish.
    frames(20);
    ASSERT_TRUE(Screens::isScreen(running(), ScreenId::Ending));
    auto* ending = static_cast<EndingScene*>(running()->getChildren().at(0));
    const float width = director()->getVisibleSize().width;
    // The buttons stand at thirds of the width: on a screen 1152 wide, yes is centred at 384 and
    // no at 768.
    EXPECT_FLOAT_EQ(ending->getYesButton()->getWorldBoundingBox().midX(), width / 3);
    EXPECT_FLOAT_EQ(ending->getNoButton()->getWorldBoundingBox().midX(), width * 2 / 3);
    EXPECT_FLOAT_EQ(ending->getNoButton()->getWorldBoundingBox().midY(), 2048 * 0.3f);

    const engine::Rect no = ending->getNoButton()->getWorldBoundingBox();
    tap(engine::Vec2(no.midX(), no.midY()));
    frame();
    EXPECT_TRUE(Screens::isScreen(running(), ScreenId::Title));

    // Back on the confirmation is "no" too; "yes" ends the program.
    back();
    frames(20);
    ASSERT_TRUE(Screens::isScreen(running(), ScreenId::Ending));
    back();
    frame();
    EXPECT_TRUE(Screens::isScreen(running(), ScreenId::Title));
    EXPECT_FALSE(director()->hasEnded());
    back();
    frames(20);
    // The confirmation was left and opened again since this pointer was set, so it is taken anew
    // from the running scene.
    ending = static_cast<EndingScene*>(running()->getChildren().at(0));
    const engine::Rect yes = ending->getYesButton()->getWorldBoundingBox();
    tap(engine::Vec2(yes.midX(), yes.midY()));
    EXPECT_TRUE(director()->hasEnded());
}

}  // namespace

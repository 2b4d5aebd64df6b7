// The screen registry: every screen that is part of the game builds a scene the registry
// recognises as that screen and as no other; a screen that is not yet part of the game is
// refused with a log line and leaves the running scene alone; showing hands over with the
// asked transition.
#include <gtest/gtest.h>

#include <set>

#include "app/Global.h"
#include "app/Screens.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "game/data/GameDataFixture.h"
#include "platform/host/RecordingHost.h"

namespace {

// The screens the game has today; each must build.
const std::set<ScreenId> kBuiltScreens = {ScreenId::Splash,      ScreenId::PromotionEvent, ScreenId::InternalBanner,
                                          ScreenId::Language,    ScreenId::Title,          ScreenId::Ending,
                                          ScreenId::StageSelect, ScreenId::Settings,       ScreenId::Battle,
                                          ScreenId::Inventory,   ScreenId::PlayerStatus,   ScreenId::Shop};

// Runs the registry against the real director with the game data fixture underneath. The recording
// host is installed before any screen is built.
class ScreensTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        host_ = platform::host::RecordingHost::install();
        director()->setFrameSize(engine::Size(720, 1280));
        // A 720 x 1280 frame at a fixed height of 2048 gives a width of 1152.
        director()->setDesignResolutionFixedHeight(2048);
        Global::nextLevel = 1;  // the battle screen plays the stage chosen last
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    // One step of a sixtieth of a second. Time moves only through these calls, so a test decides
    // how far a transition gets.
    static void frame() { director()->mainLoop(1.0 / 60); }
    std::shared_ptr<platform::host::RecordingHost> host_;
};

TEST_F(ScreensTest, EachScreenBuildsASceneRecognisedAsItselfOnly) {
    std::set<std::string> names;
    for (ScreenId id : kAllScreens) {
        // insert reports false for a name already in the set, so two screens sharing a name would
        // fail here.
        EXPECT_TRUE(names.insert(Screens::name(id)).second) << Screens::name(id);
        // A new capture for each screen, so the refusal looked for below can't come from an
        // earlier one.
        fixtures::LogCapture log;
        engine::Scene* scene = Screens::build(id);
        if (kBuiltScreens.count(id)) {
            ASSERT_NE(scene, nullptr) << Screens::name(id);
        }
        // A refused screen has to say so in the log, by name. There is no scene to compare, so the
        // loop moves on.
        if (!scene) {
            EXPECT_TRUE(log.contains(std::string("no ") + Screens::name(id) + " screen")) << Screens::name(id);
            continue;
        }
        // Compares the scene with every id, its own included, so exactly one of them may match.
        for (ScreenId other : kAllScreens)
            EXPECT_EQ(Screens::isScreen(scene, other), other == id)
                << Screens::name(id) << " / " << Screens::name(other);
    }
}

TEST_F(ScreensTest, NamesLeadBackToTheirScreens) {
    for (ScreenId id : kAllScreens) {
        ScreenId found = ScreenId::Splash;
        // The returned flag matters as much as the id: for Splash, found already holds the right
        // value before the call.
        ASSERT_TRUE(Screens::idForName(Screens::name(id), found)) << Screens::name(id);
        EXPECT_EQ(found, id);
    }
    // An unknown name must leave the output as it was, so a caller's default survives a failed
    // lookup.
    ScreenId untouched = ScreenId::Title;
    EXPECT_FALSE(Screens::idForName("Nowhere", untouched));
    EXPECT_EQ(untouched, ScreenId::Title);
}

TEST_F(ScreensTest, ShowRunsTheFirstSceneThenHandsOverThroughTheTransition) {
    // No scene is running yet, so this one starts directly, without a transition.
    ASSERT_TRUE(Screens::show(ScreenId::Language));
    EXPECT_TRUE(Screens::isRunning(ScreenId::Language));
    engine::Scene* first = director()->getRunningScene();

    ASSERT_TRUE(Screens::show(ScreenId::Language, ScreenTransition::FlipX));
    frame();
    auto* transition = dynamic_cast<engine::TransitionFlipX*>(director()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
    // The same screen is asked for again, yet a new scene is built: the old one is not reused.
    EXPECT_NE(transition->getInScene(), first);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Language));  // the scene being brought in counts
    // 40 frames of 1/60 second make about 0.67 seconds, enough to finish the 0.5 second
    // transition.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(Screens::isScreen(director()->getRunningScene(), ScreenId::Language));
    // The transition has stepped aside and the screen's own scene now runs.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(ScreensTest, TransitionsHaveTheGameDurations) {
    struct Case {
        ScreenTransition transition;
        float seconds;
    };
    for (const Case& c : {Case{ScreenTransition::MoveInFromTop, 0.5f}, Case{ScreenTransition::MoveInFromBottom, 0.5f},
                          Case{ScreenTransition::JumpZoom, 0.2f}, Case{ScreenTransition::FlipX, 0.5f}}) {
        // Drops what the previous case left running, so each case again starts one scene directly
        // and measures the transition to the second.
        director()->reset();
        ASSERT_TRUE(Screens::show(ScreenId::Language));
        ASSERT_TRUE(Screens::show(ScreenId::Language, c.transition));
        frame();
        // The common base class is enough here, since only the duration is compared.
        auto* transition = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds);
    }
}

TEST_F(ScreensTest, NothingToShowKeepsTheRunningScene) {
    ASSERT_TRUE(Screens::show(ScreenId::Language));
    engine::Scene* running = director()->getRunningScene();
    fixtures::LogCapture log;
    EXPECT_FALSE(Screens::present(nullptr));
    // The frame would bring in a scene that was merely queued, so the check below also covers a
    // delayed change.
    frame();
    EXPECT_EQ(director()->getRunningScene(), running);
    // A null scene is a valid question and matches no screen.
    EXPECT_FALSE(Screens::isScreen(nullptr, ScreenId::Language));
}

}  // namespace

// Armatures: registered data, bones with parents, animations played by index and by name, once
// and looping, with the data's easing, and the movement events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/core/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Armature.h"
#include "fixtures/TempDir.h"

using engine::Armature;
using engine::ArmatureAnimation;

namespace {

// Plays a small registered armature frame by frame and checks bone positions and rotations at
// times where the easing or looping would show. The fixture registers the data, runs a scene and
// adds the armature to it, since animations move on through the director's main loop. A separate
// test without the fixture works on the shared data manager and sprite frame cache directly.
class ArmatureTest : public ::testing::Test {
protected:
    // The resource root comes first because the armature file is named relative to it, and the
    // file must be registered before an armature can be created by name. A failed ASSERT here
    // makes gtest skip the test body, so tests can use the armature unchecked.
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(ZV_SOURCE_DIR "/tests/data/ui");
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("walker.json"));
        scene = engine::Scene::create();
        director->runWithScene(scene);
        armature = Armature::create("walker");
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
    }
    void advance(int frames) {
        // Fixed steps of 1/60 s make times exact enough to compare: 15 frames are 0.25 s.
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0 / 60);
    }

    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = nullptr;
    Armature* armature = nullptr;
};

TEST_F(ArmatureTest, BonesFollowTheirParentsAndStartAtRest) {
    engine::Node* body = armature->getBone("body");
    engine::Node* arm = armature->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_FLOAT_EQ(body->getPositionY(), 10);
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 2);
    EXPECT_EQ(Armature::create("nobody"), nullptr);
}

// One turn lasts 1 s. After 30 frames the body is at 100; at 75 frames a single run would have
// ended at 0, so 50 shows the second turn under way.
TEST_F(ArmatureTest, IndexZeroLoopsAsTheDataSays) {
    engine::Node* body = armature->getBone("body");
    armature->getAnimation()->playWithIndex(0);
    advance(30);
    EXPECT_NEAR(body->getPositionY(), 100, 1e-3);
    advance(45);  // 1.25 s: a quarter into the second turn
    EXPECT_NEAR(body->getPositionY(), 50, 1e-3);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Animation0");
}

TEST_F(ArmatureTest, ByNameOnceWithEasingAndEvents) {
    std::vector<ArmatureAnimation::MovementEvent> events;
    // Set before play, so that START is recorded too.
    armature->getAnimation()->setMovementEventCallback(
        [&](Armature*, ArmatureAnimation::MovementEvent e, const std::string& name) {
            EXPECT_EQ(name, "Animation1");
            events.push_back(e);
        });
    engine::Node* arm = armature->getBone("arm");
    armature->getAnimation()->play("Animation1");
    advance(15);  // 0.25 s of 0.5 with "in" easing: 90 x 0.5^2
    EXPECT_NEAR(arm->getRotation(), 22.5f, 1e-3);
    // 45 frames in all, 0.75 s, is past the 0.5 s length: the arm keeps its final angle.
    advance(30);
    EXPECT_FLOAT_EQ(arm->getRotation(), 90);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(events, (std::vector<ArmatureAnimation::MovementEvent>{ArmatureAnimation::MovementEvent::START,
                                                                     ArmatureAnimation::MovementEvent::COMPLETE}));
}

TEST_F(ArmatureTest, CallerCanForceLoopingOrASingleRun) {
    engine::Node* body = armature->getBone("body");
    // The second argument overrides the data's own loop setting: 0 plays once, 1 loops.
    armature->getAnimation()->playWithIndex(0, 0);
    advance(75);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_NEAR(body->getPositionY(), 0, 1e-3);
    armature->getAnimation()->play("Animation1", 1);
    // 0.75 s again, by which time a single run of this animation has stopped.
    advance(45);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    armature->getAnimation()->playWithIndex(7);  // no such animation: logged, the current one goes on
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Animation1");
}

}  // namespace

// A screen change may release every sheet; registering the armature file again (as the next
// screen building that armature does) brings its bones' sheet back, so no frame goes missing.
TEST(ArmatureSheetsTest, RegisteringAgainReloadsASheetReleasedMeanwhile) {
    fixtures::TempDir dir;
    engine::FileUtils::getInstance()->setResourceRoot(ZV_SOURCE_DIR "/tests/data/game");
    // The sheet is not written beside this file, so it has to be found under the resource root.
    const std::string file = dir.write("sheeted.json", R"({"format": "zolvara-armature", "version": 1,
        "sheets": ["items.plist"],
        "armatures": [{"name": "sheeted", "bones": [{"name": "icon"}], "animations": []}]})");
    auto* manager = engine::ArmatureDataManager::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(manager->addArmatureFileInfo(file));
    EXPECT_NE(frames->getSpriteFrameByName("icon_fire.png"), nullptr);
    frames->removeSpriteFrames();
    // Fails to restore the frame if a file already registered is simply skipped.
    ASSERT_TRUE(manager->addArmatureFileInfo(file));
    EXPECT_NE(frames->getSpriteFrameByName("icon_fire.png"), nullptr);
    // The manager is shared by the whole process, so the entry would outlast this test.
    manager->removeArmatureFileInfo(file);
}

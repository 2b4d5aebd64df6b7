// The tutorial's last step on the real screens: reached over stage selection it changes only the
// stored flag (the hub stays as it is); reached anywhere else it also goes on to stage selection.
#include <gtest/gtest.h>

#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/core/Transition.h"
#include "fixtures/ProcessState.h"
#include "fixtures/ScreenFixture.h"
#include "tutorial/TutorialLayer.h"

namespace {

class TutorialEndTest : public screentest::ScreenTest {
protected:
    void finishOn(engine::Scene* scene) {
        TutorialLayer* overlay = TutorialLayer::create();
        ASSERT_NE(overlay, nullptr);
        scene->addChild(overlay, 1500);
        overlay->setCurrentTutorialByIndex(TutorialLayer::kLastStep);
    }
    static bool storedNewUser() {
        engine::UserDefault::reopenAt(fixtures::processDataDir());
        return engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    }
};

TEST_F(TutorialEndTest, OverStageSelectionOnlyTheFlagChanges) {
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, true);
    ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
    frame();
    engine::Scene* hub = running();
    finishOn(hub);
    seconds(1);
    EXPECT_EQ(running(), hub);
    EXPECT_FALSE(storedNewUser());
}

TEST_F(TutorialEndTest, ElsewhereItGoesOnToStageSelection) {
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, true);
    ASSERT_TRUE(Screens::show(ScreenId::Settings));
    frame();
    finishOn(running());
    frame();
    EXPECT_NE(dynamic_cast<engine::TransitionFlipX*>(running()), nullptr);
    seconds(1);
    EXPECT_TRUE(Screens::isRunning(ScreenId::StageSelect));
    EXPECT_FALSE(storedNewUser());
}

}  // namespace

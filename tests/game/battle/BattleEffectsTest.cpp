// The effects of a resolved turn: line animations 0.3 s apart with the combo counter, the
// cut-in for six lines and more (gone once played), the hit bursts of each element that dealt
// damage, and an effects container that covers the screen on every frame shape.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Widget.h"

namespace {

using battletest::BattleTest;
using battletest::Foe;
using battletest::LEFT;

class BattleEffectsTest : public BattleTest {
protected:
    AnimationLayer* effects() const { return battle->getAnimationLayer(); }
    bool lineShown(int line) const { return effects()->getLineWidget(line)->isVisible(); }
    int comboShown() const {
        int shown = 0;
        for (int n = 1; n <= 8; ++n)
            if (effects()->getComboDigit(n)->isVisible()) shown = shown ? -1 : n;
        return shown;
    }
    int cutIns() const {
        int count = 0;
        for (engine::Node* child : effects()->getChildren())
            if (auto* armature = dynamic_cast<engine::Armature*>(child))
                count += armature->getArmatureName() == "cut_scene_mix";
        return count;
    }
};

TEST_F(BattleEffectsTest, LinesOneAndSixPlayThreeTenthsApartWithTheCounterFromTheSecond) {
    // Fire on cells 0, 3, 4, 5 and 8: the middle row (line 1) and the diagonal (line 6).
    start(addStage({7, 0, 0, 7, 7, 7, 0, 0, 7}, {{100000}}));
    drop(LEFT, 2);  // the left queue starts with earth, which completes nothing more
    seconds(4.95);
    EXPECT_EQ(play()->getResolvedTurns(), 0);
    while (play()->getResolvedTurns() == 0) frame();
    frame();
    EXPECT_TRUE(lineShown(1));
    EXPECT_FALSE(lineShown(6));
    // One line is no combo yet: the counter waits for the second.
    EXPECT_EQ(comboShown(), 0);
    EXPECT_FALSE(effects()->getComboTitle()->isVisible());
    seconds(0.3);
    EXPECT_TRUE(lineShown(6));
    EXPECT_EQ(comboShown(), 2);
    EXPECT_TRUE(effects()->getComboTitle()->isVisible());
    seconds(0.2);
    EXPECT_FALSE(lineShown(1));
    seconds(0.3);
    EXPECT_FALSE(lineShown(6));
    // The damage landed at 0.6 s with a fire burst; the counter goes 1.1 s later.
    EXPECT_NE(effects()->getChildByTag(AnimationLayer::kTagHitEffect + 7), nullptr);
    EXPECT_TRUE(effects()->getComboTitle()->isVisible());
    seconds(1.2);
    EXPECT_EQ(effects()->getChildByTag(AnimationLayer::kTagHitEffect + 7), nullptr);
    EXPECT_EQ(comboShown(), 0);
    EXPECT_FALSE(effects()->getComboTitle()->isVisible());
}

TEST_F(BattleEffectsTest, SixLinesBringTheCutInWhichLeavesOncePlayedAndFiveDoNot) {
    start(addStage({0, 0, 0, 0, 0, 0, 0, 0, 0}, {{100000}}));
    BattleRules::LineResults five = {1, 1, 1, 1, 1, 0, 0, 0};
    effects()->playAnimation(five);
    seconds(2);
    EXPECT_EQ(cutIns(), 0);
    BattleRules::LineResults six = {1, 1, 1, 1, 1, 1, 0, 0};
    effects()->playAnimation(six);
    seconds(0.3 * 6 + 0.15);
    EXPECT_EQ(cutIns(), 1);
    seconds(3);
    EXPECT_EQ(cutIns(), 0);
    for (int line = 0; line < 8; ++line) EXPECT_FALSE(lineShown(line)) << line;
}

TEST_F(BattleEffectsTest, EveryElementThatDealtDamageHasItsOwnBurst) {
    start(addStage({0, 0, 0, 0, 0, 0, 0, 0, 0}, {{100000}}));
    struct Slot {
        int slot;
        const char* armature;
    };
    const Slot slots[] = {{1, "partical_sim_02a"}, {2, "partical_sim_02b"}, {3, "partical_sim_02c"},
                          {5, "partical_sim_02f"}, {7, "partical_sim_02d"}, {8, "partical_sim_02e"}};
    BattleRules::DamageVector damage{};
    for (const Slot& s : slots) damage[static_cast<size_t>(s.slot)] = 10;
    effects()->fireShoot(damage);
    for (const Slot& s : slots) {
        auto* burst = dynamic_cast<engine::Armature*>(effects()->getChildByTag(AnimationLayer::kTagHitEffect + s.slot));
        ASSERT_NE(burst, nullptr) << s.slot;
        EXPECT_EQ(burst->getArmatureName(), s.armature);
        EXPECT_EQ(burst->getLocalZOrder(), AnimationLayer::kZEffect);
        EXPECT_EQ(burst->getPosition(), engine::Vec2(576, 1024 + 400));
    }
    EXPECT_EQ(AnimationLayer::hitEffectOfSlot(0), nullptr);
    EXPECT_EQ(AnimationLayer::hitEffectOfSlot(4), nullptr);
    // Only the earth slot this time.
    BattleRules::DamageVector earth{};
    earth[1] = 5;
    seconds(1.2);
    effects()->fireShoot(earth);
    EXPECT_NE(effects()->getChildByTag(AnimationLayer::kTagHitEffect + 1), nullptr);
    EXPECT_EQ(effects()->getChildByTag(AnimationLayer::kTagHitEffect + 2), nullptr);
}

TEST_F(BattleEffectsTest, TheEffectsCoverTheScreenOnEveryFrameShape) {
    for (const engine::Size frameSize : {engine::Size(720, 1280), engine::Size(720, 1560), engine::Size(1536, 2048)}) {
        director()->setFrameSize(frameSize);
        start(addStage({0, 0, 0, 0, 0, 0, 0, 0, 0}, {{100}}));
        const engine::Rect covered = effects()->getTouchGroup()->getWorldBoundingBox();
        const engine::Size visible = director()->getVisibleSize();
        EXPECT_FLOAT_EQ(covered.origin.x, 0) << frameSize.width;
        EXPECT_FLOAT_EQ(covered.origin.y, 0) << frameSize.width;
        EXPECT_FLOAT_EQ(covered.size.width, visible.width) << frameSize.width;
        EXPECT_FLOAT_EQ(covered.size.height, visible.height) << frameSize.width;
        // The row widgets are centred on the board, the columns and diagonals placed from its centre.
        auto* row = effects()->getLineWidget(1);
        EXPECT_FLOAT_EQ(row->getPositionX(), visible.width / 2 - row->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(effects()->getLineWidget(4)->getPositionX(), visible.width / 2 - 530);
    }
}

}  // namespace

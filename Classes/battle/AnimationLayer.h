// The battle's effects layer: what a resolved turn did, shown over everything else. One
// animation per completed line, 0.3 s apart, with the combo counter; a full-screen cut-in for
// six lines or more; a hit burst per element that dealt damage. No game logic: the play layer
// hands over the eight line results and each damage vector. Leans on the engine's widget files,
// armatures and sprites, Global for the visible size and the sheets, Sound for the effects.
//
// Hit bursts by element slot: earth "partical_sim_02a", lighting "partical_sim_02b", wind
// "partical_sim_02c", fire "partical_sim_02d", water "partical_sim_02e", cocoa
// "partical_sim_02f"; each shown with tag kTagHitEffect + slot.
#pragma once

#include <string>

#include "battle/rules/DamageRules.h"
#include "battle/rules/LineRules.h"
#include "engine/core/Layer.h"

namespace engine {
class Sprite;
class TouchGroup;
class Widget;
}  // namespace engine

class AnimationLayer : public engine::Layer {
public:
    static constexpr int kTagLineWidget = 1000;  // + line
    static constexpr int kTagHitEffect = 1021;   // + element slot (1022 earth ... 1029 water)
    static constexpr int kZEffect = 200;
    static constexpr float kLineStep = 0.3f;   // seconds between two line animations
    static constexpr float kLineShown = 0.4f;  // how long a line animation stays
    static constexpr float kHitShown = 1.1f;   // how long the hit bursts and the counter stay
    static constexpr float kCutInWait = 2.0f;
    static constexpr int kCutInLines = 6;  // lines needed for the cut-in
    static constexpr int kFirstCombo = 2;  // lines the combo counter starts at

    ZV_CREATE_FUNC(AnimationLayer)
    bool init() override;
    const char* getClassName() const override { return "AnimationLayer"; }

    // Schedules the line animations, the counter and the cut-in of one resolution.
    void playAnimation(BattleRules::LineResults lineResults);
    void playAnimationById(engine::Node* sender, int line);
    void showComboCount(engine::Node* sender, int n);
    void disableAnimationByIndex(engine::Node* sender, int line);
    void disableAllAnimation();
    void playerCutIn();
    // The hit bursts of one damage vector, removed with the counter after 1.1 s.
    void fireShoot(const BattleRules::DamageVector& damage);
    void disableFire();

    // The armature of an element slot's hit burst, or none for a slot without one.
    static const char* hitEffectOfSlot(int slot);

    engine::TouchGroup* getTouchGroup() const { return group_; }
    engine::Widget* getLineWidget(int line) const;
    engine::Sprite* getComboTitle() const { return comboTitle_; }
    engine::Sprite* getComboDigit(int n) const;

protected:
    AnimationLayer() = default;

private:
    engine::TouchGroup* group_ = nullptr;  // child: covers the visible screen
    engine::Widget* lines_[BattleRules::kLineCount] = {};
    engine::Sprite* comboTitle_ = nullptr;
    engine::Sprite* comboDigits_[BattleRules::kLineCount] = {};
};

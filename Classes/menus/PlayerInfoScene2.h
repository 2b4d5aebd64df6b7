// The status screen: level, experience, spins and stamina; the attack damage of the five
// elements with what the equipped items' passive enhancements add; the enhancements (skills)
// of the two equipped items. Read once when built (the player bar keeps its own stamina live).
// Leans on BaseUIScene, PlayerInfo, the level table, PlayerItem's enhancement icons, the
// localised texts and the tutorial overlay.
#pragma once

#include <array>

#include "app/BaseUIScene.h"

namespace engine {
class Array;
}

class PlayerInfoScene2 : public BaseUIScene {
public:
    static constexpr int kTutorialZ = 1500;
    // The left column's values end this far left of the centre, a clear gap before the right one.
    static constexpr float kLeftValueInset = 90;
    static constexpr float kAttackBoxY = 1310;
    static constexpr float kDamageY = 1230;
    static constexpr float kBonusY = 1180;
    static constexpr float kFirstSkillRowY = 800;
    static constexpr float kSkillRowStep = 160;

    // The item bonuses by passive type (index 1 earth, 2 lighting, 3 wind, 5 spins, 7 fire,
    // 8 water; the others count nothing shown).
    using Bonuses = std::array<int, 9>;
    // The sums of the passive values of the equipped items, by passive type.
    static Bonuses bonusesOf(const engine::Array* equipped);

    ZV_CREATE_FUNC(PlayerInfoScene2)
    bool init() override;
    const char* getClassName() const override { return "PlayerInfoScene2"; }

    virtual bool getIsTutorial() const { return isTutorial_; }
    virtual void setIsTutorial(bool tutorial) { isTutorial_ = tutorial; }

protected:
    PlayerInfoScene2() = default;

private:
    void addInfoRows(const Bonuses& bonuses);
    void addAttackBox(const Bonuses& bonuses);
    void addSkillBox();

    engine::Node* content_ = nullptr;  // a child holding the whole layout
    bool isTutorial_ = false;
};

// One row of a mission list: the stage's box (greyed when stamina is short), its number, name
// and stamina cost, the clear stamp of a stage already cleared, and the animated ranking button
// (from stage 4 on, and on every hard row) that opens the stage's leaderboard. A reused row is
// refreshed with setData. Leans on Global (labels), the localised formats, the engine's
// nine-slice sprite, menu and armature, and the screen registry for the ranking.
#pragma once

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Label;
class Menu;
class Scale9Sprite;
class Sprite;
class Armature;
class Ref;
}  // namespace engine

class MissionTableCellLayer : public engine::Layer {
public:
    static constexpr int kRankingTag = 1000;  // the ranking opened from a row, on the running scene
    static constexpr int kRankingMinimumZ = 800;
    static constexpr float kWidth = 900;
    static constexpr float kHeight = 250;
    static constexpr int kRankingMenuTag = 1001;
    static constexpr int kClearStampTag = 1002;
    static constexpr int kFirstRankedStage = 4;  // normal rows show the ranking from here
    static constexpr const char* kRankingFile = "pop_up_ranking.json";
    static constexpr const char* kRankingArmature = "pop_up_ranking";

    static MissionTableCellLayer* create(int stageId, const std::string& name, int staminaCost, bool staminaShort,
                                         bool hard, bool cleared);
    bool initWithData(int stageId, const std::string& name, int staminaCost, bool staminaShort, bool hard,
                      bool cleared);
    const char* getClassName() const override { return "MissionTableCellLayer"; }
    // Redraws the texts, the grey-out, the ranking button and the clear stamp.
    void setData(int stageId, const std::string& name, int staminaCost, bool staminaShort, bool hard, bool cleared);

    // Opens the stage's leaderboard; nothing for normal rows before stage 4.
    void onRankingButtonClick(engine::Ref* sender);
    // Starts the idle wiggle of the ranking button.
    void onEnter() override;

    int getStageId() const { return stageId_; }
    bool isHard() const { return hard_; }
    bool hasRanking() const;
    engine::Scale9Sprite* getBox() const { return box_; }
    engine::Label* getMissionLabel() const { return missionLabel_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getStaminaLabel() const { return staminaLabel_; }

protected:
    MissionTableCellLayer() = default;

private:
    void scheduleIdleWiggle();
    // Once a second while the row shows: the wiggle when its pause is over.
    void idleSecond();

    int stageId_ = 0;
    int secondsToWiggle_ = 0;
    bool hard_ = false;
    std::string name_;
    engine::Scale9Sprite* box_ = nullptr;  // children, all of them
    engine::Label* missionLabel_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* staminaLabel_ = nullptr;
    engine::Sprite* clearStamp_ = nullptr;
    engine::Menu* rankingMenu_ = nullptr;
    engine::Armature* rankingButton_ = nullptr;
};

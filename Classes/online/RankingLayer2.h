// The five best scores of a stage's leaderboard, over the screen that opened it (the stage
// result or a mission row). Failures show "N/A" rows; the screen below keeps its back key out
// while the ranking is up. Leans on the leaderboard client and the game's sheets.
#pragma once

#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Ref;
}

class RankingLayer2 : public engine::LayerColor {
public:
    static constexpr int kRows = 5;
    static constexpr int kRowTagBase = 499;  // + the row, 1-5
    static constexpr int kTitleTag = 210;
    static constexpr int kArmatureTag = 100;
    static constexpr int kTouchPriority = -130;
    static constexpr float kRowMargin = 30;  // between a row's end and the screen's edge
    static constexpr float kFirstRowY = 775;
    static constexpr float kRowStep = 145;
    static constexpr float kRowRotation = -17.4f;

    static RankingLayer2* create(int stageId, const std::string& missionName, bool hard);
    bool initWithStage(int stageId, const std::string& missionName, bool hard);
    const char* getClassName() const override { return "RankingLayer2"; }

    // The rows: "1.Ann 120" for each entry held, "4.  --- N/A ---" for the rest.
    void updateRank(engine::Ref* ranks);
    void onHighScore(engine::Ref* object);
    void close();

    bool onTouchBegan(engine::Touch*) override { return true; }
    void keyBackClicked() override { close(); }
    void onEnter() override;
    void onExit() override;

protected:
    RankingLayer2() = default;

private:
    int stageId_ = 0;
    bool hard_ = false;
};

// The stage result over a won battle. Building it grants the stage's rewards once (an item drawn
// 80/15/5 from the stage's three, the first-clear cocoa and achievement, the experience with the
// level-up panel) and saves them before anything shows; entering it submits the score when the
// player is on the leaderboard. Closing returns to stage selection (a level-up costs one more
// close). Leans on the profile, the data tables, the leaderboard overlays, the social stand-in
// and the host's achievements.
#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class ResultLayer2 : public engine::LayerColor {
public:
    static constexpr int kMenuZ = 100;
    static constexpr int kShareTag = 500;
    static constexpr int kStageNameTag = 1000;
    static constexpr int kBonusLabelTag = 1003;
    static constexpr int kLevelUpTag = 1300;
    static constexpr int kLevelUpZ = 1499;
    // How far the level-up's chest stands above its banner's middle: half the chest (320 tall) and
    // half the banner (250 tall), and a small gap.
    static constexpr float kLevelUpChestRise = 300;
    static constexpr float kLevelUpBase = 374;  // where the level-up's card pieces stand from
    static constexpr uint8_t kLevelUpDim = 150;
    static constexpr float kLevelUpCardWidth = 1000;
    static constexpr float kLevelUpCardMargin = 20;
    static constexpr float kLevelUpCardHeight = 1150;
    static constexpr float kLevelUpCardMiddle = 700;  // above the base
    static constexpr float kLevelUpBarDrop = 30;      // the close bar stands inside the card's top
    static constexpr float kBadgeCorner = 340;        // the battle's top right corner the badge takes
    static constexpr float kCrossHalfWidth = 50;      // the close cross, at half its size
    static constexpr float kFirstClearRowY = 640;
    static constexpr float kBarIconStep = 55;
    static constexpr int kLoginZ = 2200;
    static constexpr int kRankingZ = 3000;
    static constexpr int kTouchPriority = -128;
    static constexpr int kAchievements = 30;
    static constexpr int kNormalFirstClearCocoa = 2;
    static constexpr int kHardFirstClearCocoa = 1;

    static ResultLayer2* create(int stageId, int score, bool hardMode);
    bool initWithStageId(int stageId, int score, bool hardMode);
    const char* getClassName() const override { return "ResultLayer2"; }

    // The achievement of the first clear made at cleared count `count` (0-29); "" for none.
    static std::string normalAchievement(int count);
    static std::string hardAchievement(int count);

    void close();
    void facebookShare();
    void showLeaderBoard();
    void showLevelupEffect();
    void onLoginClose(engine::Ref* object);

    int getRewardItemId() const { return rewardItemId_; }
    bool isFirstClear() const { return firstClear_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { close(); }
    void onEnter() override;
    void onExit() override;

protected:
    ResultLayer2() = default;

private:
    void grantAndLayOut();
    void submitScore();
    std::string leaderboardName() const;

    int stageId_ = 0;
    int score_ = 0;
    bool hardMode_ = false;
    bool levelUpShown_ = false;
    bool firstClear_ = false;
    int rewardItemId_ = 0;
    engine::Menu* menu_ = nullptr;     // a child of content_
    engine::Node* content_ = nullptr;  // a child: the result's pictures, texts and buttons
};

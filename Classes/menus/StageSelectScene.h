// The hub between battles: the normal and the hard mission lists (one shown at a time), the two
// mode buttons at the top, the version, and the player bar of the menu scenes. Built afresh on
// every return (from a battle, the pause menu, the settings menu, the player bar). Building it
// decides once per UTC day whether the daily login bonus is due, shows the promotion once per
// run and, for a new player, lays the tutorial overlay over it. It also plays the rewarded
// video that refills stamina. Leans on PlayerInfo, the settings store, engine::Clock, Global,
// Version, the tutorial overlay, the shop's bonus and promotion popups, RewardedVideo
// and the video-ad plugin.
#pragma once

#include <cstdint>

#include "app/BaseUIScene.h"
#include "platform/ads/VideoAdPlugin.h"

namespace engine {
class Ref;
}
class MissionTableLayer;

class StageSelectScene : public BaseUIScene, public platform::ads::VideoAdListener {
public:
    static constexpr int kNormalListTag = 1004;
    static constexpr int kHardListTag = 1003;
    static constexpr int kListZ = 1;
    static constexpr int kModeMenuTag = 1000;
    static constexpr int kHardButtonTag = 1001;
    static constexpr int kNormalButtonTag = 1002;
    static constexpr int kModeButtonZ = 500;
    static constexpr int kPopupTag = 10000;
    static constexpr int kBonusZ = 1500;
    static constexpr int kPromotionZ = 10000;
    static constexpr int kTutorialZ = 1500;
    static constexpr int kVersionZ = 10000;
    static constexpr int kVideoMessageZ = 100001;
    static constexpr float kModeButtonOffset = 200;  // from the visible centre
    static constexpr float kVersionSize = 30;        // fits the 60-unit border strip
    static constexpr float kModeButtonRaise = 70;    // the other mode's button sits higher
    static constexpr float kModeSlide = 0.4f;        // seconds
    static constexpr float kBounceDip = 30;

    ZV_CREATE_FUNC(StageSelectScene)
    bool init() override;
    const char* getClassName() const override { return "StageSelectScene"; }

    bool getIsTutorial() const { return isTutorial_; }
    void setIsTutorial(bool tutorial) { isTutorial_ = tutorial; }
    bool isBonusDue() const { return bonusDue_; }

    // The daily login bonus: due when the last one was on an earlier UTC day. The counter runs
    // 1, 2, 3, 4, 0, 1, ... on consecutive days and starts again at 1 after a missed day.
    struct DailyBonus {
        bool due;
        int counter;
    };
    static DailyBonus dailyBonusFor(int64_t lastBonusTime, int counter, int64_t now);

    // Both lists reload so their rows grey out or light up with the stamina.
    void onStaminaUpdate() override;
    void onModeSelect(engine::Ref* sender);
    // After the daily bonus closes, or at once when none was due: the promotion, once per run.
    void dailyBonusPopupCallback();
    // A rewarded video finished: stamina refilled for free, once per video.
    void onVideoDone(engine::Ref* sender);
    // Plays a rewarded video, or says none is available.
    void onPlayReward(engine::Ref* sender);

    MissionTableLayer* getList(bool hard) const;

    void onEnter() override;
    void onExit() override;

    // The video-ad plugin.
    void onVungleAdReward(const std::string& name) override;
    void onVungleCacheAvailable() override;
    void onVungleStarted() override;
    void onVungleFinished() override;
    void onVungleAdViewed(bool isComplete) override;

protected:
    StageSelectScene() = default;

private:
    void decideDailyBonus();
    void addModeButtons();
    void addVersionLabel();
    void startTutorial();

    bool isTutorial_ = false;
    bool bonusDue_ = false;
};

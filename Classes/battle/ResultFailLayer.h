// The defeat popup over the battle: revive for one cocoa or for a rewarded video, and, for a
// player who taps elsewhere, two hints from the hero that lead to the shop. Leans on the battle
// scene (continueGame), the popup family, the speech box, the video-ad stand-in and RewardedVideo.
#pragma once

#include <string>

#include "engine/nodes/LayerColor.h"
#include "platform/ads/VideoAdPlugin.h"

namespace engine {
class Label;
class Menu;
class Ref;
}  // namespace engine

class ResultFailLayer : public engine::LayerColor, public platform::ads::VideoAdListener {
public:
    static constexpr int kMenuTag = 1002;
    static constexpr int kVideoButtonTag = 1003;
    static constexpr int kFirstHintTag = 1000;
    static constexpr int kSecondHintTag = 1001;
    static constexpr int kMenuZ = 100;
    static constexpr int kHintZ = 500;
    static constexpr int kTouchPriority = -128;
    static constexpr int kHintTouchPriority = -129;
    static constexpr int kNoticeZ = 100001;
    static constexpr float kHintLift = 150;        // the hints' centre above the screen's centre
    static constexpr float kVideoTextMargin = 40;  // kept free inside the video button's frame

    static ResultFailLayer* create(int stageId, bool hardMode);
    bool init(int stageId, bool hardMode);
    using engine::LayerColor::init;
    const char* getClassName() const override { return "ResultFailLayer"; }

    void onRevive(engine::Ref* sender);
    void onVideo(engine::Ref* sender);
    void onPlayReward();
    void onVideoDone(engine::Ref* object);
    void onCloseClicked(engine::Ref* sender);

    void onVungleCacheAvailable() override;
    void onVungleStarted() override;
    void onVungleFinished() override;
    void onVungleAdViewed(bool isComplete) override;
    void onVungleAdReward(const std::string& name) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // The back key gives the battle up: the stage is lost and the player goes back to the
    // missions, as the pause menu's exit does.
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

protected:
    ResultFailLayer() = default;

private:
    void showFirstHint();
    static engine::Vec2 hintPlace();
    void revived();
    void showBalance(engine::Ref* object = nullptr);
    engine::Menu* menu_ = nullptr;      // a child
    engine::Label* balance_ = nullptr;  // a child: "you have N"; cocoa bought meanwhile shows
    bool done_ = false;             // revived: the popup is on its way out
};

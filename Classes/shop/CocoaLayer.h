// The shop's get-cocoa screen: the four cocoa packs with their market prices (bought through the
// purchase framework, the cocoa arriving with its currency event) and a rewarded video worth one
// cocoa. Without a network it still opens, under a notice. Leans on ShopSubScreen, CocoaPacks,
// the host bridge, RewardedVideo, the video-ad plugin, PlayerInfo and the popups.
#pragma once

#include "platform/ads/VideoAdPlugin.h"
#include "shop/ShopSubScreen.h"

class CocoaLayer : public ShopSubScreen, public platform::ads::VideoAdListener {
public:
    static constexpr int kEntryMenuTag = 1002;
    static constexpr int kPackTagBase = 1520;  // a pack entry's tag is this plus its index
    static constexpr int kVideoTag = 1530;
    static constexpr int kNoticeZ = 100001;
    static constexpr float kPackYs[4] = {1650, 1400, 1150, 900};
    static constexpr float kVideoY = 650;
    // In an entry: the cocoa icon's centre x and the amount ("x 10") left-aligned after it.
    static constexpr float kIconX = 740;
    static constexpr float kAmountGap = 10;
    static constexpr int kAmountTag = 1;

    ZV_CREATE_FUNC(CocoaLayer)
    const char* getClassName() const override { return "CocoaLayer"; }
    bool init() override;

    void onBuy(engine::Ref* sender);
    void onVideo(engine::Ref* sender);
    // One cocoa for a watched video (once, however many reports of it arrive), saved before the
    // balance is redrawn.
    void onVideoDone(engine::Ref* sender);

    void onVungleAdReward(const std::string& name) override { onVideoDone(nullptr); }
    void onVungleFinished() override;

    void onEnter() override;
    void onExit() override;

protected:
    CocoaLayer() = default;

private:
    engine::Node* entry(const std::string& text, float textSize, int amount);
};

// One banner of the shop menu: the daily deals, the limited offers, getting cocoa or the social
// pages. Leans on the "shop" sheet's banner pictures.
#pragma once

#include "engine/core/Layer.h"

class GizmekCell : public engine::Layer {
public:
    // 2 and 4 are both the get-cocoa banner; any other value shows the social page.
    enum TYPE { kDailyDeal = 0, kLimitedOffer = 1, kGetCocoa = 2, kFacebook = 3, kGetCocoaToo = 4 };
    static constexpr int kBannerTag = 1008;
    static constexpr float kBannerX = 560;
    static constexpr float kBannerY = 225;

    static GizmekCell* create(int type);
    const char* getClassName() const override { return "GizmekCell"; }
    bool initWithType(int type);
    // Shows the banner of `type` instead.
    void reset(int type);
    int getType() const { return type_; }

    static const char* bannerFrame(int type);

protected:
    GizmekCell() = default;

private:
    int type_ = kDailyDeal;
};

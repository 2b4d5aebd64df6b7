// What the shop's sub-screens (the deal lists, getting cocoa, the social pages) share: a plain
// node, the back button's menu, the title picture, and the back key, which returns to the shop
// menu ("shop_back"). While a sub-screen is shown the player bar leaves the back key to it
// (GameData::bExitBlock, set again every frame, since a popup or item information closing over
// the sub-screen clears it). Leans on Global, the engine's menu and the notification centre.
#pragma once

#include <string>

#include "engine/core/Layer.h"

class ShopSubScreen : public engine::Layer {
public:
    static constexpr int kPlainNodeTag = 1000;
    static constexpr int kBackMenuTag = 1001;
    static constexpr int kMenuZ = 100;
    static constexpr float kHeaderY = 1890;
    static constexpr float kBackButtonOffset = 460;  // left of the visible centre

    const char* getClassName() const override { return "ShopSubScreen"; }

    // Posts "shop_back".
    virtual void onBack(engine::Ref* sender);
    // Goes back unless an overlay of the sub-screen was up when the frame began (it closes on
    // the key itself); subclasses that own a popup close it first.
    void keyBackClicked() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    ShopSubScreen() = default;
    // The plain node, the back button and `titleFrame` at the top, `rightReserve` units kept
    // free at the header's right end.
    bool initWithTitle(const std::string& titleFrame, float rightReserve = 0);
    // True while something of the sub-screen covers it (a popup, the item information).
    virtual bool isCovered() const;

private:
    bool coveredThisFrame_ = false;
};

// The purchase choice other screens open when cocoa is short: one button per cocoa pack the
// purchase framework sells (its market price, its amount and the cocoa icon), stacked from the
// top of the popup box, and a close button. A press buys the pack; the cocoa arrives through the
// framework's currency event. Leans on BasePopupLayer and CocoaPacks.
#pragma once

#include <vector>

#include "app/BasePopupLayer.h"

class PurchasePopupLayer : public BasePopupLayer {
public:
    static constexpr float kPackButtonWidth = 1000;
    static constexpr float kPackButtonHeight = 230;
    static constexpr float kPackTopGap = 230;  // above the first button, below the box's top: the title
    static constexpr float kPackSpacing = 20;
    static constexpr float kPriceSize = 80;
    static constexpr float kAmountSize = 100;
    static constexpr float kTextMargin = 100;  // from a button's ends
    static constexpr int kPackTagBase = 152;   // a pack button's tag is this plus its index
    static constexpr int kCloseMenuTag = 10;
    static constexpr int kTouchPriority = -128;

    ZV_CREATE_FUNC(PurchasePopupLayer)
    const char* getClassName() const override { return "PurchasePopupLayer"; }
    bool init() override;

    // Buys the pack of the pressed button (its tag).
    void onIapButtonPress(engine::Ref* sender, engine::Control::EventType event);
    void close() override;

    const std::vector<engine::ControlButton*>& getPackButtons() const { return packButtons_; }

    // Swallows every touch: the screen below waits until the popup is closed.
    bool onTouchBegan(engine::Touch*) override { return true; }

protected:
    PurchasePopupLayer() = default;

private:
    void addPackButton(int index);
    std::vector<engine::ControlButton*> packButtons_;  // children of the popup
};

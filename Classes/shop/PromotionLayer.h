// The deal of the day over the hub: the day's regular shop items in a honeycomb, a countdown to
// the next local midnight (when the stock turns) and a button into the shop. Modal: a touch
// outside its buttons, the close button or the back key closes it. Leans on Global's stock,
// ItemData, the screen registry and the engine's clipping node.
#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine

class PromotionLayer : public engine::LayerColor {
public:
    static constexpr float kHeight = 1300;
    static constexpr int kTitleTag = 210;
    static constexpr int kCountdownTag = 200;
    static constexpr int kShopButtonTag = 220;
    static constexpr int kCloseButtonTag = 221;
    static constexpr int kFrontZ = 500;
    static constexpr int kMenuTouchPriority = -130;
    static constexpr int kTouchPriority = -128;
    static constexpr float kCloseMargin = 10;  // the close button's least room to the screen's edge
    static constexpr int kScreenDimTag = 230;
    static constexpr uint8_t kScreenDimOpacity = 130;  // the rest of the screen, under the panel's own dark

    ZV_CREATE_FUNC(PromotionLayer)
    const char* getClassName() const override { return "PromotionLayer"; }
    bool init() override;

    void onShopClicked(engine::Ref* sender);
    void onCloseClicked(engine::Ref* sender);

    static std::string countdownText(int64_t secondsLeft);
    int getShownItems() const { return shownItems_; }
    engine::Menu* getMenu() const { return menu_; }

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch*) override { onCloseClicked(nullptr); }
    void keyBackClicked() override { onCloseClicked(nullptr); }
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    PromotionLayer() = default;

private:
    void addItems();
    void addCaption(engine::Vec2 hexagon, const std::string& name, int price);
    int64_t midnight_ = 0;
    int shownItems_ = 0;
    bool closing_ = false;
    engine::Menu* menu_ = nullptr;        // a child
    engine::Label* countdown_ = nullptr;  // a child
};

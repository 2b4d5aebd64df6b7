// The base of the menu scenes (stage selection, inventory, status, shop, settings): the animated
// background, the border along the top edge and the player bar at the bottom. Subclasses add
// their own layers between the background and the bar. Leans on Global (sheets, visible area),
// the engine's widget files and PlayerBarLayer.
#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Widget;
}
class PlayerBarLayer;

class BaseUIScene : public engine::Scene {
public:
    // The display parameter: kParamCocoaBar gives the player bar with its cocoa panel (the shop),
    // any other value the plain bar.
    enum DISPLAY_PARAM { kParamPlain = 0, kParamCocoaBar = 2 };

    static constexpr const char* kBackgroundFile = "bg_1.json";
    static constexpr const char* kBackgroundAction = "Animation0";
    static constexpr float kBackgroundWidth = 1600;
    static constexpr int kBorderZ = 1000;
    static constexpr int kPlayerBarZ = 1000;

    ZV_CREATE_FUNC(BaseUIScene)
    const char* getClassName() const override { return "BaseUIScene"; }
    // initWithParam(kParamPlain).
    bool init() override;
    bool initWithParam(int param);

    // The stamina shown on the player bar changed; the stage selection reloads its lists.
    virtual void onStaminaUpdate() {}
    // The player bar's button of this very screen was pressed again. Most screens stay as they
    // are; the settings menu goes back to its main menu.
    virtual void onPlayerBarReselect() {}

    // Forwarded to the player bar.
    void refreshItemData();
    void displayCocoaBar();
    void dismissCocoaBar();
    PlayerBarLayer* getPlayerBar() const { return playerBar_; }
    int getDisplayParam() const { return param_; }

    // The player bar of the running scene (or of the one a transition brings in); none when
    // that is not a menu scene.
    static PlayerBarLayer* runningPlayerBar();

    // Plays the background's animation.
    void onEnter() override;

protected:
    BaseUIScene() = default;

private:
    engine::Widget* background_ = nullptr;  // under a child
    engine::Node* border_ = nullptr;        // a child
    PlayerBarLayer* playerBar_ = nullptr;   // a child
    int param_ = kParamPlain;
};

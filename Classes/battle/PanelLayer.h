// The battle's HUD layer: the pause button in the top left corner and the battle's back key.
// The pause button and the back key pause a running battle; the back key resumes a paused
// one; in a tutorial battle the back key returns to the title. Leans on GameSceneTTT, the
// settings store ("is_new_user"), the screen registry and the engine's menus.
#pragma once

#include "engine/core/Layer.h"

class GameSceneTTT;
namespace engine {
class MenuItemSprite;
}

class PanelLayer : public engine::Layer {
public:
    static constexpr int kTagPausePopup = 1001;
    static constexpr int kZPausePopup = 100;  // the pause popup, a child of this layer

    ZV_CREATE_FUNC(PanelLayer)
    bool init() override;
    const char* getClassName() const override { return "PanelLayer"; }

    // The pause button: nothing while the player is still new ("is_new_user"), nor while the
    // battle is already paused; otherwise the battle pauses. The pause popup opens here. Named
    // apart from the engine's per-node pause, which leaving the stage calls.
    void pauseBattle();
    void keyBackClicked() override;

    engine::MenuItemSprite* getPauseButton() const { return pauseButton_; }

protected:
    PanelLayer() = default;

private:
    GameSceneTTT* scene() const;

    engine::MenuItemSprite* pauseButton_ = nullptr;
};

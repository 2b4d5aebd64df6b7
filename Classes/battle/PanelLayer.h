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
    ZV_CREATE_FUNC(PanelLayer)
    bool init() override;
    const char* getClassName() const override { return "PanelLayer"; }

    // The pause button: nothing while the player is still new ("is_new_user"), while the battle is
    // already paused, or while another layer owns the screen (a popup, the result; the tutorial's
    // overlay does not count, it leaves the battle's own controls to the battle); otherwise the
    // battle pauses and the pause popup opens over the whole scene. Named apart from the engine's
    // per-node pause, which leaving the stage calls.
    void pauseBattle();
    void keyBackClicked() override;

    engine::MenuItemSprite* getPauseButton() const { return pauseButton_; }

protected:
    PanelLayer() = default;

private:
    GameSceneTTT* scene() const;

    engine::MenuItemSprite* pauseButton_ = nullptr;
};

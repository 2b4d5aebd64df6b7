// The full-screen information of one owned item: its pictures, its active and passive
// enhancements with their descriptions, its eight queue symbols and its name. Modal: it takes
// every touch; lifting a finger anywhere, or the back key, closes it. While it is shown the menu
// scenes' back key does not leave the scene underneath (GameData::bExitBlock). Opened from the
// inventory grid, the player bar's equipped items and the shop's deal lists. Leans on ItemCard,
// GameData's item table and Global.
#pragma once

#include <string>

#include "engine/core/Layer.h"

class PlayerItem;

class InfoLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -10000;
    static constexpr int kSceneTag = 1006;
    static constexpr int kSceneZ = 5000;
    static constexpr float kDrop = 100;  // shown this far below its own position
    static constexpr int kCardTag = 1;   // the item's card (ItemCard)

    ZV_CREATE_FUNC(InfoLayer)
    bool init() override;
    const char* getClassName() const override { return "InfoLayer"; }
    // Lays out the information of `item`; an item whose kind is not in the item table shows
    // nothing but the backdrop (logged).
    void setItemId(PlayerItem* item);

    // Builds the information of `item` and shows it over `scene` (replacing one shown before).
    static InfoLayer* showOver(engine::Node* scene, PlayerItem* item);

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onTouchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

protected:
    InfoLayer() = default;
};

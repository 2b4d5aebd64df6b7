// The banner of an active item for about two seconds: a band opens across the screen, the
// item's description slides through it and the item's picture pops up and away. Removes itself.
// Leans on the item's record and the game's sheets.
#pragma once

#include "engine/core/Node.h"

class PlayerItem;

class ItemActivePopup : public engine::Node {
public:
    static constexpr int kBandZ = 270;
    static constexpr int kItemZ = 290;
    static constexpr int kTextZ = 300;
    static constexpr float kTextMargin = 50;       // kept clear at each side of the screen
    static constexpr float kTextRoomHeight = 260;  // inside the band (300 tall when open)
    static constexpr float kSeconds = 2.0f;

    static ItemActivePopup* create(PlayerItem* item);
    bool initWithItem(PlayerItem* item);
    const char* getClassName() const override { return "ItemActivePopup"; }

protected:
    ItemActivePopup() = default;
};

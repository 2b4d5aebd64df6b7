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
    // The band opens 440 units tall: the item's picture (220 tall) in its upper part, the
    // description in its lower part, apart.
    static constexpr float kBandOpenScale = 44;
    static constexpr float kPictureRise = 95;      // the picture's centre above the band's
    static constexpr float kTextDrop = 120;        // the description's centre below it
    static constexpr float kTextRoomHeight = 170;  // the description's room, under the picture
    static constexpr int kPictureTag = 1;
    static constexpr float kSeconds = 2.0f;

    static ItemActivePopup* create(PlayerItem* item);
    bool initWithItem(PlayerItem* item);
    const char* getClassName() const override { return "ItemActivePopup"; }

protected:
    ItemActivePopup() = default;
};

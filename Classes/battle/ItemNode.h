// The icon sprite of the board and the queues: a sprite that knows which icon type it shows.
// Types 0 (empty) and 6 (blocked) have no picture and make an imageless sprite. Leans on
// engine::Sprite and the sprite frame cache; the numbering is the one of battle/rules.
#pragma once

#include <string>

#include "battle/rules/LineRules.h"
#include "engine/nodes/Sprite.h"

class ItemNode : public engine::Sprite {
public:
    // One numbering for board cells, queue icons, line results, damage slots and weaknesses.
    enum ITEM_TYPE : int {
        ITEM_TYPE_EMPTY = BattleRules::ICON_EMPTY,
        ITEM_TYPE_EARTH = BattleRules::ICON_EARTH,
        ITEM_TYPE_LIGHTING = BattleRules::ICON_LIGHTING,
        ITEM_TYPE_WIND = BattleRules::ICON_WIND,
        ITEM_TYPE_5ELEMENT = BattleRules::ICON_5ELEMENT,
        ITEM_TYPE_COCOA = BattleRules::ICON_COCOA,
        ITEM_TYPE_BLOCKED = BattleRules::ICON_BLOCKED,
        ITEM_TYPE_FIRE = BattleRules::ICON_FIRE,
        ITEM_TYPE_WATER = BattleRules::ICON_WATER,
    };

    // The icon of a type with its own picture ("icon_earth.png", ...); types 0, 6 and unknown
    // values give an imageless sprite. None when the picture's frame is not loaded.
    static ItemNode* create(ITEM_TYPE type);
    // The icon of a type showing the frame given; none when the frame is not loaded.
    static ItemNode* create(ITEM_TYPE type, const std::string& frameName);

    bool initWithType(ITEM_TYPE type);
    bool initWithType(ITEM_TYPE type, const std::string& frameName);

    // The frame name of a type's picture, "" for types without one.
    static const char* frameNameOfType(int type);
    // Types a player can drop on the board: 1..5, 7 and 8.
    static bool isDroppableType(int type);

    virtual int getItemType() const { return itemType_; }
    virtual void setItemType(int type) { itemType_ = type; }
    void setType(int type) { setItemType(type); }

    const char* getClassName() const override { return "ItemNode"; }
    void describe(engine::NodeDump& dump) const override;

protected:
    ItemNode() = default;

private:
    int itemType_ = ITEM_TYPE_EMPTY;
};

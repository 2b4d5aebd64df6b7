// Cell content and queue icons.
#include "battle/ChessData.h"

#include "engine/base/Log.h"

void ChessData::setFromLayoutValue(int value) {
    type_ = value >= 1 && value < BattleRules::kIconTypeCount ? value : BattleRules::ICON_EMPTY;
    // The mask is taken from the stored type, not from the raw value, so an input of 9 or -1 ends
    // up with the mask of an empty cell and the two fields agree.
    mask_ = BattleRules::matchMask(type_);
}

void ChessData::setFromDroppedIcon(int iconType) {
    setFromLayoutValue(ItemNode::isDroppableType(iconType) ? iconType : BattleRules::ICON_EMPTY);
}

ItemNode* ChessData::generateItemNodeByTypeIndex(int type) {
    if (!ItemNode::isDroppableType(type)) {
        engine::log("something wrong");
        return nullptr;
    }
    return ItemNode::create(static_cast<ItemNode::ITEM_TYPE>(type));
}

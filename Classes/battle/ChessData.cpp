// Cell content and queue icons.
#include "battle/ChessData.h"

#include "engine/base/Log.h"

void ChessData::setChessType(int type) {
    if (type < 1 || type >= BattleRules::kIconTypeCount) type = BattleRules::ICON_EMPTY;
    type_ = type;
    mask_ = BattleRules::matchMask(type);
}

void ChessData::setChessType(ItemNode::ITEM_TYPE type) {
    const int asInt = static_cast<int>(type);
    setChessType(ItemNode::isDroppableType(asInt) ? asInt : static_cast<int>(BattleRules::ICON_EMPTY));
}

ItemNode* ChessData::generateItemNodeByTypeIndex(int type) {
    if (!ItemNode::isDroppableType(type)) {
        engine::log("something wrong");
        return nullptr;
    }
    return ItemNode::create(static_cast<ItemNode::ITEM_TYPE>(type));
}

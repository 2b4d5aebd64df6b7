// One cell of the board: its icon type and the match mask the line tests read. Also makes
// the icons of the queues. Leans on the masks of battle/rules and on ItemNode.
#pragma once

#include <cstdint>

#include "battle/ItemNode.h"
#include "engine/base/Ref.h"

class ChessData : public engine::Ref {
public:
    ZV_CREATE_FUNC(ChessData)
    bool init() { return true; }

    // A stage layout value as cell content, type and mask from the icon table; anything outside
    // 1..8 makes an empty cell (a blocked cell, 6, stays blocked).
    void setFromLayoutValue(int value);
    // A dropped icon's type as cell content: 1..5, 7 and 8 stay, a blocked icon (6) leaves the
    // cell empty, as does anything else.
    void setFromDroppedIcon(int iconType);
    // The same two under their table names: an int is a layout value, an ITEM_TYPE a dropped icon.
    void setChessType(int value) { setFromLayoutValue(value); }
    void setChessType(ItemNode::ITEM_TYPE iconType) { setFromDroppedIcon(iconType); }

    virtual int getType() const { return type_; }
    uint32_t getMask() const { return mask_; }

    // A queue icon of a droppable type (1..5, 7, 8) showing its picture; none otherwise
    // ("something wrong" is logged), and none when the picture is not loaded.
    static ItemNode* generateItemNodeByTypeIndex(int type);

protected:
    ChessData() = default;

private:
    uint32_t mask_ = 0;  // always matchMask(type_)
    int32_t type_ = 0;   // 0..8
};

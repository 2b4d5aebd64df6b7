// Icon sprites by type.
#include "battle/ItemNode.h"

#include "engine/base/Log.h"

namespace {
// Turns an icon type into a sprite through one table indexed by the type number, where an empty
// name marks a type without a picture. Creating by type alone looks the name up and, when there is
// one, goes on to the overload that loads a given frame.
constexpr const char* kFrames[BattleRules::kIconTypeCount] = {
    "", "icon_earth.png", "icon_lighting.png", "icon_wind.png", "icon_5element.png", "icon_cocoa.png",
    "", "icon_fire.png",  "icon_water.png",
};
}  // namespace

const char* ItemNode::frameNameOfType(int type) {
    return type >= 0 && type < BattleRules::kIconTypeCount ? kFrames[type] : "";
}

bool ItemNode::isDroppableType(int type) {
    // The range check alone would let 6 through, since it lies between earth (1) and water (8).
    return type >= ITEM_TYPE_EARTH && type <= ITEM_TYPE_WATER && type != ITEM_TYPE_BLOCKED;
}

ItemNode* ItemNode::create(ITEM_TYPE type) {
    auto* node = new ItemNode();
    return engine::createWithInit(node, node->initWithType(type));
}

ItemNode* ItemNode::create(ITEM_TYPE type, const std::string& frameName) {
    auto* node = new ItemNode();
    return engine::createWithInit(node, node->initWithType(type, frameName));
}

bool ItemNode::initWithType(ITEM_TYPE type) {
    const std::string frame = frameNameOfType(type);
    if (frame.empty()) {
        // A type without a picture still succeeds and keeps its number, instead of failing on a
        // frame lookup.
        if (!Sprite::init()) return false;
        itemType_ = type;
        return true;
    }
    return initWithType(type, frame);
}

bool ItemNode::initWithType(ITEM_TYPE type, const std::string& frameName) {
    // The type is stored only after the frame has loaded, so a failed init leaves itemType_ as it
    // was.
    if (!initWithSpriteFrameName(frameName)) {
        engine::log("ItemNode: no frame \"%s\" for icon type %d", frameName.c_str(), int(type));
        return false;
    }
    itemType_ = type;
    return true;
}

void ItemNode::describe(engine::NodeDump& dump) const {
    Sprite::describe(dump);
    dump.field("itemType", itemType_);
}

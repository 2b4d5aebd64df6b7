// Touches of the battle, handed to the play layer.
#include "battle/NewTouchLayer.h"

#include "battle/GameLayer.h"
#include "battle/GameSceneTTT.h"

// Claims every touch that reaches it and forwards it unchanged, keeping no touch state of its own.
bool NewTouchLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Looked up by tag among the siblings for each event, so no pointer can go stale and the order in
// which the scene adds its layers does not matter.
GameLayer* NewTouchLayer::playLayer() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<GameLayer*>(parent->getChildByTag(GameSceneTTT::kTagGameLayer)) : nullptr;
}

bool NewTouchLayer::onTouchBegan(engine::Touch* touch) {
    if (GameLayer* play = playLayer()) play->onTouchStart(touch);
    // Claimed even when no play layer is found, so the touch goes no further.
    return true;
}

void NewTouchLayer::onTouchMoved(engine::Touch* touch) {
    if (GameLayer* play = playLayer()) play->onTouchMove(touch);
}

void NewTouchLayer::onTouchEnded(engine::Touch* touch) {
    if (GameLayer* play = playLayer()) play->onTouchEnd(touch);
}

void NewTouchLayer::describe(engine::NodeDump& dump) const {
    Layer::describe(dump);
    dump.field("touchEnabled", isTouchEnabled());
}

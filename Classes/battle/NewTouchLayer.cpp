// Touches of the battle, handed to the play layer.
#include "battle/NewTouchLayer.h"

#include "battle/GameLayer.h"
#include "battle/GameSceneTTT.h"

// Follows one finger at a time and passes its events to the play layer, which is looked up among
// the parent's children at each event. The count of fingers down and the id of the followed one
// decide what is passed on; a second finger clears that id, so later moves and lifts are ignored
// until a new touch starts with no other finger down.
bool NewTouchLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

GameLayer* NewTouchLayer::playLayer() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<GameLayer*>(parent->getChildByTag(GameSceneTTT::kTagGameLayer)) : nullptr;
}

bool NewTouchLayer::onTouchBegan(engine::Touch* touch) {
    ++fingersDown_;
    if (fingersDown_ > 1) {
        // Two fingers make no drop: whatever the first one held goes back to its slot.
        cancelDrag();
        return true;
    }
    followed_ = touch->getId();
    if (GameLayer* play = playLayer()) play->onTouchStart(touch);
    return true;
}

void NewTouchLayer::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != followed_) return;
    if (GameLayer* play = playLayer()) play->onTouchMove(touch);
}

void NewTouchLayer::onTouchEnded(engine::Touch* touch) {
    // Read before dropFinger, which clears the followed id.
    const bool followed = touch->getId() == followed_;
    dropFinger(touch->getId());
    if (!followed) return;
    if (GameLayer* play = playLayer()) play->onTouchEnd(touch);
}

void NewTouchLayer::onTouchCancelled(engine::Touch* touch) {
    // Has to run before dropFinger, or the id would no longer match and the icon would not go
    // back.
    if (touch->getId() == followed_) cancelDrag();
    dropFinger(touch->getId());
}

void NewTouchLayer::dropFinger(int id) {
    if (id == followed_) followed_ = kNoFinger;
    if (fingersDown_ > 0) --fingersDown_;
}

void NewTouchLayer::cancelDrag() {
    followed_ = kNoFinger;
    if (GameLayer* play = playLayer()) play->resetDragIcon();
}

void NewTouchLayer::describe(engine::NodeDump& dump) const {
    Layer::describe(dump);
    dump.field("touchEnabled", isTouchEnabled());
}

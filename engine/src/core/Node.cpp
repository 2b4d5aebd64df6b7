// The scene-graph node: tree, transform, colour cascade, lifecycle, schedules and actions.
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ActionManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
// Keeps a tree of nodes and works out, for each, its place among siblings, its transform, its
// displayed colour and opacity, and whether it runs. Child order and transforms are computed
// lazily: changes set dirty flags, and the next reader or visit does the work. Colour and opacity
// are pushed down the tree at once. Schedules and actions live in the director's scheduler and
// action manager, keyed by the node; onEnter resumes them, onExit pauses them and cleanup removes
// them. The arrival counter below is shared by all nodes and settles ties between siblings of
// equal z.
uint32_t nextOrderOfArrival = 0;

// Lower z comes first, and equal z falls back to arrival. A child with z 0 and arrival 5 precedes
// one with z 1 and arrival 2.
bool drawsBefore(const Node* a, const Node* b, uint32_t orderA, uint32_t orderB) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return orderA < orderB;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Schedules hold no reference to their node; none may outlive it.
    scheduler().unscheduleAllForTarget(this);
    // Our children lose their parent but may live on elsewhere.
    for (Node* child : children_) child->parent_ = nullptr;
}

Scheduler& Node::scheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager& Node::actionManager() const { return Director::getInstance()->getActionManager(); }

// --- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child gets harmless defaults here and is turned away by the three-argument overload.
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : kInvalidTag);
}
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Refused silently: to move a node to another parent, remove it from the old one first.
    if (!child || child == this || child->parent_) return;  // a node has one parent
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // Under a running parent the child enters at once, and its second callback follows directly
    // because no transition is awaited. Under a parent that is not running, it waits for that
    // parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
}

// The child is always appended; the list is marked for sorting only if it belongs before the
// current last child. With z values 0, 0, 2, adding another 2 keeps the order, while adding 1
// marks it dirty. The early return leaves the flag alone, so a sort already owed is still done.
void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    child->parent_ = this;
    child->markTransformDirty();
    if (!children_.empty()) {
        Node* last = children_.back();
        if (!drawsBefore(child, last, child->orderOfArrival_, last->orderOfArrival_)) {
            children_.pushBack(child);
            return;
        }
        childrenOrderDirty_ = true;
    }
    children_.pushBack(child);
}

// Several inserts and reorders between two reads cost a single sort.
void Node::sortChildrenIfNeeded() const {
    if (!childrenOrderDirty_) return;
    children_.stableSort([](const Node* a, const Node* b) {
        return drawsBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
    });
    childrenOrderDirty_ = false;
}

const Vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Looks at direct children only, in the list's present order, which may be unsorted; with
// duplicate tags the first one met is returned.
Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child beats a direct match on the second. The node itself is not tested.
Node* Node::findChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
        if (Node* found = child->findChildByName(name)) return found;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // The exit callbacks may remove siblings, or this very child, from us; it is held meanwhile
    // and looked up again afterwards, as its place in the list may have moved or gone.
    RefPtr<Node> held(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Comes after the exit, which paused the child. Without cleanup its schedules and actions stay
    // paused and go on when the child enters again.
    if (cleanup) child->cleanup();
    if (children_.contains(child)) {
        child->parent_ = nullptr;
        children_.eraseObject(child);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Ends only when the list is empty, so children added by exit callbacks are taken out as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit callbacks may add or remove children; take them one at a time from the end.
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number moves the child behind its equals even if z is unchanged: reordering
    // A to 0 among A, B, C, all at 0, gives B, C, A.
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenOrderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // The parent has to know, as its list needs sorting again. Without a parent the value is just
    // stored, and the one-argument addChild uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}
void Node::setContentSize(const Size& size) {
    // The size feeds the transform because the anchor is a fraction of it.
    contentSize_ = size;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Rotation is clockwise in degrees, as screens are laid out. Most nodes never turn: they
    // skip the sine and cosine.
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // Negated because y points up here, where a positive angle would turn counter-clockwise.
        // At 90 degrees c is 0 and s is -1, so the node's x axis points straight down.
        float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // For a size of 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation,
    // the anchor lies at (50, 25). The translation below becomes (200 - 100, 100 - 50) = (100,
    // 50), which puts the anchor exactly on (200, 100).
    Vec2 anchorInPoints(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    float x = position_.x, y = position_.y;
    // The position then names the unscaled corner, yet scaling and turning still happen about the
    // anchor. With position 0, width 100 and anchor 0.5, x becomes 50: the left edge lands on 0 at
    // scale 1 and on -50 at scale 2.
    if (ignoreAnchorPointForPosition_) {
        x += anchorInPoints.x;
        y += anchorInPoints.y;
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // The anchor is the point that sits at the position and about which the node scales and turns.
    t.tx = x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

// Multiplies up the parent chain on each call instead of reading the world transform cached by
// visit, so it is right even before the next drawing. The cost grows with depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// In the parent's coordinates, from this node's own size; children that stick out are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // Squashed flat (a scale of 0 here or above) the node covers no area; the transform has no
    // inverse then, and taking the world point as a local one would hit far from the node.
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    // Testing in local space follows the outline of a turned node, where its world bounding box
    // would also take in the empty corners.
    Vec2 local = toWorld.inverted().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

// --- Colour and opacity ----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // A parent that does not cascade counts as fully opaque.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Starts from the node's own opacity, not the last displayed one, so repeated updates never
    // compound. The product is taken as int and rounded down: 128 under a parent at 128 gives
    // 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's, so white changes nothing and 200 under 100 gives 78.
    displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Children are updated right away; switching the cascade off passes 255, which gives them back
    // their own opacity.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

// --- Lifecycle -------------------------------------------------------------------------------

// Each lifecycle walk works on a snapshot that holds the children, so callbacks may add or remove them.
template <class Fn> static void forEachChildSnapshot(const Vector<Node*>& children, Fn fn) {
    const Vector<Node*> snapshot(children);
    for (Node* child : snapshot) fn(child);
}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChild itself. The check below then skips a child that was removed and added back
    // meanwhile, which already runs.
    running_ = true;
    forEachChildSnapshot(getChildren(), [this](Node* child) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    });
    // Last, so the node's own schedules and actions start only once its children are in place.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSnapshot(getChildren(), [this](Node* child) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSnapshot(getChildren(), [this](Node* child) {
        // An earlier sibling's callback may have taken this child away, and the snapshot would
        // still list it.
        if (child->parent_ == this) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by their callbacks is not entered under a
    // parent that is leaving.
    running_ = false;
    forEachChildSnapshot(getChildren(), [this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
}

// Strips the whole subtree of its actions and schedules, so nodes kept for reuse must set theirs
// up again. The order of children does not matter, so the unsorted list will do.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSnapshot(children_, [](Node* child) { child->cleanup(); });
}

// --- Schedules -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // The paused argument counts only when the scheduler has no entry for this node yet; otherwise
    // the entry's present state applies. A node that is not running thus waits for onEnter to
    // resume it. The lambda holds a bare pointer to the node, which is why the destructor must
    // unschedule.
    scheduler().scheduleUpdate(this, 0, !running_, [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

// Scheduling a key that this node already uses replaces the earlier timer. An interval of 0 fires
// every frame.
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The repeat count is the number of firings after the first. Interval 1, repeat 2 and delay
    // 0.5 fire at 0.5, 1.5 and 2.5 seconds; with no delay the first firing comes after one full
    // interval.
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // With repeat 0 the first firing is also the last, and the scheduler retires the timer before
    // calling, so the callback may schedule the same key again.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
// Takes the per-frame update away too, not just the keyed timers.
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// Affects this node only. Pauses are not counted in the scheduler, so one resume undoes any number
// of them, and entering the scene resumes as well.
void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

void Node::pauseRecursively() {
    pause();
    for (Node* child : children_)
        if (child->running_) child->pauseRecursively();
}

void Node::resumeRecursively() {
    resume();
    for (Node* child : children_)
        if (child->running_) child->resumeRecursively();
}

// --- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused while the node is not running.
    actionManager().addAction(action, this, !running_);
    return action;
}
void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// --- Drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // The whole subtree is skipped, so its cached world transforms may go stale while hidden.
    if (!visible_) return;
    // The parent's dirty flag is passed down only in the frame it changes. Comparing the matrices
    // catches what that misses, such as a parent that moved while this node was hidden.
    const bool dirty = parentDirty || worldDirty_ || !(parentToWorld == parentToWorld_);
    if (dirty) {
        // Reached only after a change; an unmoved subtree reuses its cached matrices without a
        // multiplication.
        worldTransform_ = getNodeToParentTransform().then(parentToWorld);
        parentToWorld_ = parentToWorld;
        worldDirty_ = false;
    }
    const AffineTransform& nodeToWorld = worldTransform_;
    sortChildrenIfNeeded();
    // Indexing (not iterators) and holding the child being drawn keep the walk safe even if
    // drawing changes the tree; the walk allocates nothing, as it runs for every node every frame.
    size_t i = 0;
    // Children with negative z go beneath the node's own drawing and the rest above it: z values
    // -1, 0, 3 draw as -1, the node, 0, 3. This relies on the sort above, as the loop stops at the
    // first child that is not negative.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        visitChild(children_[i], renderer, nodeToWorld, dirty);
    draw(renderer, nodeToWorld);
    // Carries on from the index where the first loop stopped and reads the size afresh each turn,
    // as drawing may have changed the list.
    for (; i < children_.size(); ++i) visitChild(children_[i], renderer, nodeToWorld, dirty);
}

void Node::visitChild(Node* child, Renderer& renderer, const AffineTransform& nodeToWorld, bool dirty) {
    // Held through its visit, which may remove it from us.
    RefPtr<Node> held(child);
    child->visit(renderer, nodeToWorld, dirty);
}

void Node::setUserObject(Ref* object) { userObject_ = object; }

}  // namespace engine

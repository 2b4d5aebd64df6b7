// The scene-graph node: a transform (position, anchor, scale x/y, rotation), a colour and an
// opacity that can cascade to children, visibility, a content size, a tag, a z-order, and
// children drawn in z order (then in order of arrival). A node that is part of the running
// scene is "running": it has received onEnter and its schedules and actions tick.
//
// Children may be added or removed from inside a traversal or a callback: the traversal works
// on a snapshot and skips children removed meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class NodeDump;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ZV_CREATE_FUNC(Node)
    virtual bool init() { return true; }
    // The class name reported in scene dumps; every subclass reports its own.
    virtual const char* getClassName() const { return "Node"; }
    ~Node() override;

    // --- Tree -----------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z, then arrival).
    const Vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Stops the removed node's actions and schedules when `cleanup` is true.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void reorderChild(Node* child, int localZOrder);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The first descendant (depth first) with this name, or none.
    Node* findChildByName(const std::string& name) const;

    // --- Transform (design units, degrees clockwise) ---------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // (0,0) is the bottom left corner of the content, (1,1) the top right. Default (0,0); sprites use (0.5,0.5).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // When set the node is placed by its bottom left corner whatever its anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The common scale; meaningful when x and y agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Parent space <- node space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle in world space (design units of the screen).
    Rect getWorldBoundingBox() const;
    // Whether a world point lies inside the node's content rectangle (rotation and scale included).
    bool hitTest(const Vec2& worldPoint) const;

    // --- Colour and opacity ----------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // With cascade on, children multiply their own opacity (colour) by this node's displayed one.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Lifecycle -------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and schedule of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Schedules (delivered only while running and not paused) ------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls `callback(dt)` every `interval` seconds (0: every frame), `repeat` more times after
    // the first (kRepeatForever for ever), the first time after `delay`.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses (resumes) this node's schedules and actions; not its children's.
    virtual void pause();
    virtual void resume();
    // Pauses this node and every running descendant (nodes not running are skipped with their children).
    void pauseRecursively();
    void resumeRecursively();

    // --- Actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Drawing ---------------------------------------------------------------------------
    // Draws the children with negative z, then this node, then the rest, each with its world
    // transform. The world transform is kept between frames and made again only when this node's
    // transform changed, `parentDirty` says the parent's did, or `parentToWorld` differs from the
    // last visit's.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node's own content; `nodeToWorld` maps content space to world design units.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // --- Scene dumps -----------------------------------------------------------------------
    // Adds this class's own fields (sprite frame, label text, ...) to the dump; call the parent's.
    virtual void describe(NodeDump& dump) const {}

    // Any object the owner wants to keep with the node (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    static constexpr unsigned kRepeatForever = 0xffffffffu;

protected:
    Node();
    void sortChildrenIfNeeded() const;
    // Something the node's own transform depends on changed: it is rebuilt on next use, and the
    // world transforms of the node and its descendants at the next visit.
    void markTransformDirty() { transformDirty_ = worldDirty_ = true; }

    Scheduler& scheduler() const;
    ActionManager& actionManager() const;

private:
    void detachChild(Node* child, bool cleanup);
    static void visitChild(Node* child, Renderer& renderer, const AffineTransform& nodeToWorld, bool dirty);
    void insertChild(Node* child, int localZOrder);

    Node* parent_ = nullptr;
    mutable Vector<Node*> children_;
    mutable bool childrenOrderDirty_ = false;
    uint32_t orderOfArrival_ = 0;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    // Node space -> world, as of the last visit, and the parent's world transform it was made from.
    bool worldDirty_ = true;
    AffineTransform worldTransform_, parentToWorld_;

    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
    RefPtr<Ref> userObject_;
};

// The fields of one node in a scene dump, filled by Node::describe overrides.
class NodeDump {
public:
    virtual ~NodeDump() = default;
    virtual void field(const char* key, const std::string& value) = 0;
    virtual void field(const char* key, double value) = 0;
    virtual void field(const char* key, bool value) = 0;
    void field(const char* key, const char* value) { field(key, std::string(value ? value : "")); }
    void field(const char* key, int value) { field(key, static_cast<double>(value)); }
};

}  // namespace engine

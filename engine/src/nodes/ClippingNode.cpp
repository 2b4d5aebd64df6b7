// Clipping nodes: the stencil is drawn into the renderer's mask, then the children inside it.
#include "engine/nodes/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    auto* node = new ClippingNode();
    return createWithInit(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return createWithInit(node, node->init(stencil));
}

bool ClippingNode::init() { return init(nullptr); }

// Goes through setStencil, which does not enter the stencil yet unless this node is already
// running.
bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not send it through an exit and a new enter.
    if (stencil == stencil_) return;
    // The old stencil leaves the scene before the pointer is replaced; the new one enters at once
    // if this node is running, because onEnter has already passed and will not do it.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

// The stencil is held apart from the children, so the lifecycle calls are passed to it by hand. It
// enters after this node and exits before it.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible()) return;
    // Without a stencil, or when the renderer refuses the mask, the children are drawn unclipped
    // and endClip is not reached.
    if (!stencil_ || !renderer.beginClipMask(alphaThreshold_)) {
        Node::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    AffineTransform nodeToWorld = getNodeToParentTransform().then(parentToWorld);
    // The stencil is placed in this node's space, like a child. A hidden stencil marks nothing.
    RefPtr<Node> stencil = stencil_;  // held through its visit, which may replace it
    stencil->visit(renderer, nodeToWorld, parentDirty);
    renderer.beginClipContent(inverted_);
    // This gets parentToWorld, not nodeToWorld, as in the unclipped path above; using nodeToWorld
    // would apply this node's transform twice.
    Node::visit(renderer, parentToWorld, parentDirty);
    renderer.endClip();
}

void ClippingNode::describe(NodeDump& dump) const {
    Node::describe(dump);
    dump.field("alphaThreshold", double(alphaThreshold_));
    dump.field("inverted", inverted_);
}

}  // namespace engine

// A clipping node: its children are drawn only where its stencil node draws (or, inverted,
// only where it does not). With an alpha threshold below 1 only the stencil's texels whose
// alpha is above the threshold count; at 1 its whole quads do. Clipping uses the stencil
// buffer, so any shape and nesting up to the renderer's depth works. The stencil is not drawn
// itself; it runs (actions, schedules) along with the clipping node.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;
    const char* getClassName() const override { return "ClippingNode"; }

    // Retained; none: the children are drawn unclipped.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // 0-1, default 1.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    void describe(NodeDump& dump) const override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine

// The layers on top: whatever stands over a screen and owns the player's attention (a popup, an
// overlay, a pause menu) is pushed here while it runs and taken off when it goes, in the order
// they came. The top shown layer gets every touch and the back key; nothing under it does,
// unless the top layer lets that touch (or the back key) through to the next one down, as a
// guiding overlay does inside its window. Touch priorities still order the controls of one
// layer. Layers join and leave through Layer::setModal; the director's touch and back-key
// dispatchers ask this stack before serving a handler. Leans on Node (ancestry, visibility).
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Layer;
class Node;
class Touch;

class ModalStack {
public:
    // A layer already on the stack keeps its place.
    void push(Layer* layer);
    void remove(Layer* layer);
    bool contains(const Layer* layer) const;
    // The topmost layer that is shown (it and its ancestors visible, and running), or none.
    Layer* top() const;
    bool empty() const { return top() == nullptr; }
    // Bottom first.
    const std::vector<Layer*>& layers() const { return layers_; }

    // Whether a control of `node` may take `touch`: the node is shown, and it stands in the top
    // layer or below layers that all let this touch through. None means a handler of no node,
    // which counts as standing on the screen.
    bool admitsTouch(const Node* node, const Touch& touch) const;
    // Whether a back-key handler of `node` hears the key: it stands in the first layer from the
    // top that keeps the key (or on the screen when every layer lets it through) and in no layer
    // above that one.
    bool admitsBackKey(const Node* node) const;

    // Called after every change of the stack (the dispatchers review the touches in progress).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void clear();

    static bool isShown(const Node* node);
    static bool isWithin(const Node* node, const Node* ancestor);

private:
    void changed();
    std::vector<const Layer*> shownLayersTopFirst() const;

    std::vector<Layer*> layers_;  // bottom first, in the order they were pushed
    std::function<void()> onChange_;
};

}  // namespace engine

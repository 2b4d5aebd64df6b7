// The stack of layers on top and the questions the dispatchers ask it.
#include "engine/input/ModalStack.h"

#include <algorithm>

#include "engine/core/Layer.h"

namespace engine {

// Keeps the layers in the order they were pushed and answers, for a given node, whether a touch or
// the back key may reach it. Both questions first require the node to be shown, then walk the
// shown layers from the newest down until one holds the node or blocks the input. A push or remove
// that alters nothing, such as a null or repeated layer, does not call the change callback.
void ModalStack::push(Layer* layer) {
    if (!layer || contains(layer)) return;
    layers_.push_back(layer);
    changed();
}

void ModalStack::remove(Layer* layer) {
    auto it = std::find(layers_.begin(), layers_.end(), layer);
    if (it == layers_.end()) return;
    layers_.erase(it);
    changed();
}

void ModalStack::clear() { layers_.clear(); }

bool ModalStack::contains(const Layer* layer) const {
    return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

// One hidden ancestor is enough to hide a node, and a null node is never shown.
bool ModalStack::isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node && node->isRunning();
}

bool ModalStack::isWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

std::vector<const Layer*> ModalStack::shownLayersTopFirst() const {
    std::vector<const Layer*> shown;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (isShown(*it)) shown.push_back(*it);
    return shown;
}

Layer* ModalStack::top() const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (isShown(*it)) return *it;
    return nullptr;
}

// A null node lies in no layer, so it needs the consent of every shown layer. With B shown above
// A, a node in A needs only B to let the touch through.
bool ModalStack::admitsTouch(const Node* node, const Touch& touch) const {
    if (node && !isShown(node)) return false;
    for (const Layer* layer : shownLayersTopFirst()) {
        if (node && isWithin(node, layer)) return true;
        if (!layer->letsTouchThrough(touch)) return false;
    }
    return true;
}

bool ModalStack::admitsBackKey(const Node* node) const {
    if (node && !isShown(node)) return false;
    for (const Layer* layer : shownLayersTopFirst()) {
        if (node && isWithin(node, layer)) return !layer->letsBackKeyThrough();
        if (!layer->letsBackKeyThrough()) return false;
    }
    return true;
}

void ModalStack::changed() {
    if (onChange_) onChange_();
}

}  // namespace engine

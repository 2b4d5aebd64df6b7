// FadeLayer: opacity passed on to the content, the back key handed to the owner.
#include "online/FadeLayer.h"

bool FadeLayer::init() {
    if (!engine::Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void FadeLayer::setOpacity(uint8_t opacity) {
    // Every child lets the layer's opacity reach what it holds (a button's title and frame).
    for (engine::Node* child : getChildren()) child->setCascadeOpacityEnabled(true);
    engine::Layer::setOpacity(opacity);
}

void FadeLayer::addChild(engine::Node* child, int localZOrder, int tag) {
    if (child) child->setCascadeOpacityEnabled(true);
    engine::Layer::addChild(child, localZOrder, tag);
}

void FadeLayer::keyBackClicked() {
    if (onBack_) onBack_();
}

// TouchLayer: a layer registered for touches from its creation.
#include "tutorial/TouchLayer.h"

bool TouchLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

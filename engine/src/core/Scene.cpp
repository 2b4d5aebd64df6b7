// Scenes and layers: full-screen roots placed by their corner; layers register their touch and
// back-key handlers while they run.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/input/ModalStack.h"

namespace engine {

// Sizes scenes and layers to the director's window size, and keeps a layer's touch and keypad
// registrations in step with its running state. The setters return early when nothing changes and
// otherwise store the new value first. They reach a dispatcher only while the layer runs; before
// that the stored values wait for onEnter, which registers with them.
bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // A layer that is not running only remembers the flag. Registering here as well would add the
    // handler twice, because onEnter registers every enabled layer.
    if (!isRunning()) return;
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) Director::getInstance()->getTouchDispatcher().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchEnabled_ && isRunning()) Director::getInstance()->getTouchDispatcher().setSwallowsTouches(this, swallows);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    auto& keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad.addHandler(this);
    } else {
        keypad.removeHandler(this);
    }
}

void Layer::setModal(bool modal) {
    if (modal_ == modal) return;
    modal_ = modal;
    if (!isRunning()) return;
    auto& stack = Director::getInstance()->getModalStack();
    if (modal) {
        stack.push(this);
    } else {
        stack.remove(this);
    }
}

void Layer::describe(NodeDump& dump) const {
    if (!modal_) return;
    const auto& layers = Director::getInstance()->getModalStack().layers();
    const auto at = std::find(layers.begin(), layers.end(), this);
    dump.field("modalLevel", at == layers.end() ? 0 : static_cast<int>(at - layers.begin()) + 1);
}

void Layer::registerTouch() {
    Director::getInstance()->getTouchDispatcher().addTargetedHandler(this, touchPriority_, swallowsTouches_);
}

// A layer that stops taking touches hears the ones it holds end as cancelled, so a press or a drag
// it began never hangs waiting for a release that will not come.
void Layer::unregisterTouch() {
    auto& touches = Director::getInstance()->getTouchDispatcher();
    touches.cancelTouchesOf(this);
    touches.removeHandler(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher().addHandler(this);
    Node::onEnter();
    // On the stack once its children run, so the touches it takes over find them in place.
    if (modal_) Director::getInstance()->getModalStack().push(this);
}

void Layer::onExit() {
    if (modal_) Director::getInstance()->getModalStack().remove(this);
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher().removeHandler(this);
    Node::onExit();
}

}  // namespace engine

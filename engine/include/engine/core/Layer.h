// A layer: a full-screen node that can take touches (one targeted handler with its own
// priority and swallow flag) and the back key. Registration follows the running state:
// an enabled layer is registered while it is running. A modal layer (a popup, an overlay) stands
// on the director's modal stack while it runs: while it is the top, it alone gets touches and
// the back key.
#pragma once

#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    ZV_CREATE_FUNC(Layer)
    bool init() override;
    const char* getClassName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower is served first; the default is 0. Changing it while registered re-registers.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // On the modal stack while running. Turning it off while running takes the layer off the
    // stack at once: a layer on its way out (closing, fading) gives the screen back before it
    // is gone.
    void setModal(bool modal);
    bool isModal() const { return modal_; }
    // A modal layer on top may let some touches through to what lies below (a guiding overlay's
    // window), or the back key (the screen below keeps its own).
    virtual bool letsTouchThrough(const Touch& touch) const { return false; }
    virtual bool letsBackKeyThrough() const { return false; }
    const Node* touchNode() const override { return this; }
    const Node* keypadNode() const override { return this; }

    bool onTouchBegan(Touch* touch) override { return false; }

    void onEnter() override;
    void onExit() override;
    // A modal layer's dump carries its place on the stack ("modalLevel", 1 at the bottom; 0 while
    // off it), so a scripted test knows which layer is on top.
    void describe(NodeDump& dump) const override;

protected:
    Layer() = default;

private:
    void registerTouch();
    void unregisterTouch();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
    bool modal_ = false;
};

}  // namespace engine

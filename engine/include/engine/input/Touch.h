// Targeted touch dispatch. Handlers register with a priority (lower is served first) and a
// swallow flag. Among equal priorities the latest registration is served first: a control a
// swallowing layer holds at the layer's own priority enters the stage after it and still gets its
// taps (a handler whose priority or swallow flag changes counts as registered anew). A touch that a swallowing handler claims in `onTouchBegan` goes to no later
// handler; moved, ended and cancelled reach only the handlers that claimed the began.
// Registering or removing handlers while a touch is being dispatched is safe and takes
// effect from the next touch (a removed handler gets nothing more from the current one).
// With a modal stack (the director's), a handler is served only while the stack admits its node:
// a control hidden or covered by a layer on top gets nothing, and a touch it holds when a layer
// comes over it is cancelled. After a change of the stack that a touch itself brought about (a
// button that opens a popup, a popup that closes), a touch that lands right after at the same spot
// counts for nothing: the second tap of a double tap must not take whatever the first revealed.
// Switching a handler's layer off cancels the touches it holds.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ModalStack;
class Node;

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    // Design units, world space (bottom left origin).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

class TouchHandler {
public:
    virtual ~TouchHandler();
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
    // The node the handler belongs to, which the modal stack places; none: a handler of no node.
    virtual const Node* touchNode() const { return nullptr; }
};

class TouchDispatcher {
public:
    static constexpr int kHighestPriority = -2147483647;
    // After a touch changed the layers on top, a touch that begins this soon and this close to it
    // is its double tap's second tap (phones take 300 ms as the longest double tap; the distance,
    // in design units, is a fingertip's wobble).
    static constexpr double kRepeatTapSeconds = 0.3;
    static constexpr float kRepeatTapDistance = 150;
    // A change this soon after a touch ended counts as brought about by it (a popup a button
    // opens on the next frame).
    static constexpr double kCausedBySeconds = 0.05;

    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    // Moves a registered handler to a new place in the order; touches it has claimed stay its own.
    // Both keep the touches the handler has already claimed.
    void setPriority(TouchHandler* handler, int priority);
    void setSwallowsTouches(TouchHandler* handler, bool swallows);
    bool isRegistered(const TouchHandler* handler) const;

    // While disabled (a transition is running) touches are dropped.
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

    // Entry points of the platform: one touch at a time, in design units.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Every touch in progress ends as cancelled (the program goes to the background).
    void cancelAllTouches();
    // The touches `handler` holds end for it as cancelled (it stops taking touches).
    void cancelTouchesOf(TouchHandler* handler);

    // The stack that decides which handlers may be served (not owned; none: all of them).
    // `clock` gives the seconds the repeat-tap wait is measured on.
    void setModalStack(const ModalStack* stack, std::function<double()> clock);
    // The stack changed: touches held by handlers it no longer admits are cancelled.
    void reviewClaims();

private:
    struct Registration {
        TouchHandler* handler;
        int priority;
        bool swallows;
        unsigned order;
        bool removed;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<TouchHandler*> claimedBy;
    };
    void deliver(int id, Vec2 location, int phase);
    ActiveTouch* findActive(int id);
    void applyPending();
    void reregister(TouchHandler* handler, std::optional<int> priority, std::optional<bool> swallows);
    bool admits(const TouchHandler* handler, const Touch& touch) const;
    void cancelClaims(bool all, TouchHandler* only = nullptr);
    void finishDispatch();

    const ModalStack* modal_ = nullptr;
    std::function<double()> clock_;
    double quietUntil_ = 0;  // touches that begin before this (on clock_) near quietAround_ are dropped
    Vec2 quietAround_;
    Vec2 dispatchedAt_;  // where the touch being dispatched is, or the last one was
    double lastEndedAt_ = -1;  // when the last touch ended (on clock_)
    bool reviewPending_ = false;
    std::vector<Registration> handlers_;  // sorted by priority, then the latest registration first
    std::vector<Registration> pendingAdds_;
    std::vector<ActiveTouch> active_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

// The back key: delivered to every registered handler, the most recently registered first.
// With a modal stack, only the handlers of the layer on top hear it (the screen's handlers only
// while no layer is up, or every layer lets the key through).
class KeypadHandler {
public:
    virtual ~KeypadHandler();
    virtual void keyBackClicked() {}
    // The node the handler belongs to, which the modal stack places; none: a handler of no node.
    virtual const Node* keypadNode() const { return nullptr; }
};

class KeypadDispatcher {
public:
    void setModalStack(const ModalStack* stack) { modal_ = stack; }
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    void dispatchBack();
    bool isRegistered(const KeypadHandler* handler) const;

private:
    const ModalStack* modal_ = nullptr;
    std::vector<KeypadHandler*> handlers_;  // in order of registration
};

// Text typed on a keyboard goes to the one focused text field (edit boxes).
class TextInputHandler {
public:
    virtual ~TextInputHandler();
    virtual void insertText(const char* utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnPressed() = 0;
};

class TextInputDispatcher {
public:
    void setFocus(TextInputHandler* handler) { focus_ = handler; }
    void clearFocus(const TextInputHandler* handler) {
        if (focus_ == handler) focus_ = nullptr;
    }
    TextInputHandler* getFocus() const { return focus_; }
    void insertText(const char* utf8) {
        if (focus_) focus_->insertText(utf8);
    }
    void deleteBackward() {
        if (focus_) focus_->deleteBackward();
    }
    void returnPressed() {
        if (focus_) focus_->returnPressed();
    }

private:
    TextInputHandler* focus_ = nullptr;
};

}  // namespace engine

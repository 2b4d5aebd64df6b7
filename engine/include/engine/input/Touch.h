// Targeted touch dispatch. Handlers register with a priority (lower is served first) and a
// swallow flag. Among equal priorities the latest registration is served first: a control a
// swallowing layer holds at the layer's own priority enters the stage after it and still gets its
// taps (a handler whose priority or swallow flag changes counts as registered anew). A touch that a swallowing handler claims in `onTouchBegan` goes to no later
// handler; moved, ended and cancelled reach only the handlers that claimed the began.
// Registering or removing handlers while a touch is being dispatched is safe and takes
// effect from the next touch (a removed handler gets nothing more from the current one).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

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
};

class TouchDispatcher {
public:
    static constexpr int kHighestPriority = -2147483647;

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

    std::vector<Registration> handlers_;  // sorted by priority, then the latest registration first
    std::vector<Registration> pendingAdds_;
    std::vector<ActiveTouch> active_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

// The back key: delivered to every registered handler, the most recently registered first.
class KeypadHandler {
public:
    virtual ~KeypadHandler();
    virtual void keyBackClicked() {}
};

class KeypadDispatcher {
public:
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    void dispatchBack();
    bool isRegistered(const KeypadHandler* handler) const;

private:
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

// Controls and the control button: a touch target with its own priority that reports control
// events (touch down, drag inside/outside/enter/exit, touch up inside/outside, cancel) to
// callbacks with the sender and the event. The button shows one background (usually a
// nine-slice sprite) and one title label per state, zooms a little while pressed when asked to,
// and takes its preferred size, or its title's size with margins.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class Label;

class Control : public Node, public TouchHandler {
public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };
    // Bit flags, so one callback can listen to several events.
    enum EventType : unsigned {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    using Callback = std::function<void(Ref* sender, EventType event)>;
    static constexpr int kDefaultTouchPriority = 1;

    const char* getClassName() const override { return "Control"; }

    // `events` is one or more EventType bits. Callbacks run in the order they were added.
    void addTargetWithActionForControlEvents(Callback callback, unsigned events);
    void removeAllTargets() { handlers_.clear(); }
    void sendActionsForControlEvents(unsigned events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    State getState() const;

    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    bool isTouchInside(const Touch* touch) const;
    const Node* touchNode() const override { return this; }

    void onEnter() override;
    void onExit() override;
    void describe(NodeDump& dump) const override;

protected:
    Control() = default;
    bool init() override;
    virtual void needsLayout() {}
    bool hasVisibleParents() const;

private:
    struct Handler {
        unsigned events;
        Callback callback;
    };
    std::vector<Handler> handlers_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    int touchPriority_ = kDefaultTouchPriority;
};

class ControlButton : public Control {
public:
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kTitleMarginX = 24;  // design units around the title when no size is given
    static constexpr float kTitleMarginY = 12;

    // A button with a title label over a background. Either may be null, not both.
    static ControlButton* create(Label* title, Node* background);
    static ControlButton* create(Node* background) { return create(nullptr, background); }
    // A title made of text in a font, over a background.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize,
                                 Node* background);
    const char* getClassName() const override { return "ControlButton"; }

    void setBackgroundSpriteForState(Node* background, State state);
    Node* getBackgroundSpriteForState(State state) const;
    void setTitleLabelForState(Label* label, State state);
    void setTitleForState(const std::string& title, State state);
    void setTitleColorForState(const Color3B& color, State state);
    Label* getTitleLabel() const { return currentTitle_; }

    // The size the button takes; (0, 0) lets the title decide.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }

    void setHighlighted(bool highlighted) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ControlButton() = default;
    bool initWithTitleAndBackground(Label* title, Node* background);
    void needsLayout() override;

private:
    template <class T> T* forState(const std::map<State, T*>& byState, State state) const;
    template <class T> void setLookForState(std::map<State, T*>& looks, T*& current, T* look, State state, int z);

    std::map<State, Node*> backgrounds_;  // children, shown one at a time
    std::map<State, Label*> titles_;      // children, shown one at a time
    std::map<State, Color3B> titleColors_;
    Node* currentBackground_ = nullptr;
    Label* currentTitle_ = nullptr;
    Size preferredSize_;
    bool zoomOnTouchDown_ = true;
    bool pushed_ = false;
    bool wasInside_ = false;
};

}  // namespace engine

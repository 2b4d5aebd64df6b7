// Controls and the control button.
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

namespace engine {
namespace {
// Implements a touch control that keeps enabled, highlighted and selected flags and reports events
// to registered callbacks, and a button on top of it with a background and a title per state. The
// button's touch handlers update the highlight first and then send the event, so a callback sees
// the new state. getState() reduces the flags to one state, and needsLayout() uses that to choose,
// size and show the looks. A change of flag, look, colour or preferred size therefore ends in a
// layout.
constexpr int kZoomActionTag = 0x5a4f4f4d;
constexpr double kZoomSeconds = 0.05;
}  // namespace

// --- Control -----------------------------------------------------------------------------------

bool Control::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// One handler can cover several events, combined as bits. An empty callback or an event mask of 0
// is ignored.
void Control::addTargetWithActionForControlEvents(Callback callback, unsigned events) {
    if (callback && events) handlers_.push_back(Handler{events, std::move(callback)});
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A callback may remove the control or change its handlers: work on a copy, keep us alive.
    retain();
    std::vector<Handler> handlers = handlers_;
    // Goes through the events from the lowest bit up to VALUE_CHANGED, so that must stay the
    // highest event. A handler registered for two of the bits sent is called twice, each time with
    // a single event.
    for (unsigned bit = 1; bit <= VALUE_CHANGED; bit <<= 1) {
        if (!(events & bit)) continue;
        for (const Handler& h : handlers)
            if (h.events & bit) h.callback(this, static_cast<EventType>(bit));
    }
    release();
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}
void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}
void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

// The order of the tests is the precedence: a selected control that is being pressed reports
// HIGHLIGHTED, and a disabled one reports DISABLED whatever the other flags say.
Control::State Control::getState() const {
    if (!enabled_) return State::DISABLED;
    if (highlighted_) return State::HIGHLIGHTED;
    if (selected_) return State::SELECTED;
    return State::NORMAL;
}

void Control::setTouchPriority(int priority) {
    touchPriority_ = priority;
    auto& touches = Director::getInstance()->getTouchDispatcher();
    // Outside the scene the control isn't registered; the stored value is then used by the next
    // onEnter().
    if (touches.isRegistered(this)) touches.setPriority(this, priority);
}

bool Control::isTouchInside(const Touch* touch) const { return hitTest(touch->getLocation()); }

// Checks the ancestors only; onTouchBegan() tests the control's own visibility separately.
bool Control::hasVisibleParents() const {
    for (const Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Control::onEnter() {
    Node::onEnter();
    Director::getInstance()->getTouchDispatcher().addTargetedHandler(this, touchPriority_, true);
}

void Control::onExit() {
    Director::getInstance()->getTouchDispatcher().removeHandler(this);
    Node::onExit();
}

void Control::describe(NodeDump& dump) const {
    dump.field("enabled", enabled_);
    dump.field("highlighted", highlighted_);
}

// --- ControlButton -----------------------------------------------------------------------------

ControlButton* ControlButton::create(Label* title, Node* background) {
    auto* button = new ControlButton();
    return createWithInit(button, button->initWithTitleAndBackground(title, background));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize,
                                     Node* background) {
    return create(Label::createWithTTF(title, fontName, fontSize), background);
}

bool ControlButton::initWithTitleAndBackground(Label* title, Node* background) {
    // Either part may be missing, but not both. What is given is stored for NORMAL, the state
    // forState() falls back to, so it serves every state until another look is set.
    if (!title && !background) return false;
    Control::init();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    if (background) setBackgroundSpriteForState(background, State::NORMAL);
    if (title) setTitleLabelForState(title, State::NORMAL);
    needsLayout();
    return true;
}

// The look for the state, else the NORMAL one, else null.
template <class T> T* ControlButton::forState(const std::map<State, T*>& byState, State state) const {
    auto it = byState.find(state);
    if (it != byState.end()) return it->second;
    it = byState.find(State::NORMAL);
    return it == byState.end() ? nullptr : it->second;
}

// One state's look: the old one leaves the button unless another state still shows it, and
// the new one (which may be the old one, or another state's) is held while it moves in.
template <class T>
void ControlButton::setLookForState(std::map<State, T*>& looks, T*& current, T* look, State state, int z) {
    // Held because removing it from its present parent could otherwise destroy it before
    // addChild() takes it over.
    if (look) look->retain();
    auto it = looks.find(state);
    if (it != looks.end()) {
        T* old = it->second;
        looks.erase(it);
        // The same node may serve several states. If A is set for NORMAL and SELECTED and SELECTED
        // then gets B, A is still in the map for NORMAL and stays a child. Setting the look a
        // state already has also counts as still shown.
        bool stillShown = old == look;
        for (const auto& entry : looks) stillShown = stillShown || entry.second == old;
        // A look that stays is hidden by the layout below like any other; one that goes is
        // forgotten first.
        if (!stillShown) {
            // needsLayout() starts by hiding the current look, so the pointer must not outlive the
            // node's removal.
            if (old == current) current = nullptr;
            removeChild(old, true);
        }
    }
    // A null look just clears the entry, and the state falls back to NORMAL's look.
    if (look) {
        // A node that is already a child, for instance as another state's look, isn't added again.
        if (look->getParent() != this) {
            look->removeFromParentAndCleanup(false);
            look->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Hidden until the layout picks it, or the looks of several states would show at once.
            look->setVisible(false);
            addChild(look, z);
        }
        looks[state] = look;
        look->release();
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Node* background, State state) {
    setLookForState(backgrounds_, currentBackground_, background, state, -1);
}

Node* ControlButton::getBackgroundSpriteForState(State state) const { return forState(backgrounds_, state); }

void ControlButton::setTitleLabelForState(Label* label, State state) {
    setLookForState(titles_, currentTitle_, label, state, 1);
}

// Changes the state's own label in place, which also shows in any other state sharing that label.
// Without one, a new label is made in the font of the NORMAL title. If there is no NORMAL title
// either, the text is dropped.
void ControlButton::setTitleForState(const std::string& title, State state) {
    auto it = titles_.find(state);
    if (it != titles_.end()) {
        it->second->setString(title);
    } else if (Label* normal = forState(titles_, State::NORMAL)) {
        setTitleLabelForState(Label::createWithTTF(title, normal->getFontName(), normal->getFontSize()), state);
    }
    needsLayout();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    titleColors_[state] = color;
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::needsLayout() {
    State state = getState();
    // The previous looks are hidden before the new ones are chosen. When both are the same node,
    // it is simply shown again further down.
    if (currentBackground_) currentBackground_->setVisible(false);
    if (currentTitle_) currentTitle_->setVisible(false);
    currentBackground_ = forState(backgrounds_, state);
    currentTitle_ = forState(titles_, state);

    Size size = preferredSize_;
    // The preferred size counts only if both sides are positive: 200 x 0 is ignored as a whole.
    // The title plus its margins then sets the size, and the background does so only when there is
    // no title.
    if (size.width <= 0 || size.height <= 0) {
        if (currentTitle_) {
            Size title = currentTitle_->getContentSize();
            size = Size(title.width + 2 * kTitleMarginX, title.height + 2 * kTitleMarginY);
        } else if (currentBackground_) {
            size = currentBackground_->getContentSize();
        }
    }
    setContentSize(size);
    Vec2 centre(size.width / 2, size.height / 2);
    if (currentBackground_) {
        // Every state's background takes the button's size, so switching states never jumps.
        currentBackground_->setContentSize(size);
        currentBackground_->setPosition(centre);
        currentBackground_->setVisible(true);
    }
    if (currentTitle_) {
        auto color = titleColors_.find(state);
        // A state without its own colour uses the NORMAL one. If that isn't set either, the label
        // keeps the colour it has.
        if (color == titleColors_.end()) color = titleColors_.find(State::NORMAL);
        if (color != titleColors_.end()) currentTitle_->setColor(color->second);
        currentTitle_->setPosition(centre);
        currentTitle_->setVisible(true);
    }
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (!zoomOnTouchDown_) return;
    // Stops a zoom still under way, so that two actions don't pull the scale in different
    // directions on a quick press and release.
    stopActionByTag(kZoomActionTag);
    // Grows only during a touch: highlighting from code while pushed_ is false goes to scale 1.
    Action* zoom = ScaleTo::create(kZoomSeconds, highlighted && pushed_ ? kZoomScale : 1.0f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

bool ControlButton::onTouchBegan(Touch* touch) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    // Set before setHighlighted(), which reads it to decide whether to zoom.
    pushed_ = true;
    wasInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    // Disabled or selected during a drag, the button drops its highlight and sends no drag events.
    if (!isEnabled() || !pushed_ || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The event follows from this position and the previous one. After a touch began inside,
    // moving out, staying out and coming back gives DRAG_EXIT, DRAG_OUTSIDE, DRAG_ENTER.
    bool inside = isTouchInside(touch);
    if (inside && !wasInside_) {
        setHighlighted(true);
        sendActionsForControlEvents(DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(DRAG_INSIDE);
    } else if (wasInside_) {
        setHighlighted(false);
        sendActionsForControlEvents(DRAG_EXIT);
    } else {
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
    wasInside_ = inside;
}

void ControlButton::onTouchEnded(Touch* touch) {
    pushed_ = false;
    setHighlighted(false);
    // Decided by where the touch ends, not by the last move.
    sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

// Resets the button as onTouchEnded() does, but reports neither kind of TOUCH_UP, so a handler for
// those isn't triggered.
void ControlButton::onTouchCancelled(Touch*) {
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(TOUCH_CANCEL);
}

}  // namespace engine

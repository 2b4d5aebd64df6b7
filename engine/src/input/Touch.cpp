// Targeted touch dispatch, the back key and text input focus.
#include "engine/input/Touch.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/ModalStack.h"

namespace engine {
namespace {
// Each touch goes through deliver, which offers a new one to the handlers in priority order,
// records who claimed it and sends its later phases to those claimants alone. Handlers may add,
// remove or reprioritise handlers while they run, so dispatching_ counts nested deliveries and
// changes to the list are settled in finishDispatch once it is back at zero. The modal stack
// filters who may claim a touch, and reviewClaims withdraws claims it no longer admits. The back
// key goes to a snapshot of the keypad handlers instead, newest first.
enum Phase { kBegan, kMoved, kEnded, kCancelled };
}

// A handler that dies unregisters itself, so no dispatcher keeps a dangling pointer.
TouchHandler::~TouchHandler() { Director::getInstance()->getTouchDispatcher().removeHandler(this); }
KeypadHandler::~KeypadHandler() { Director::getInstance()->getKeypadDispatcher().removeHandler(this); }
TextInputHandler::~TextInputHandler() { Director::getInstance()->getTextInputDispatcher().clearFocus(this); }

// A handler already registered keeps its priority and swallowing here; setPriority and
// setSwallowsTouches are the way to change them.
void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler || isRegistered(handler)) return;
    Registration r{handler, priority, swallowsTouches, nextOrder_++, false};
    if (dispatching_ > 0) {
        pendingAdds_.push_back(r);  // served from the next touch on
        return;
    }
    // Lower priorities come first, and among equals the newest. Adding priority 0, order 6 to (-1,
    // 2), (0, 5), (0, 3) places it second, ahead of (0, 5).
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), r, [](const Registration& a, const Registration& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
    });
    handlers_.insert(at, r);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    // Entries are only marked, because a delivery further up the call stack may be walking
    // handlers_ by index.
    for (auto& r : handlers_)
        if (r.handler == handler) r.removed = true;
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                                      [handler](const Registration& r) { return r.handler == handler; }),
                       pendingAdds_.end());
    // Claims are nulled at once, even in the middle of a dispatch, so the handler is not called
    // for these touches again.
    for (auto& active : active_)
        std::replace(active.claimedBy.begin(), active.claimedBy.end(), handler, static_cast<TouchHandler*>(nullptr));
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::removeAllHandlers() {
    for (auto& r : handlers_) r.removed = true;
    pendingAdds_.clear();
    // Touches in progress are dropped without a cancel call to their claimants.
    active_.clear();
    if (dispatching_ == 0) applyPending();
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) { reregister(handler, priority, std::nullopt); }

void TouchDispatcher::setSwallowsTouches(TouchHandler* handler, bool swallows) {
    reregister(handler, std::nullopt, swallows);
}

// Replaces the registration with a copy in which only the given values differ. The copy gets a new
// order number, so even a change of swallowing moves the handler ahead of others with the same
// priority.
void TouchDispatcher::reregister(TouchHandler* handler, std::optional<int> priority, std::optional<bool> swallows) {
    // Only the registration changes: touches the handler has claimed stay its own, so it still
    // hears how they end (a popup raising the menu under the finger must not strand it).
    auto live = [handler](const Registration& r) { return r.handler == handler && !r.removed; };
    auto it = std::find_if(handlers_.begin(), handlers_.end(), live);
    Registration old{};
    if (it != handlers_.end()) {
        old = *it;
        it->removed = true;
    } else {
        auto pending = std::find_if(pendingAdds_.begin(), pendingAdds_.end(), live);
        if (pending == pendingAdds_.end()) return;
        old = *pending;
        pendingAdds_.erase(pending);
    }
    // During a dispatch the old entry stays marked and the new one waits in pendingAdds_.
    // isRegistered looks there too, so the handler still counts as registered and goes on
    // receiving its touches.
    if (dispatching_ == 0) applyPending();
    addTargetedHandler(handler, priority.value_or(old.priority), swallows.value_or(old.swallows));
}

bool TouchDispatcher::isRegistered(const TouchHandler* handler) const {
    auto live = [handler](const Registration& r) { return r.handler == handler && !r.removed; };
    return std::any_of(handlers_.begin(), handlers_.end(), live) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), live);
}

void TouchDispatcher::applyPending() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Registration& r) { return r.removed; }),
                    handlers_.end());
    // The waiting list must be emptied before the adds: addTargetedHandler would otherwise find
    // each handler still in it and ignore it as already registered.
    std::vector<Registration> adds;
    adds.swap(pendingAdds_);
    for (auto& r : adds) addTargetedHandler(r.handler, r.priority, r.swallows);
}

TouchDispatcher::ActiveTouch* TouchDispatcher::findActive(int id) {
    for (auto& active : active_)
        if (active.touch.getId() == id) return &active;
    return nullptr;
}

// Times taken from the previous clock mean nothing to the new one, so the quiet period and the
// last end are reset; -1 stands for no touch ended yet. Without a clock no quiet period ever
// starts.
void TouchDispatcher::setModalStack(const ModalStack* stack, std::function<double()> clock) {
    modal_ = stack;
    clock_ = std::move(clock);
    quietUntil_ = 0;
    lastEndedAt_ = -1;
}

bool TouchDispatcher::admits(const TouchHandler* handler, const Touch& touch) const {
    return !modal_ || modal_->admitsTouch(handler->touchNode(), touch);
}

void TouchDispatcher::reviewClaims() {
    // A touch brought the change about (during its dispatch, or just after it ended): a second tap
    // of it must not land on what it revealed.
    const bool causedByTouch = dispatching_ > 0 || (clock_ && lastEndedAt_ >= 0 && clock_() - lastEndedAt_ <= kCausedBySeconds);
    if (causedByTouch && clock_) {
        quietUntil_ = clock_() + kRepeatTapSeconds;
        quietAround_ = dispatchedAt_;
    }
    // Claims made by a began still being delivered are not recorded yet, so the check waits until
    // the outermost dispatch has finished.
    if (dispatching_ > 0) {
        reviewPending_ = true;
        return;
    }
    cancelClaims(false);
}

void TouchDispatcher::cancelAllTouches() { cancelClaims(true); }

// A null handler selects nobody in particular, which makes this the ordinary check of all claims.
void TouchDispatcher::cancelTouchesOf(TouchHandler* handler) { cancelClaims(false, handler); }

// With all set every claim goes, with a handler given only its own, and otherwise those whose
// handler is unregistered or no longer admitted.
void TouchDispatcher::cancelClaims(bool all, TouchHandler* only) {
    struct Cancel {
        TouchHandler* handler;
        Touch touch;
    };
    // The calls are gathered first and made after active_ is settled, since a handler's reaction
    // may change active_ and invalidate the loops over it.
    std::vector<Cancel> cancels;
    for (auto& active : active_)
        for (TouchHandler*& h : active.claimedBy) {
            if (!h || (only && h != only)) continue;
            if (all || only || !isRegistered(h) || !admits(h, active.touch)) {
                if (isRegistered(h)) cancels.push_back(Cancel{h, active.touch});
                h = nullptr;
            }
        }
    std::erase_if(active_, [](const ActiveTouch& a) {
        return std::all_of(a.claimedBy.begin(), a.claimedBy.end(), [](TouchHandler* h) { return !h; });
    });
    ++dispatching_;
    // An earlier cancel call may have removed or destroyed this handler, so it is looked up again
    // before use.
    for (Cancel& cancel : cancels)
        if (isRegistered(cancel.handler)) cancel.handler->onTouchCancelled(&cancel.touch);
    if (--dispatching_ == 0) finishDispatch();
}

void TouchDispatcher::finishDispatch() {
    applyPending();
    if (!reviewPending_) return;
    // Cleared before the call, because cancelClaims ends in finishDispatch again and would
    // otherwise recurse without end.
    reviewPending_ = false;
    cancelClaims(false);
}

void TouchDispatcher::touchBegan(int id, Vec2 location) { deliver(id, location, kBegan); }
void TouchDispatcher::touchMoved(int id, Vec2 location) { deliver(id, location, kMoved); }
void TouchDispatcher::touchEnded(int id, Vec2 location) { deliver(id, location, kEnded); }
void TouchDispatcher::touchCancelled(int id, Vec2 location) { deliver(id, location, kCancelled); }

void TouchDispatcher::deliver(int id, Vec2 location, int phase) {
    if (!enabled_) {
        // Touches that began before dispatching stopped are forgotten, not finished later.
        if (phase == kEnded || phase == kCancelled)
            std::erase_if(active_, [id](auto& a) { return a.touch.getId() == id; });
        return;
    }
    // A dropped began adds no entry to active_, so the moves and end that follow it find no
    // claimant.
    if (phase == kBegan && clock_ && clock_() < quietUntil_ && location.distance(quietAround_) < kRepeatTapDistance) {
        engine::log("touch %d dropped: a second tap on what the first one has just opened or closed", id);
        return;
    }
    ++dispatching_;
    dispatchedAt_ = location;
    // Noted before the handlers run, so that a change made shortly after this dispatch can still
    // be traced to the touch.
    if ((phase == kEnded || phase == kCancelled) && clock_) lastEndedAt_ = clock_();
    if (phase == kBegan) {
        std::erase_if(active_, [id](auto& a) { return a.touch.getId() == id; });
        active_.push_back(ActiveTouch{Touch(id, location), {}});
        // The touch object stays at a stable address while handlers see it.
        Touch touch(id, location);
        std::vector<TouchHandler*> claimed;
        // Neither the size nor the order of handlers_ changes during a dispatch, so the index
        // stays valid whatever the handlers do.
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            Registration r = handlers_[i];
            // Admission is asked afresh for each handler, so a layer put on top by one handler
            // already shuts out the next.
            if (r.removed || !admits(r.handler, touch)) continue;
            if (r.handler->onTouchBegan(&touch)) {
                claimed.push_back(r.handler);
                if (r.swallows) break;
            }
        }
        // The entry may be gone by now, for instance when a handler called removeAllHandlers; the
        // claims just made are then dropped.
        if (ActiveTouch* active = findActive(id)) {
            // A handler removed while the began ran must not hear the rest of the touch.
            for (TouchHandler* h : claimed)
                if (isRegistered(h)) active->claimedBy.push_back(h);
            if (active->claimedBy.empty()) std::erase_if(active_, [id](auto& a) { return a.touch.getId() == id; });
        }
    } else if (ActiveTouch* found = findActive(id)) {
        found->touch.moveTo(location);
        Touch touch = found->touch;
        // Touch and claimants are copied because a handler may begin or cancel touches, which can
        // leave found dangling.
        std::vector<TouchHandler*> claimedBy = found->claimedBy;
        // An ending touch leaves active_ before its handlers hear of it, so a cancelAllTouches
        // call from one of them cannot cancel it as well.
        if (phase != kMoved) std::erase_if(active_, [id](auto& a) { return a.touch.getId() == id; });
        for (size_t i = 0; i < claimedBy.size(); ++i) {
            TouchHandler* h = claimedBy[i];
            if (!h || !isRegistered(h)) continue;
            if (phase == kMoved) {
                h->onTouchMoved(&touch);
            } else if (phase == kEnded) {
                h->onTouchEnded(&touch);
            } else {
                h->onTouchCancelled(&touch);
            }
        }
    }
    if (--dispatching_ == 0) finishDispatch();
}

// Appending makes the newest handler the first to hear the key; one added during a press waits for
// the next press.
void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    if (handler && !isRegistered(handler)) handlers_.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    // The slot is only nulled here; dispatchBack sweeps out the nulls before and after each press.
    std::replace(handlers_.begin(), handlers_.end(), handler, static_cast<KeypadHandler*>(nullptr));
}

bool KeypadDispatcher::isRegistered(const KeypadHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void KeypadDispatcher::dispatchBack() {
    // The loop below dereferences each entry, so nulls left by removals since the last press have
    // to go first.
    std::erase(handlers_, nullptr);
    // Newest first; handlers removed by an earlier handler's reaction are skipped (set to null).
    // Who hears the key is settled before anyone reacts: a layer on top that closes on it must not
    // hand the same press to the layer it uncovers.
    std::vector<KeypadHandler*> snapshot;
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (!modal_ || modal_->admitsBackKey((*it)->keypadNode())) snapshot.push_back(*it);
    if (snapshot.empty() && modal_ && !modal_->empty()) engine::log("back key: the layer on top takes no back key");
    // Nobody swallows the key: every handler in the snapshot that is still registered hears it.
    for (KeypadHandler* h : snapshot)
        if (isRegistered(h)) h->keyBackClicked();
    std::erase(handlers_, nullptr);
}

}  // namespace engine

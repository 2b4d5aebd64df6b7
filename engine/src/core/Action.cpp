// The base of every action: target bookkeeping, and how interval and instant actions turn
// frame deltas into normalised time. Leans on Node only through the pointers it keeps.
#include "engine/core/Action.h"

#include <algorithm>

#include "Seconds.h"
#include "SmallPool.h"

namespace engine {
void* Action::operator new(size_t size) { return detail::poolFor<Action>().take(size); }
void Action::operator delete(void* memory, size_t size) { detail::poolFor<Action>().give(memory, size); }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

bool ActionInterval::initWithDuration(double duration) {
    // A zero duration is allowed (it finishes in its first step); a negative one is taken as zero.
    duration_ = detail::exactSeconds(duration);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    double t = 1.0;
    // Within a microsecond of the end is the end: sixty steps of 1/60 finish a 1 s action.
    if (duration_ > kTimeEpsilon && elapsed_ < duration_ - kTimeEpsilon) t = std::max(0.0, elapsed_ / duration_);
    advanceTo(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double dt) {
    if (done_) return;
    done_ = true;  // first, so a callback that inspects the action sees it done
    advanceTo(1.0);
}

}  // namespace engine

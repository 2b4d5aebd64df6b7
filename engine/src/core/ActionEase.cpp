// The easing wrappers and their curves. Leans on ActionInterval (the wrapped action gets the
// eased time through advanceTo, in double precision).
#include "engine/core/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Wraps an interval action so that its progress follows a curve instead of running evenly. The
// wrapper does the timekeeping: its own step yields a time from 0 to 1, advanceTo bends that
// through the subclass's ease(), and the wrapped action receives the result through advanceTo
// without being stepped itself. Cloning copies the wrapped action under the same curve, and
// reversing pairs the reversed action with the mirrored curve.
constexpr double kBackOvershoot = 1.70158;

// Four parabolas that meet at 1, with low points at 0.75, 0.9375 and 0.984375. Since 7.5625 is
// 2.75 squared, the first piece reaches exactly 1 at t = 1/2.75; t = 0.5 falls in the second piece
// and gives 0.765625. Changing one constant alone breaks the joins.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// create(): allocate, wrap, autorelease; none (with a log line) without an action.
template <class T, class... Rate> T* wrap(const char* name, ActionInterval* action, Rate... rate) {
    if (!action) {
        log("%s: no action to ease", name);
        return nullptr;
    }
    auto* ease = new T();
    return createWithInit(ease, ease->initWithAction(action, rate...));
}

// The reversed action under another curve; none when the action has no reverse.
template <class T, class... Rate> ActionInterval* reversedWith(const ActionInterval* inner, Rate... rate) {
    // A null reverse is caught here, before create() would log it as a missing action.
    ActionInterval* back = inner->reverse();
    return back ? T::create(back, rate...) : nullptr;
}

}  // namespace

// --- The wrapper ------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // The action is used unchecked here; wrap() has already turned null away. Taking its duration
    // makes both cover the same span.
    inner_ = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The wrapped action needs its own start, since it gets only advanceTo calls afterwards.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // An inner action without a target was not started or has already stopped, so it is left
    // alone.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// Only the ends are fixed: between them a curve may leave 0 to 1, as the back curves do, so the
// wrapped action must accept such times.
void ActionEase::advanceTo(double t) {
    // The ends are pinned so that the wrapped action finishes on its exact final state.
    double eased = t <= 0 ? 0.0 : t >= 1 ? 1.0 : ease(t);
    inner_->advanceTo(eased);
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

// --- Power curves -----------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return wrap<EaseIn>("EaseIn", action, rate); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// Played backwards, a curve f becomes 1 - f(1 - t), which turns this one into EaseOut at the same
// rate.
ActionInterval* EaseIn::reverse() const { return reversedWith<EaseOut>(inner_, rate_); }
// A rate of 1 is linear and a larger one starts slower: rate 2 at t = 0.5 gives 0.25, where
// EaseOut gives 0.75.
double EaseIn::ease(double t) const { return std::pow(t, static_cast<double>(rate_)); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return wrap<EaseOut>("EaseOut", action, rate); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionInterval* EaseOut::reverse() const { return reversedWith<EaseIn>(inner_, rate_); }
double EaseOut::ease(double t) const { return 1.0 - std::pow(1.0 - t, static_cast<double>(rate_)); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return wrap<EaseInOut>("EaseInOut", action, rate); }
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
// The curve is symmetric about its middle, so it is its own mirror.
ActionInterval* EaseInOut::reverse() const { return reversedWith<EaseInOut>(inner_, rate_); }
// Each half is a power curve squeezed into half the time and range, meeting at 0.5: with rate 2, t
// = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double EaseInOut::ease(double t) const {
    double rate = rate_;
    if (t < 0.5) return 0.5 * std::pow(2.0 * t, rate);
    return 1.0 - 0.5 * std::pow(2.0 * (1.0 - t), rate);
}

// --- Exponential ------------------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return wrap<EaseExponentialIn>("EaseExponentialIn", action);
}
EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }
ActionInterval* EaseExponentialIn::reverse() const { return reversedWith<EaseExponentialOut>(inner_); }
// The power alone would give 2^-10, about 0.001, at t = 0, hence the exact case; t = 0.5 gives
// 0.03125.
double EaseExponentialIn::ease(double t) const { return t == 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return wrap<EaseExponentialOut>("EaseExponentialOut", action);
}
EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }
ActionInterval* EaseExponentialOut::reverse() const { return reversedWith<EaseExponentialIn>(inner_); }
double EaseExponentialOut::ease(double t) const { return t == 1 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t); }

// --- Back -------------------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return wrap<EaseBackIn>("EaseBackIn", action); }
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
ActionInterval* EaseBackIn::reverse() const { return reversedWith<EaseBackOut>(inner_); }
// Negative until t is about 0.63, so the action first backs away from its start, by about a tenth
// of its range at most; t = 0.5 gives about -0.088.
double EaseBackIn::ease(double t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return wrap<EaseBackOut>("EaseBackOut", action); }
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
ActionInterval* EaseBackOut::reverse() const { return reversedWith<EaseBackIn>(inner_); }
// EaseBackIn mirrored: it passes 1 at about t = 0.37, peaks near 1.1 and settles back to 1.
double EaseBackOut::ease(double t) const {
    t -= 1.0;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1.0;
}

// --- Bounce -----------------------------------------------------------------------------------

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return wrap<EaseBounceIn>("EaseBounceIn", action); }
EaseBounceIn* EaseBounceIn::clone() const { return create(inner_->clone()); }
ActionInterval* EaseBounceIn::reverse() const { return reversedWith<EaseBounceOut>(inner_); }
double EaseBounceIn::ease(double t) const { return 1.0 - bounceOut(1.0 - t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return wrap<EaseBounceOut>("EaseBounceOut", action); }
EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }
ActionInterval* EaseBounceOut::reverse() const { return reversedWith<EaseBounceIn>(inner_); }
double EaseBounceOut::ease(double t) const { return bounceOut(t); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return wrap<EaseBounceInOut>("EaseBounceInOut", action);
}
EaseBounceInOut* EaseBounceInOut::clone() const { return create(inner_->clone()); }
ActionInterval* EaseBounceInOut::reverse() const { return reversedWith<EaseBounceInOut>(inner_); }
// The first half is the bounce-in curve and the second the bounce-out, each at half size and
// meeting at 0.5: t = 0.25 gives about 0.117 and t = 0.75 about 0.883.
double EaseBounceInOut::ease(double t) const {
    if (t < 0.5) return (1.0 - bounceOut(1.0 - 2.0 * t)) * 0.5;
    return bounceOut(2.0 * t - 1.0) * 0.5 + 0.5;
}

}  // namespace engine

// StepAction: a wrapped interval action advanced in discrete jumps.
#include "online/StepAction.h"

namespace Ovantis {

// Keeps its own clock beside the wrapped action's and feeds that action fixed slices of time.
// Starting resets the clock and step counter, so the same object can be run again.
StepAction* StepAction::create(engine::ActionInterval* action, int steps) {
    auto* stepAction = new StepAction();
    return engine::createWithInit(stepAction, stepAction->init(action, steps));
}

bool StepAction::init(engine::ActionInterval* action, int steps) {
    if (!action || steps < 1) return false;
    inner_ = action;
    steps_ = steps;
    currentStep_ = 1;
    innerDuration_ = action->getDuration();
    stepElapsed_ = 0;
    return initWithDuration(innerDuration_);
}

StepAction* StepAction::clone() const { return create(inner_->clone(), steps_); }

StepAction* StepAction::reverse() const {
    engine::ActionInterval* reversed = inner_->reverse();
    return reversed ? create(reversed, steps_) : nullptr;
}

// The wrapped action decides the end, so the last jump, due just after the full duration, is not
// cut off.
bool StepAction::isDone() const { return inner_->isDone(); }

void StepAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    currentStep_ = 1;
    stepElapsed_ = 0;
    inner_->startWithTarget(target);
}

void StepAction::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void StepAction::step(double dt) {
    stepElapsed_ += dt;
    // For 2 seconds in 4 steps the marks are 0.5, 1.0, 1.5 and 2.0, and each jump advances 0.5.
    // After a long frame the missed jumps follow one per frame.
    if (inner_ && stepElapsed_ > innerDuration_ * currentStep_ / steps_) {
        ++currentStep_;
        inner_->step(innerDuration_ / steps_);
    }
}

}  // namespace Ovantis

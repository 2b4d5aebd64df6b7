// An interval action that plays another one in equal jumps instead of smoothly: with `steps`
// steps, the wrapped action advances by duration / steps each time the elapsed time passes
// the next step mark, at most one jump per frame (a ticking clock hand, a stop-motion sprite).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace Ovantis {

class StepAction : public engine::ActionInterval {
public:
    // None when `action` is none or `steps` < 1.
    static StepAction* create(engine::ActionInterval* action, int steps);

    StepAction* clone() const override;
    StepAction* copyWithZone() const { return clone(); }
    bool isDone() const override;
    void startWithTarget(engine::Node* target) override;
    void step(double dt) override;
    StepAction* reverse() const override;
    void stop() override;

    int getSteps() const { return steps_; }
    int getCurrentStep() const { return currentStep_; }

protected:
    StepAction() = default;
    bool init(engine::ActionInterval* action, int steps);

private:
    engine::RefPtr<engine::ActionInterval> inner_;
    int steps_ = 1;
    int currentStep_ = 1;
    double innerDuration_ = 0;
    double stepElapsed_ = 0;
};

}  // namespace Ovantis

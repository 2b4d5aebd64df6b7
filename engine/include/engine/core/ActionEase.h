// Easings: wrap any interval action and bend its time curve. The curves are the usual Penner
// ones; each maps 0 to 0 and 1 to 1 exactly, the back curves overshoot in between.
// Leans on ActionInterval.h; each has create(action) → autoreleased (none without an action),
// clone() and reverse() (the mirrored curve on the reversed action).
//
//   EaseIn(rate)         t^rate
//   EaseOut(rate)        1 - (1 - t)^rate          (the time mirror of EaseIn)
//   EaseInOut(rate)      EaseIn on the first half, EaseOut on the second
//   EaseExponentialIn    2^(10 (t - 1)), 0 at 0
//   EaseExponentialOut   1 - 2^(-10 t), 1 at 1
//   EaseBackIn           t^2 ((s + 1) t - s), s = 1.70158 (dips below 0 first)
//   EaseBackOut          the mirror of EaseBackIn (passes 1, then settles)
//   EaseBounceIn/Out/InOut  bounces at the start / end / both
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { advanceTo(t); }
    void advanceTo(double t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve itself: eased time for t in [0, 1].
    virtual double ease(double t) const = 0;
    // The second phase of create(): wraps `action` (not null) and takes its duration.
    bool initWithAction(ActionInterval* action);

protected:
    RefPtr<ActionInterval> inner_;
};

// Curves with a rate (the power).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }
    bool initWithAction(ActionInterval* action, float rate);

protected:
    float rate_ = 2;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionInterval* reverse() const override;
    double ease(double t) const override;
};

}  // namespace engine

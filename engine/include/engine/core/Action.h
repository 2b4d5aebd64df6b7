// Actions: changes of a node over time (or at once), run by the action manager.
// Interval actions are driven by normalised time t in [0, 1] through `update`; the manager
// steps them with frame deltas through `step`. Time is counted from the first frame after
// `runAction`: a 2 s delay completes in the frame where 2 s of frame time have elapsed.
//
// The first step adds its dt (a 1 s move is at t = 1/60 after its first frame and done in the
// 60th), and a step whose time lies within a microsecond of the end counts as the end, so sums
// of 1/60 land on the frame. Composite actions (sequence, spawn, repeat, easings) pass time to
// their children in double precision through `advanceTo`; the library's actions live in
// ActionInterval.h, ActionInstant.h and ActionEase.h.
#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is none afterwards.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by `dt` seconds of frame time.
    virtual void step(double dt) = 0;
    // Applies the state at normalised time t in [0, 1].
    virtual void update(float t) {}
    // The same in double precision; composites override it to place their children exactly.
    virtual void advanceTo(double t) { update(static_cast<float>(t)); }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Actions come from a pool of their own (main thread only, as all actions are): the pieces
    // of one node's timeline then sit side by side in memory, which the frame loop walks.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one, where one exists (none otherwise).
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    double duration_ = 0;
};

// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    bool initWithDuration(double duration);
    double elapsed_ = 0;
};

// An action done at once (duration 0): it acts in the frame it starts.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine

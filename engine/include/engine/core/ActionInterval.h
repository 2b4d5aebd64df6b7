// The interval actions: moves, scales, turns, fades, tints, blinks and jumps over a duration, the
// delay, and the composites that build timelines (sequence, spawn, repeat, repeat for ever).
// Leans on Action.h for the timing contract and on Node for the properties they change.
//
// Every action has a static create(...) returning an autoreleased action (none when the
// arguments make no sense) and clone() returning a fresh, not yet started copy (autoreleased).
// Durations are in seconds; a duration of 0 finishes in the action's first step.
//
// MoveBy and JumpBy add to whatever else moves the node meanwhile (a shake during a slide: both
// count); the other "By" actions work from the value the node has when they start. "To" actions
// end exactly on their value.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// --- Position ---------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(double duration, const Vec2& delta);
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(double duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(double duration, const Vec2& position);
    Vec2 end_;
    Vec2 start_;
};

// Hops `jumps` times along `delta`, each hop `height` high (design units).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(double duration, const Vec2& delta, float height, int jumps);
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// Hops to a point; the hop vector is fixed when the action starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// --- Scale ------------------------------------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(double duration, float scaleX, float scaleY);
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float scale);
    static ScaleBy* create(double duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

// --- Rotation (degrees, clockwise) ------------------------------------------------------------

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float degrees_ = 0;
    float start_ = 0;
};

// Turns the short way round to an angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;
};

// --- Opacity and colour -----------------------------------------------------------------------

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(double duration, uint8_t opacity);
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// From the current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// From the current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B end_;
    Color3B start_;
};

// --- Visibility -------------------------------------------------------------------------------

// Hides and shows the node `times` times over the duration (hidden in the first half of each
// blink); the node's visibility is put back as it was when the blink stops.
class Blink : public ActionInterval {
public:
    static Blink* create(double duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// --- Composites -------------------------------------------------------------------------------

// Runs its actions one after another. A frame that passes the end of several of them finishes
// each in order (final state, then stop); instant actions run in the frame the one before ends.
class Sequence : public ActionInterval {
public:
    template <class... More> static Sequence* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    // None when an action is missing (a failed create); an empty list is an action that ends at once.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { advanceTo(t); }
    void advanceTo(double t) override;
    const Vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    Vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;              // start of each action, seconds into the sequence
    size_t next_ = 0;                         // first action not finished
    // The action in progress (null before it starts), with its place kept here so that a frame
    // inside it reads nothing but this object and the action.
    FiniteTimeAction* current_ = nullptr;
    double currentStart_ = 0;
    double currentLength_ = 0;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... More> static Spawn* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { advanceTo(t); }
    void advanceTo(double t) override;

private:
    Vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row (restarting it each time).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { advanceTo(t); }
    void advanceTo(double t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again; never done. Time left over at the end of a round carries into
// the next, and an action of no duration runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;                     // seconds into the current round
};

}  // namespace engine

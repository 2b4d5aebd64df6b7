// The interval actions and the composites. Leans on Node's setters (all virtual, so sprites and
// labels see the changes) and on Action.h's timing contract.
#include "engine/core/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Slack for the end tests of the composites. A product such as t * duration_ can land a hair below
// a boundary, and without the slack a step would stay unfinished for one more frame.
constexpr double kEps = ActionInterval::kTimeEpsilon;

// Ends exactly on `to` at t = 1, whatever rounding the product makes; an eased t beyond 1 (a
// back curve) overshoots as it should.
inline float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

// Rounds to the nearest step, then clamps before the cast, because an eased t may leave 0..1 and
// converting an out-of-range float to a byte is undefined. From 0 to 255 at t = 1.1 the value is
// 280.5, which rounds to 281 and is held at 255.
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    if (t == 1.0f) return to;
    float v = std::round(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// The composites call this before they allocate anything, so a missing action leaves nothing to
// free. An empty list passes and gives a composite of duration 0.
bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s: an action is missing (a failed create?); nothing built", what);
            return false;
        }
    }
    return true;
}

}  // namespace

// --- DelayTime --------------------------------------------------------------------------------

DelayTime* DelayTime::create(double duration) {
    auto* action = new DelayTime();
    return createWithInit(action, action->initWithDuration(duration));
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- MoveBy / MoveTo --------------------------------------------------------------------------

bool MoveBy::initWithDuration(double duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}
MoveBy* MoveBy::create(double duration, const Vec2& delta) {
    auto* action = new MoveBy();
    return createWithInit(action, action->initWithDuration(duration, delta));
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
// The reverse is relative too: it moves back by the same distance from wherever the node is when
// it starts, not to a remembered position.
MoveBy* MoveBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must begin equal to start_, or the first update() would take the difference for an
    // outside move and shift the whole path.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step (another move, a shake) is kept.
    const Vec2& current = target_->getPosition();
    // Shifts the path by what others added. With start_ 0 and a delta of 100, t = 0.5 sets 50; if
    // something then moves the node to 53, start_ becomes 3 and t = 0.6 sets 63.
    start_ = start_ + (current - previous_);
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}

bool MoveTo::initWithDuration(double duration, const Vec2& position) {
    end_ = position;
    return ActionInterval::initWithDuration(duration);
}
MoveTo* MoveTo::create(double duration, const Vec2& position) {
    auto* action = new MoveTo();
    return createWithInit(action, action->initWithDuration(duration, position));
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Works from the start and end alone and never reads the current position, so moves made by
    // others during the run are overwritten, unlike in MoveBy.
    if (target_) target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

// --- JumpBy / JumpTo --------------------------------------------------------------------------

bool JumpBy::initWithDuration(double duration, const Vec2& delta, float height, int jumps) {
    // Checked before any field is set; the false result travels through createWithInit, or through
    // JumpTo::create's own check.
    if (jumps < 1) {
        log("JumpBy: %d jumps; at least one is needed", jumps);
        return false;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return ActionInterval::initWithDuration(duration);
}
JumpBy* JumpBy::create(double duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    return createWithInit(action, action->initWithDuration(duration, delta, height, jumps));
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the way is negated. The height keeps its sign, so the node still hops in the same direction
// on the way back.
JumpBy* JumpBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola: 0 at its ends, `height` in its middle.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t == 1.0f) hop = 0;
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    const Vec2& current = target_->getPosition();
    // previous_ includes the lift of the last step, so the difference holds only what others moved
    // and the lift never builds up in start_.
    start_ = start_ + (current - previous_);
    Vec2 position(start_.x + delta_.x * t, start_.y + delta_.y * t + lift);
    target_->setPosition(position);
    previous_ = position;
}

// The delta is passed as zero because it depends on where the node stands at the start;
// startWithTarget() fills it in. A failed init deletes the action directly, as it has not been
// autoreleased yet.
JumpTo* JumpTo::create(double duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    if (!action->JumpBy::initWithDuration(duration, Vec2(), height, jumps)) {
        delete action;
        return nullptr;
    }
    action->end_ = position;
    action->autorelease();
    return action;
}
// Copies the destination and not delta_, which belongs to a single run and would be wrong for a
// node standing elsewhere.
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs start_, so JumpBy::startWithTarget() must run first. A node at x = 30 sent to x = 100
    // gets a delta of 70.
    delta_ = end_ - start_;
}

// --- ScaleTo / ScaleBy ------------------------------------------------------------------------

bool ScaleTo::initWithDuration(double duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return ActionInterval::initWithDuration(duration);
}
ScaleTo* ScaleTo::create(double duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return createWithInit(action, action->initWithDuration(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

// The starting scale is read when the action starts, not when it is created, so an earlier step of
// a sequence can change it first.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(double duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(double duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    // The factors go in as end values only to fill the fields; startWithTarget() replaces them
    // with real end scales before any update.
    return createWithInit(action, action->initWithDuration(duration, scaleX, scaleY));
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
// Gives the reciprocal factors: a scale by 4 is undone by a scale by 0.25. The nullptr for a zero
// factor makes a Sequence, Spawn or Repeat around this action refuse to reverse as well.
ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0 || byY_ == 0) return nullptr;  // a scale by 0 cannot be undone
    return create(duration_, 1.0f / byX_, 1.0f / byY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // ScaleTo::startWithTarget() has just read startX_ and startY_, so the order matters. A node
    // at scale 2 with a factor of 1.5 ends at 3. Starting again multiplies the scale the node has
    // by then.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateBy / RotateTo ----------------------------------------------------------------------

RotateBy* RotateBy::create(double duration, float degrees) {
    auto* action = new RotateBy();
    action->degrees_ = degrees;
    return createWithInit(action, action->initWithDuration(duration));
}
RotateBy* RotateBy::clone() const { return create(duration_, degrees_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -degrees_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 degrees makes two full turns. It is computed from start_
    // each time, which overwrites rotation applied by others meanwhile.
    if (target_) target_->setRotation(start_ + degrees_ * t);
}

RotateTo* RotateTo::create(double duration, float degrees) {
    auto* action = new RotateTo();
    action->end_ = degrees;
    return createWithInit(action, action->initWithDuration(duration));
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod leaves a turn strictly between -360 and 360, and the two tests below fold it into
    // -180..180. From 350 to 10 the difference is -340, which becomes +20: the node turns on
    // through 360 instead of nearly all the way back.
    turn_ = std::fmod(end_ - start_, 360.0f);
    if (turn_ > 180.0f) turn_ -= 360.0f;
    if (turn_ < -180.0f) turn_ += 360.0f;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The short way round, ending on the very angle asked for (10, not 370).
    target_->setRotation(t == 1.0f ? end_ : start_ + turn_ * t);
}

// --- FadeTo / FadeIn / FadeOut ----------------------------------------------------------------

bool FadeTo::initWithDuration(double duration, uint8_t opacity) {
    end_ = opacity;
    return ActionInterval::initWithDuration(duration);
}
FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    auto* action = new FadeTo();
    return createWithInit(action, action->initWithDuration(duration, opacity));
}
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

// Starts from the opacity found at the start, so a FadeIn on a node that is already opaque changes
// nothing visible; it does not begin by setting 0.
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(double duration) {
    auto* action = new FadeIn();
    return createWithInit(action, action->initWithDuration(duration, 255));
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// Fades to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(double duration) {
    auto* action = new FadeOut();
    return createWithInit(action, action->initWithDuration(duration, 0));
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo -----------------------------------------------------------------------------------

TintTo* TintTo::create(double duration, const Color3B& color) {
    auto* action = new TintTo();
    action->end_ = color;
    return createWithInit(action, action->initWithDuration(duration));
}
TintTo* TintTo::create(double duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}
TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B{lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// --- Blink ------------------------------------------------------------------------------------

Blink* Blink::create(double duration, int times) {
    // Checked before the action is allocated, so there is nothing to free on failure.
    if (times < 1) {
        log("Blink: %d blinks; at least one is needed", times);
        return nullptr;
    }
    auto* action = new Blink();
    action->times_ = times;
    return createWithInit(action, action->initWithDuration(duration));
}
Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that both a finished and an interrupted blink can leave the node as it was
    // found.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Tested with >= rather than ==, as an eased t may pass 1; any such t shows the final state
    // instead of another blink.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink hides the node for its first half and shows it for the second. With 2 blinks, t =
    // 0.1 gives phase 0.2, hidden, and t = 0.3 gives 0.6, visible. A node that was hidden at the
    // start flashes the same way.
    float phase = std::fmod(t * static_cast<float>(times_), 1.0f);
    target_->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // Must come before ActionInterval::stop(), while target_ still names the node; otherwise a
    // blink cut short in its hidden half would leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Sequence")) return nullptr;
    auto* sequence = new Sequence();
    double at = 0;
    for (FiniteTimeAction* action : actions) {
        sequence->actions_.pushBack(action);
        // Each step's start is the sum of the durations before it, kept in step with actions_ by
        // index. Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
        sequence->starts_.push_back(at);
        at += action->getDuration();
    }
    return createWithInit(sequence, sequence->initWithDuration(at));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    // Each step is cloned rather than shared, because an action can run on only one target at a
    // time.
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    // The order is turned round as well as each step: A then B becomes B reversed, then A
    // reversed. create() works out new start times from the new order.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;  // one step cannot be undone, so neither can the whole
        reversed.push_back(back);
    }
    return create(reversed);
}

// No step is started here. advanceTo() starts each one when its turn comes, so that a step such as
// MoveTo reads the node as the step before left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    current_ = nullptr;
}

void Sequence::stop() {
    // Only the current step can be running: earlier ones were stopped as they finished and later
    // ones have not started. It may already have been stopped from elsewhere, hence the test of
    // its target.
    if (current_ && current_->getTarget()) current_->stop();
    current_ = nullptr;
    ActionInterval::stop();
}

// Finishes every step whose time has passed, then advances the one in progress. With durations 1,
// 0 and 2, a jump to t = 0.5 is time 1.5: the first two steps are started, finished and stopped in
// this call, and the third goes to (1.5 - 1) / 2 = 0.25. next_ never goes back, so a falling t
// cannot replay a finished step.
void Sequence::advanceTo(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double now = t * duration_;
    while (next_ < actions_.size()) {
        if (!current_) {
            current_ = actions_[next_];
            currentStart_ = starts_[next_];
            currentLength_ = current_->getDuration();
            current_->startWithTarget(target_);
        }
        // A local copy, because the action may stop the sequence from inside its step, and stop()
        // clears current_.
        FiniteTimeAction* action = current_;
        if (t < 1.0 && now < currentStart_ + currentLength_ - kEps) {
            // The step before may have ended up to kEps early, which puts now slightly before this
            // start; max() keeps that from becoming a negative progress. A step no longer than
            // kEps is not divided by.
            action->advanceTo(currentLength_ > kEps ? std::max(0.0, (now - currentStart_) / currentLength_) : 1.0);
            return;
        }
        // Puts the step exactly on its end before the next one starts, even if a long frame
        // skipped right over it.
        action->advanceTo(1.0);
        if (!target_) return;  // the sequence was stopped from inside the action
        action->stop();
        current_ = nullptr;
        ++next_;
    }
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Spawn")) return nullptr;
    auto* spawn = new Spawn();
    double longest = 0;
    for (FiniteTimeAction* action : actions) {
        spawn->actions_.pushBack(action);
        // The spawn lasts as long as its longest action; shorter ones finish early and then rest.
        longest = std::max(longest, action->getDuration());
    }
    spawn->finished_.assign(actions.size(), false);
    return createWithInit(spawn, spawn->initWithDuration(longest));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* back = action->reverse();
        // As with a sequence, one action that cannot be reversed makes the whole irreversible.
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target);
        // Starting an action may stop the spawn; the remaining actions are then left unstarted.
        if (!target_) return;
    }
}

// Passes over actions that finished, as advanceTo() has already stopped them, and those without a
// target, which were never started or were stopped elsewhere.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i] && actions_[i]->getTarget()) actions_[i]->stop();
    ActionInterval::stop();
}

// All actions share one clock but each gets its own progress. With lengths 1 and 3, t = 0.5 is
// time 1.5: the first is finished and stopped, the second goes to 0.5.
void Spawn::advanceTo(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        const double length = action->getDuration();
        if (t >= 1.0 || now >= length - kEps) {
            action->advanceTo(1.0);
            if (!target_) return;
            finished_[i] = true;
            action->stop();
        } else {
            // The length cannot be zero here: now is at least 0, so any length up to kEps has
            // already taken the finishing branch.
            action->advanceTo(now / length);
            if (!target_) return;
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    // With times 0 the duration is 0 and advanceTo() never enters its loop, so the inner action is
    // not even started.
    return createWithInit(repeat, repeat->initWithDuration(action->getDuration() * times));
}

// The inner action is cloned too, so that the copy and the original can run at the same time.
Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_ && inner_->getTarget()) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Catches up on all rounds that have passed. With a length of 2 and 3 rounds, t = 0.5 is time 3:
// round 0 is completed, and round 1, which began at 2, goes to 0.5. At t = 1 every remaining round
// is completed, so none is lost to rounding.
void Repeat::advanceTo(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double length = inner_->getDuration();
    const double now = t * duration_;
    while (done_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double roundStart = length * done_;
        // An inner action no longer than kEps ends each round at once, so all its rounds run
        // within a single call.
        const bool ends = t >= 1.0 || length <= kEps || now >= roundStart + length - kEps;
        if (!ends) {
            inner_->advanceTo(std::max(0.0, (now - roundStart) / length));
            return;
        }
        inner_->advanceTo(1.0);
        if (!target_) return;
        inner_->stop();
        // Cleared so that the next round starts the inner action afresh; a relative action such as
        // MoveBy then continues from where the last round left the node.
        innerRunning_ = false;
        ++done_;
    }
}

// --- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    // There is no total duration to set up, so this skips the init step the other composites use
    // and keeps time in its own step().
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    // Started right away, unlike in Repeat: step() relies on the inner action already running and
    // restarts it after each round.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    const double length = inner_->getDuration();
    // A round without length runs once per step. In the loop below, subtracting a length of 0
    // would never bring elapsed_ down and the loop would not end.
    if (length <= kEps) {
        inner_->advanceTo(1.0);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // Completes as many rounds as the frame covers. With a length of 1 and steps of 0.4, the third
    // step reaches 1.2: the round is finished, 0.2 is carried over and the new round goes straight
    // to 0.2, so no time drifts away.
    while (elapsed_ >= length - kEps) {
        inner_->advanceTo(1.0);
        if (!target_) return;
        inner_->stop();
        elapsed_ -= length;  // the remainder (possibly a hair below 0) carries into the next round
        inner_->startWithTarget(target_);
    }
    // max() covers the hair below 0 that is left when a round was counted as finished within kEps
    // of its end.
    inner_->advanceTo(std::max(0.0, elapsed_ / length));
}

}  // namespace engine

// Animate: plays a frame animation on a sprite. The frame start times are worked out once, in
// double precision, when the action is made; each step finds the frame whose start has been
// reached (within the action epsilon) and swaps the sprite's frame only when it changes.
// Leans on Animation, Sprite and Seconds.h (through Animation's delays).
#include "engine/nodes/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    return createWithInit(action, action->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation (a failed lookup?); nothing to play");
        return false;
    }
    if (animation->getFrameCount() == 0) {
        log("Animate: the animation has no frames; nothing to play");
        return false;
    }
    animation_ = animation;
    return ActionInterval::initWithDuration(animation->getDuration() * animation->getLoops());
}

Animate::~Animate() = default;

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    Animation* backwards = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        backwards->addSpriteFrame(frame->frame, frame->delayUnits);
    backwards->setDelayPerUnit(animation_->getDelayPerUnit());
    backwards->setLoops(animation_->getLoops());
    backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = npos;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) {
        log("Animate: the target (%s) is not a sprite; no frames are shown", target ? target->getClassName() : "none");
        return;
    }
    SpriteFrame* shown = animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame() : nullptr;
    originalFrame_ = shown;
}

void Animate::stop() {
    if (sprite_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_);
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::advanceTo(double t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    const double unit = animation_->getDelayPerUnit();
    const double pass = animation_->getDuration();
    const unsigned loops = animation_->getLoops();
    size_t index = frames.size() - 1;
    if (t < 1.0 && pass > kTimeEpsilon) {
        const double now = std::max(0.0, t) * duration_;
        // The pass we are in, a boundary reached within the epsilon counting as crossed.
        const double passes = std::floor((now + kTimeEpsilon) / pass);
        if (passes < static_cast<double>(loops)) {
            const double local = now - passes * pass;
            double start = 0;
            index = 0;
            for (size_t i = 0; i < frames.size(); ++i) {
                if (start > local + kTimeEpsilon) break;
                index = i;
                start += frames[i].delayUnits * unit;
            }
        }
    }
    if (index == current_) return;
    current_ = index;
    sprite_->setSpriteFrame(frames[index].frame);
}

}  // namespace engine

// The action that plays a frame animation (nodes/Animation.h) on a sprite: over the animation's
// duration times its loops it shows each frame from its start time on, swapping the sprite's
// frame only at frame boundaries. Timing follows Action.h: time counts from the first frame
// after runAction, and a boundary within a microsecond of the elapsed time counts as reached,
// so a 0.1 s frame at 60 frames a second changes in the 6th frame. Leans on Sprite.
#pragma once

#include <cstddef>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

class Animation;
class SpriteFrame;
class Sprite;

class Animate : public ActionInterval {
public:
    // Plays `animation` (retained; none or an animation without frames gives none, logged).
    static Animate* create(Animation* animation);
    ~Animate() override;
    // A fresh copy playing a copy of the animation.
    Animate* clone() const override;
    // The frames in the opposite order, each keeping its own delay.
    Animate* reverse() const override;
    // The target must be a sprite; any other node is left alone (logged at each start).
    void startWithTarget(Node* target) override;
    // Puts the original frame back when the animation asks for it.
    void stop() override;
    void update(float t) override { advanceTo(t); }
    void advanceTo(double t) override;

    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last (none shown yet: npos).
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t getCurrentFrameIndex() const { return current_; }

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;              // the target as a sprite; none when it is not one
    RefPtr<SpriteFrame> originalFrame_;     // held while running, when it is to be restored
    size_t current_ = npos;
};

}  // namespace engine

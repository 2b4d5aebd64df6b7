// Frame animations: a list of sprite frames shown one after another (Animation), and the shared
// cache of named animations (AnimationCache) that game code and animation files fill. The
// action that plays one on a sprite is engine::Animate (nodes/Animate.h). Leans on SpriteFrame
// and the sprite frame cache (frame names in animation files), FileUtils and PropertyList.
//
// The animation file format read by AnimationCache::addAnimationsWithFile is described in
// docs/formats/animation.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Dictionary;

class Animation : public Ref {
public:
    // One step of the animation: a frame shown for `delayUnits` times the animation's delay per unit.
    struct Frame {
        RefPtr<SpriteFrame> frame;  // never none
        double delayUnits = 1;         // > 0
    };

    // An animation with no frames yet (add them with addSpriteFrame).
    static Animation* create();
    // Every frame shown for `delay` seconds (usually 1/10 to 1/30 s), played `loops` times (>= 1).
    // None (logged) when a frame is missing or the delay is not above 0.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delay, unsigned loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delay, unsigned loops);

    // Appends a frame shown for `delayUnits` units; a missing frame or a unit count not above 0
    // is refused with a log line (false).
    bool addSpriteFrame(SpriteFrame* frame, double delayUnits = 1);
    // Appends the frame of that name from the sprite frame cache; false (logged) when it has none.
    bool addSpriteFrameWithName(const std::string& name, double delayUnits = 1);

    const std::vector<Frame>& getFrames() const { return frames_; }
    size_t getFrameCount() const { return frames_.size(); }

    // Seconds one unit lasts; values not above 0 are refused (logged) and the old one is kept.
    void setDelayPerUnit(double seconds);
    double getDelayPerUnit() const { return delayPerUnit_; }
    double getTotalDelayUnits() const { return totalUnits_; }
    // Seconds of one pass through the frames.
    double getDuration() const { return totalUnits_ * delayPerUnit_; }

    // How many passes an Animate makes (>= 1; 0 is taken as 1 with a log line).
    void setLoops(unsigned loops);
    unsigned getLoops() const { return loops_; }

    // When set, the sprite shows the frame it had before the animation once the animation ends
    // or is stopped (a sprite that had no frame keeps the last one shown).
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // A new animation (autoreleased) with the same frames, delays and settings.
    Animation* clone() const;

protected:
    Animation() = default;

private:
    std::vector<Frame> frames_;
    double delayPerUnit_ = 0.1;
    double totalUnits_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Keeps (retains) `animation` under `name`, replacing any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // None (and a log line) when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return animations_.size(); }

    // Adds every animation of an animation file (resource name; format in
    // docs/formats/animation.md). Frames come from the sprite frame cache, so load their atlases
    // first. An animation with a bad entry is skipped with a log line and the others are added.
    // False when the file cannot be read or holds no "animations" dictionary; true otherwise,
    // even if single animations were skipped.
    bool addAnimationsWithFile(const std::string& plist);
    // The same from a file's root dictionary already read; `origin` names it in log lines.
    bool addAnimationsWithDictionary(const Dictionary& root, const std::string& origin);

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine

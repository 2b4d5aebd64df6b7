// Frame animations and the animation cache. Frames are held by pointer and retained; the cache
// reads animation files (docs/formats/animation.md) through FileUtils and PropertyList and
// looks each frame up in the sprite frame cache. Leans on core/Seconds.h so that a delay written
// as a float (0.1f) lands on the same frame boundaries as the other actions.
#include "engine/nodes/Animation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/Seconds.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

namespace engine {
namespace {

// A number written as <real>, <integer> or <string>; false when it is none of them or not a number.
bool readNumber(const Ref* value, double& out) {
    // The typed forms are tried first and the text form last. A null value, such as an absent key,
    // counts as not a number, so callers can pass a lookup result straight in.
    if (!value) return false;
    if (auto* real = dynamic_cast<const Double*>(value)) {
        out = real->getValue();
        return std::isfinite(out);
    }
    if (auto* single = dynamic_cast<const Float*>(value)) {
        out = single->getValue();
        return std::isfinite(out);
    }
    if (auto* whole = dynamic_cast<const Integer*>(value)) {
        out = whole->getValue();
        return true;
    }
    // Text has to be a number from end to end: "0.5" gives 0.5, while "0.5s" is refused because
    // parsing stops at the "s". On this path out keeps its old value when the text is refused.
    std::string text = PropertyList::textOf(value);
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow through errno but does not reset it on success, so a value left by
    // an earlier call would make a good number look bad.
    errno = 0;
    double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(parsed)) return false;
    out = parsed;
    return true;
}

// The fallback serves an absent value. One that is present but unrecognised reads as false
// whatever the fallback is, and the comparison is exact, so "yes" in lower case is false too.
bool readFlag(const Ref* value, bool fallback) {
    if (!value) return fallback;
    if (auto* flag = dynamic_cast<const Bool*>(value)) return flag->getValue();
    std::string text = PropertyList::textOf(value);
    return text == "true" || text == "1" || text == "YES";
}

}  // namespace

// --- Animation --------------------------------------------------------------------------------

Animation* Animation::create() {
    auto* animation = new Animation();
    return createWithInit(animation, animation->init());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delay, unsigned loops) {
    auto* animation = new Animation();
    return createWithInit(animation, animation->initWithSpriteFrames(frames, delay, loops));
}

// An empty list is accepted here and gives an animation with no frames, which Animate then refuses
// to play. A delay of zero, below zero, or not finite is refused.
bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delay, unsigned loops) {
    if (!std::isfinite(delay) || delay <= 0) {
        log("Animation: a delay of %g s per frame; it must be above 0", delay);
        return false;
    }
    // The whole list is checked before the first frame is added, so a null in the middle fails
    // without leaving a half-filled animation behind.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) {
            log("Animation: frame %zu is missing; no animation built", i);
            return false;
        }
    }
    delayPerUnit_ = detail::exactSeconds(delay);
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    setLoops(loops);
    return true;
}

bool Animation::addSpriteFrame(SpriteFrame* frame, double delayUnits) {
    if (!frame) {
        log("Animation: no frame to add");
        return false;
    }
    if (!std::isfinite(delayUnits) || delayUnits <= 0) {
        log("Animation: a frame of %g delay units; it must be above 0", delayUnits);
        return false;
    }
    frames_.push_back(Frame{frame, delayUnits});
    // Kept equal to the sum of the delays in frames_, so frames have to be added through this
    // method.
    totalUnits_ += delayUnits;
    return true;
}

bool Animation::addSpriteFrameWithName(const std::string& name, double delayUnits) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Animation: no sprite frame \"%s\" to add", name.c_str());
        return false;
    }
    return addSpriteFrame(frame, delayUnits);
}

// A bad value leaves the old delay in force. Frames store units, so a good one changes the timing
// of the frames already added as well as later ones.
void Animation::setDelayPerUnit(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        log("Animation: a delay of %g s per unit refused; keeping %g s", seconds, delayPerUnit_);
        return;
    }
    delayPerUnit_ = detail::exactSeconds(seconds);
}

// Zero becomes 1 because Animate multiplies the length of one pass by the loop count, and zero
// would give it no running time.
void Animation::setLoops(unsigned loops) {
    if (loops == 0) {
        log("Animation: 0 loops taken as 1");
        loops = 1;
    }
    loops_ = loops;
}

// The copy has its own frame list but points to the same SpriteFrame objects. Frames go through
// addSpriteFrame so that totalUnits_ is built up again; the other fields are copied directly,
// since the setters have already checked and converted them.
Animation* Animation::clone() const {
    Animation* copy = create();
    for (const Frame& frame : frames_) copy->addSpriteFrame(frame.frame, frame.delayUnits);
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

// --- AnimationCache ---------------------------------------------------------------------------

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

// A name already in use gets the new animation in place of the old one. Null is refused, so an
// existing entry is not overwritten by a failed build.
void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation to keep as \"%s\"", name.c_str());
        return;
    }
    animations_[name] = animation;
}

// Hands out the cached object itself, so a change the caller makes to it is seen by later lookups
// of that name. Animate::clone and Animate::reverse build a separate Animation instead. A miss is
// logged and gives null, which Animate::create turns into a failed action.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations_.find(name);
    if (found == animations_.end()) {
        log("AnimationCache: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return found->second;
}

// An unknown name is ignored without a log entry, unlike in getAnimation.
void AnimationCache::removeAnimation(const std::string& name) {
    auto found = animations_.find(name);
    if (found == animations_.end()) return;
    animations_.erase(found);
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

bool AnimationCache::addAnimationsWithFile(const std::string& plist) {
    Dictionary* root = FileUtils::getInstance()->getDictionaryFromFile(plist);
    if (!root) {
        log("AnimationCache: animation file \"%s\" not found or not a property list", plist.c_str());
        return false;
    }
    return addAnimationsWithDictionary(*root, plist);
}

// False means that the "animations" dictionary is missing. A bad entry is skipped on its own and
// the result is still true: of three entries with one bad, two are added. The origin is used just
// for the log messages.
bool AnimationCache::addAnimationsWithDictionary(const Dictionary& root, const std::string& origin) {
    Dictionary* animations = root.dictionaryForKey("animations");
    if (!animations) {
        log("AnimationCache: \"%s\" has no \"animations\" dictionary", origin.c_str());
        return false;
    }
    auto* frames = SpriteFrameCache::getInstance();
    for (const auto& [name, value] : animations->items()) {
        // The cast also gives null for a null value, so that case is skipped here as well.
        auto* entry = dynamic_cast<Dictionary*>(value.get());
        if (!entry) {
            log("AnimationCache: \"%s\": animation \"%s\" is not a dictionary; skipped", origin.c_str(), name.c_str());
            continue;
        }
        double delay = 0;
        if (!readNumber(entry->objectForKey("delay"), delay) || delay <= 0) {
            log("AnimationCache: \"%s\": animation \"%s\" needs a \"delay\" above 0; skipped", origin.c_str(),
                name.c_str());
            continue;
        }
        Array* names = entry->arrayForKey("frames");
        if (!names || names->count() == 0) {
            log("AnimationCache: \"%s\": animation \"%s\" lists no \"frames\"; skipped", origin.c_str(), name.c_str());
            continue;
        }
        std::vector<SpriteFrame*> list;
        bool complete = true;
        // The loop ends at the first bad frame, so an animation with several unknown names logs
        // one of them.
        for (size_t i = 0; i < names->count() && complete; ++i) {
            auto* frameName = dynamic_cast<String*>(names->objectAtIndex(i));
            if (!frameName) {
                log("AnimationCache: \"%s\": frame %zu of animation \"%s\" is not a name; skipped", origin.c_str(), i,
                    name.c_str());
                complete = false;
            } else if (SpriteFrame* frame = frames->getSpriteFrameByName(frameName->getString())) {
                list.push_back(frame);
            } else {
                log("AnimationCache: \"%s\": animation \"%s\" names the unknown frame \"%s\"; skipped", origin.c_str(),
                    name.c_str(), frameName->getCString());
                complete = false;
            }
        }
        // One unresolved frame drops the whole animation, since playing the rest would shift the
        // timing of what follows the gap.
        if (!complete) continue;
        // A missing "loops" means one pass.
        double loops = 1;
        if (Ref* loopValue = entry->objectForKey("loops")) {
            // Read as a double and checked before the cast: 3 passes, while 0, 2.5 and 2000000 are
            // refused. What is left is a whole number from 1 to a million, so the cast to unsigned
            // is exact.
            if (!readNumber(loopValue, loops) || loops < 1 || loops > 1e6 || loops != std::floor(loops)) {
                log("AnimationCache: \"%s\": animation \"%s\" has bad \"loops\"; skipped", origin.c_str(),
                    name.c_str());
                continue;
            }
        }
        Animation* animation = Animation::createWithSpriteFrames(list, delay, static_cast<unsigned>(loops));
        if (!animation) continue;
        // Set after creation because createWithSpriteFrames does not take this flag; a missing key
        // means false.
        animation->setRestoreOriginalFrame(readFlag(entry->objectForKey("restoreOriginalFrame"), false));
        addAnimation(animation, name);
    }
    return true;
}

}  // namespace engine

// Keyframe tracks shared by UI-widget actions and armature animations: keys in ascending time,
// each shaping the segment that starts at it with an easing; sampled at any time.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::keyframes {

enum class Ease { Linear, In, Out, InOut, Step };

// Unknown names are linear.
Ease parseEase(const std::string& name, Ease fallback = Ease::Linear);
float applyEase(Ease ease, float t);

template <class V> struct Key {
    double time;
    V value;
    Ease ease;
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Values that can't be blended (visibility, frames) hold until the next key.
template <class V> struct Holds : std::false_type {};
template <> struct Holds<bool> : std::true_type {};
template <> struct Holds<std::string> : std::true_type {};

// The track's value at `time`; false before the first key (the property keeps its own value).
template <class V> bool sample(const std::vector<Key<V>>& keys, double time, V& out) {
    if (keys.empty() || time < keys.front().time) return false;
    size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const Key<V>& from = keys[next - 1];
    if (next == keys.size()) {
        out = from.value;
        return true;
    }
    const Key<V>& to = keys[next];
    if constexpr (Holds<V>::value) {
        out = from.value;
    } else {
        double span = to.time - from.time;
        float t = span > 0 ? static_cast<float>((time - from.time) / span) : 1.0f;
        out = lerp(from.value, to.value, applyEase(from.ease, t));
    }
    return true;
}

// A number within float's range (none of these files needs more); false for anything else.
bool toFloat(const rapidjson::Value& value, float& out);
// Reading JSON members with a default when absent, of another type, or (numbers) beyond float's range.
double number(const rapidjson::Value& object, const char* key, double fallback);
// A whole number (tags, z-orders): fractions drop toward zero, values beyond int saturate.
int integer(const rapidjson::Value& object, const char* key, int fallback);
bool boolean(const rapidjson::Value& object, const char* key, bool fallback);
std::string text(const rapidjson::Value& object, const char* key, const std::string& fallback);
// Parses a whole file with engine::parseJson (nesting is capped, so it can't exhaust the stack);
// false with a log line naming the file when it is missing or malformed.
bool parseFile(const std::string& file, rapidjson::Document& document, const char* expectedFormat);

}  // namespace engine::keyframes

#include <functional>

#include "engine/core/Action.h"

namespace engine::keyframes {

// Runs a keyframed animation on a node through the action manager (so pausing the node pauses
// it): each frame it hands the time since the start to `apply`; once the duration has passed it
// either ends (calling `onEnd` after the last state) or, looping, starts again with the remainder.
class Player : public Action {
public:
    using Apply = std::function<void(double seconds)>;
    // `looped` true when a loop starts again, false when a single run reached its end.
    using OnEnd = std::function<void(bool looped)>;
    static Player* create(double duration, bool loop, double fromSeconds, Apply apply, OnEnd onEnd = {});
    Player* clone() const override;
    void startWithTarget(Node* target) override;
    // Runs when the player stops for any reason (its end, a stop, its node's clean-up).
    void setOnStopped(std::function<void()> onStopped) { onStopped_ = std::move(onStopped); }
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

private:
    Player() = default;
    double duration_ = 0;
    double elapsed_ = 0;
    bool loop_ = false;
    bool done_ = false;
    Apply apply_;
    OnEnd onEnd_;
    std::function<void()> onStopped_;
};

}  // namespace engine::keyframes

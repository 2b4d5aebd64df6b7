// Easing, JSON helpers and file parsing for keyframed files.
#include "ui/Keyframes.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine::keyframes {

// Turns JSON values into typed, range-checked data and runs the clock of a keyframed animation.
// The readers fall back to a default instead of failing, while parseFile rejects a whole file
// unless its "format" member matches. Player advances elapsed_ on each step and hands it to
// apply_, which decides what the time means. When the duration has passed, it either wraps around
// or marks itself done. onEnd_ reports a loop or a finished run; onStopped_ is separate and runs
// from stop.
Ease parseEase(const std::string& name, Ease fallback) {
    if (name == "linear") return Ease::Linear;
    if (name == "in") return Ease::In;
    if (name == "out") return Ease::Out;
    if (name == "inOut") return Ease::InOut;
    if (name == "step") return Ease::Step;
    return fallback;
}

float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return t * (2 - t);
        case Ease::InOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::Step: return 0;
    }
    return t;
}

bool toFloat(const rapidjson::Value& value, float& out) {
    // Every number of these files ends up in a float; one past its range would be undefined.
    if (!value.IsNumber() || !(std::fabs(value.GetDouble()) <= FLT_MAX)) return false;
    out = static_cast<float>(value.GetDouble());
    return true;
}

double number(const rapidjson::Value& object, const char* key, double fallback) {
    auto it = object.FindMember(key);
    float ignored = 0;
    // toFloat serves only as the range check; the value returned keeps its double precision.
    return it != object.MemberEnd() && toFloat(it->value, ignored) ? it->value.GetDouble() : fallback;
}

int integer(const rapidjson::Value& object, const char* key, int fallback) {
    // Converting a double beyond int's range is undefined; a file may say anything.
    double value = number(object, key, fallback);
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool boolean(const rapidjson::Value& object, const char* key, bool fallback) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : fallback;
}

std::string text(const rapidjson::Value& object, const char* key, const std::string& fallback) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}

bool parseFile(const std::string& file, rapidjson::Document& document, const char* expectedFormat) {
    std::string contents;
    if (!FileUtils::getInstance()->getContents(file, contents)) {
        log("%s: file not found", file.c_str());
        return false;
    }
    std::string error;
    if (!parseJson(contents, document, error)) {
        log("%s: not valid JSON (%s)", file.c_str(), error.c_str());
        return false;
    }
    // The object check must come first, since text looks up a member and rapidjson allows that
    // only on objects.
    if (!document.IsObject() || text(document, "format", "") != expectedFormat) {
        log("%s: not a %s file", file.c_str(), expectedFormat);
        return false;
    }
    return true;
}

}  // namespace engine::keyframes

namespace engine::keyframes {

Player* Player::create(double duration, bool loop, double fromSeconds, Apply apply, OnEnd onEnd) {
    auto* player = new Player();
    player->duration_ = duration;
    // A loop without a duration would divide by zero in step's fmod and yield NaN, so it becomes a
    // single run.
    player->loop_ = loop && duration > 0;
    player->elapsed_ = fromSeconds;
    player->apply_ = std::move(apply);
    player->onEnd_ = std::move(onEnd);
    player->autorelease();
    return player;
}

// The copy starts from 0 whatever this player's position, and doesn't take over onStopped_.
Player* Player::clone() const { return create(duration_, loop_, 0, apply_, onEnd_); }

void Player::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    if (apply_) apply_(elapsed_);  // the starting state shows in the frame the animation starts
}

void Player::stop() {
    // Moved out and cleared before the call, so a callback that leads back into stop doesn't run
    // twice.
    std::function<void()> onStopped = std::move(onStopped_);
    onStopped_ = nullptr;
    if (onStopped) onStopped();
    Action::stop();
}

void Player::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - 1e-6) {
        if (loop_) {
            // Keeps the overshoot: with a duration of 2, 1.9 plus a step of 0.3 continues at 0.2.
            // A time just short of the end passes the tolerance test but is left unchanged by
            // fmod, so the next line sets it to 0.
            elapsed_ = std::fmod(elapsed_, duration_);
            if (elapsed_ > duration_ - 1e-6) elapsed_ = 0;
            if (onEnd_) onEnd_(true);
        } else {
            elapsed_ = duration_;
            done_ = true;
        }
    }
    if (apply_) apply_(elapsed_);
    // Comes after apply_, so the final state is already in place when the end is reported.
    if (done_ && onEnd_) onEnd_(false);
}

}  // namespace engine::keyframes

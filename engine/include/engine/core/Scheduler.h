// The scheduler: per-frame updates and interval callbacks on targets, paused and resumed per target.
// Timing is exact to the frame: an interval of 0.1 s fires in the frame where 0.1 s have elapsed
// since the last firing (time is kept in double precision, with a tolerance of a microsecond).
// Schedules may be added or removed from inside a callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    // One per-frame update for `target`; lower priorities run first.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    // `interval` 0 fires every frame; `repeat` counts the firings after the first.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every schedule by `dt` seconds.
    void update(double dt);

private:
    struct Timer;
    struct Target;
    Target& targetFor(const void* target, bool pausedIfNew);
    Target* findTarget(const void* target) const;
    void compact();

    std::unordered_map<const void*, Target*> targets_;
    std::vector<Target*> order_;  // targets in order of first registration
    struct Update {
        const void* target;
        int priority;
        Callback callback;
        bool removed;
    };
    std::vector<Update> updates_;  // sorted by priority, stable
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine

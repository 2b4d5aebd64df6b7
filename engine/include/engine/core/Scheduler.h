// The scheduler: per-frame updates and interval callbacks on targets, paused and resumed per target.
// Timing is exact to the frame: an interval of 0.1 s fires in the frame where 0.1 s have elapsed
// since the last firing (time is kept in double precision, with a tolerance of a microsecond).
// Schedules may be added or removed from inside a callback.
//
// Rules a caller can rely on:
// - Per-frame updates run first each frame, lower priorities first, equal priorities in order of
//   scheduling; interval callbacks follow, in order of scheduling.
// - A schedule added during update() gets its first time from the next frame on.
// - When one frame is longer than the interval, the callback fires as many times as whole
//   intervals have elapsed (each time with dt = the interval) and the remainder carries over, so
//   a 0.1 s timer fires ten times in a one-second frame. An interval of 0 fires once per frame
//   with the frame's dt.
// - `delay` 0 means the first firing comes after one interval; otherwise after `delay` seconds
//   (the callback then receives dt = delay), the following ones every interval after that.
// - A timer's last firing is no longer "scheduled" while its callback runs, so the callback may
//   schedule the same key again.
// - A new schedule of a key that already exists for the target replaces it.
// - Pausing a target holds its updates and timers; a target is known while it has schedules,
//   and new schedules of a known target follow its paused state (`paused` applies to new ones).
// - The director's scheduler opens each frame for the action manager (see ActionManager::beginFrame).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update for `target`; lower priorities run first.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    // `interval` 0 fires every frame; `repeat` counts the firings after the first.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every schedule by `dt` seconds (usually 1/60).
    void update(double dt);

private:
    // Hot fields first: the frame loop reads only the first cache line of a live timer.
    struct Timer {
        double elapsed = 0;   // seconds since the last firing (or since scheduling, before the first)
        double interval = 0;  // seconds; 0 = every frame
        double delay = 0;     // seconds before the first firing, when useDelay
        unsigned repeat = 0;  // firings after the first, or kRepeatForever
        unsigned fired = 0;
        bool useDelay = false;
        bool paused = false;
        bool retired = false;  // unscheduled; freed when the frame loop is not running
        Callback callback;
        const void* target = nullptr;
        std::string key;
        // From a pool of their own, so that the timers the frame walks lie side by side.
        static void* operator new(size_t size);
        static void operator delete(void* memory, size_t size);
    };
    struct Update {
        bool paused = false;
        bool retired = false;
        int priority = 0;
        Callback callback;
        const void* target = nullptr;
    };
    struct Target {
        bool paused = false;
        std::vector<Timer*> timers;  // live timers only
        Update* update = nullptr;    // may be null
    };

    Target& targetFor(const void* target, bool pausedIfNew);
    void dropTargetIfEmpty(const void* target);
    void retire(Timer& timer);
    void retire(Update& update);
    void advance(Timer& timer, double dt);
    bool fire(Timer& timer, double dt);
    void insertUpdate(Update* update);
    void compact();

    std::unordered_map<const void*, Target> targets_;
    std::vector<Timer*> timers_;           // live and retired timers, in order of scheduling
    std::vector<Update*> updates_;         // sorted by priority, stable
    std::vector<Update*> pendingUpdates_;  // added during update(); merged when it ends
    std::vector<Timer*> spareDeadTimers_;  // compact()'s lists, kept for the next time
    std::vector<Update*> spareDeadUpdates_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine

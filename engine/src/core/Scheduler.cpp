// The scheduler: per-frame updates by priority and interval timers per target.
// Leans on Director only to open each frame for the director's own action manager.
//
// The frame loop walks two flat vectors of pointers (updates, then timers) and touches nothing
// else per schedule: the paused flag is copied into every timer and update of a target, so no
// map is looked up per frame. Unscheduling only marks an entry retired; retired entries are
// freed between frames, never while a callback may still be running.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "Seconds.h"
#include "SmallPool.h"

namespace engine {

void* Scheduler::Timer::operator new(size_t size) { return detail::poolFor<Timer>().take(size); }
void Scheduler::Timer::operator delete(void* memory, size_t size) { detail::poolFor<Timer>().give(memory, size); }

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* timer : timers_) delete timer;
    for (Update* update : updates_) delete update;
    for (Update* update : pendingUpdates_) delete update;
}

Scheduler::Target& Scheduler::targetFor(const void* target, bool pausedIfNew) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = pausedIfNew;
    return it->second;
}

void Scheduler::dropTargetIfEmpty(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && it->second.timers.empty() && !it->second.update) targets_.erase(it);
}

// --- Per-frame updates ------------------------------------------------------------------------

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    if (!target || !callback) {
        log("Scheduler: scheduleUpdate needs a target and a callback");
        return;
    }
    Target& entry = targetFor(target, paused);
    if (entry.update) retire(*entry.update);
    auto* update = new Update;
    update->paused = entry.paused;
    update->priority = priority;
    update->callback = std::move(callback);
    update->target = target;
    entry.update = update;
    if (updating_) {
        pendingUpdates_.push_back(update);  // the running pass must not see its vector move
    } else {
        insertUpdate(update);
    }
}

void Scheduler::insertUpdate(Update* update) {
    // Almost every update has the default priority, so appending is the common case.
    if (updates_.empty() || updates_.back()->priority <= update->priority) {
        updates_.push_back(update);
        return;
    }
    auto at = std::upper_bound(updates_.begin(), updates_.end(), update->priority,
                               [](int priority, const Update* u) { return priority < u->priority; });
    updates_.insert(at, update);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.update) return;
    retire(*it->second.update);
    dropTargetIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.update;
}

void Scheduler::retire(Update& update) {
    if (update.retired) return;
    update.retired = true;
    auto it = targets_.find(update.target);
    if (it != targets_.end() && it->second.update == &update) it->second.update = nullptr;
    needsCompact_ = true;
}

// --- Interval timers --------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) {
        log("Scheduler: schedule \"%s\" needs a target and a callback", key.c_str());
        return;
    }
    Target& entry = targetFor(target, paused);
    for (Timer* existing : entry.timers) {
        if (existing->key == key) {
            retire(*existing);  // also takes it out of entry.timers
            break;
        }
    }
    auto* timer = new Timer;
    timer->interval = detail::exactSeconds(interval);
    timer->delay = detail::exactSeconds(delay);
    timer->useDelay = timer->delay > 0;
    timer->repeat = repeat;
    timer->paused = entry.paused;
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    entry.timers.push_back(timer);
    timers_.push_back(timer);  // a pass in progress stops at the count it started with
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Timer* timer : it->second.timers) {
        if (timer->key == key) {
            retire(*timer);
            break;
        }
    }
    dropTargetIfEmpty(target);
}

void Scheduler::retire(Timer& timer) {
    if (timer.retired) return;
    timer.retired = true;
    auto it = targets_.find(timer.target);
    if (it != targets_.end()) std::erase(it->second.timers, &timer);
    needsCompact_ = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&key](const Timer* timer) { return timer->key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Retiring edits the target's list; take it first.
    std::vector<Timer*> timers;
    timers.swap(it->second.timers);
    for (Timer* timer : timers) {
        timer->retired = true;
        needsCompact_ = true;
    }
    if (it->second.update) retire(*it->second.update);
    targets_.erase(target);
}

// --- Pause and resume -------------------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = true;
    for (Timer* timer : it->second.timers) timer->paused = true;
    if (it->second.update) it->second.update->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    for (Timer* timer : it->second.timers) timer->paused = false;
    if (it->second.update) it->second.update->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// --- The frame --------------------------------------------------------------------------------

// Fires once; false when the timer must not fire again this frame (done, unscheduled, paused).
bool Scheduler::fire(Timer& timer, double dt) {
    ++timer.fired;
    bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
    if (last) {
        retire(timer);  // before the call, so the callback may schedule the key again
        dropTargetIfEmpty(timer.target);
    }
    timer.callback(static_cast<float>(dt));
    return !last && !timer.retired && !timer.paused;
}

void Scheduler::advance(Timer& timer, double dt) {
    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed < timer.delay - kTimeEpsilon) return;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        if (!fire(timer, timer.delay)) return;
        if (timer.interval <= 0) {
            timer.elapsed = 0;  // an every-frame timer fires once per frame
            return;
        }
    }
    if (timer.interval <= 0) {
        timer.elapsed = 0;
        fire(timer, dt);
        return;
    }
    // Catch up on every whole interval this frame spans; the remainder carries over.
    while (timer.elapsed >= timer.interval - kTimeEpsilon) {
        timer.elapsed -= timer.interval;
        if (!fire(timer, timer.interval)) return;
    }
}

void Scheduler::update(double dt) {
    if (updating_) {
        log("Scheduler: update called from inside a callback; ignored");
        return;
    }
    Director* director = Director::getInstance();
    if (&director->getScheduler() == this) director->getActionManager().beginFrame();
    if (needsCompact_) compact();

    updating_ = true;
    const float frameDt = static_cast<float>(dt);
    // Both vectors may grow during the pass (timers) or are left alone (updates go to pending);
    // the counts taken here keep new schedules for the next frame.
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Update* update = updates_[i];
        if (update->paused | update->retired) continue;
        update->callback(frameDt);
    }
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer* timer = timers_[i];
        if (timer->paused | timer->retired) continue;
        advance(*timer, dt);
    }
    updating_ = false;

    if (!pendingUpdates_.empty()) {
        std::vector<Update*> pending;
        pending.swap(pendingUpdates_);
        for (Update* update : pending) {
            if (update->retired) {
                delete update;
            } else {
                insertUpdate(update);
            }
        }
    }
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    needsCompact_ = false;
    // Freeing a callback may run destructors of what it captured, and those may schedule or
    // unschedule; the vectors are settled before anything is freed.
    // The lists of the dead are kept from one compaction to the next (taken out while in use,
    // should a destructor bring us back here), so a timer ending mid-screen allocates nothing.
    std::vector<Timer*> deadTimers;
    std::vector<Update*> deadUpdates;
    deadTimers.swap(spareDeadTimers_);
    deadUpdates.swap(spareDeadUpdates_);
    std::erase_if(timers_, [&deadTimers](Timer* timer) {
        if (!timer->retired) return false;
        deadTimers.push_back(timer);
        return true;
    });
    std::erase_if(updates_, [&deadUpdates](Update* update) {
        if (!update->retired) return false;
        deadUpdates.push_back(update);
        return true;
    });
    for (Timer* timer : deadTimers) delete timer;
    for (Update* update : deadUpdates) delete update;
    deadTimers.clear();
    deadUpdates.clear();
    spareDeadTimers_.swap(deadTimers);
    spareDeadUpdates_.swap(deadUpdates);
}

}  // namespace engine

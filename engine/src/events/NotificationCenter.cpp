// Notification centre: a flat list of observers; removal during a post only marks the entry,
// and the list is compacted once no post is running.
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

namespace {
// Every centre alive, for the end of an observing object. Never destroyed: objects die at exit
// too, after the program's statics are gone.
std::vector<NotificationCenter*>& liveCentres() {
    static auto* centres = new std::vector<NotificationCenter*>();
    return *centres;
}
}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: objects released at exit (a web request's target, the frame's pool) still
    // stop observing on their way out, after the program's statics are gone.
    static auto* center = new NotificationCenter();
    return center;
}

NotificationCenter::NotificationCenter() {
    liveCentres().push_back(this);
    Ref::setEndListener(&NotificationCenter::forgetEverywhere);
}

NotificationCenter::~NotificationCenter() {
    std::erase(liveCentres(), this);
    for (Observer* o : observers_) delete o;
}

void NotificationCenter::addObservation(const void* target, const Ref* owner, const std::string& name,
                                        Callback callback) {
    if (hasObserver(target, name)) return;  // one observation per target and name
    if (owner) owner->announceEnd();
    observers_.push_back(new Observer{target, owner, name, std::move(callback)});
}

void NotificationCenter::forgetEverywhere(const Ref* ending) {
    for (NotificationCenter* centre : liveCentres()) centre->forget(ending);
}

void NotificationCenter::forget(const Ref* ending) {
    for (Observer* o : observers_)
        if (o->owner == ending) o->removed = true;
    compact();
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (Observer* o : observers_)
        if (!o->removed && o->target == target && o->name == name) o->removed = true;
    compact();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int count = 0;
    for (Observer* o : observers_)
        if (!o->removed && o->target == target) {
            o->removed = true;
            ++count;
        }
    compact();
    return count;
}

void NotificationCenter::removeEveryObserver() {
    for (Observer* o : observers_) o->removed = true;
    compact();
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const Observer* o) { return !o->removed && o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (object) {
        // The payload outlives every observer call and the rest of the frame.
        object->retain();
        object->autorelease();
    }
    ++postingDepth_;
    // Only the observers present when the post began; entries are stable pointers.
    size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        Observer* o = observers_[i];
        if (o->removed || o->name != name) continue;
        Callback callback = o->callback;  // the observer may remove itself while running
        callback(object);
    }
    --postingDepth_;
    compact();
}

void NotificationCenter::compact() {
    if (postingDepth_ > 0) return;
    auto dead = std::stable_partition(observers_.begin(), observers_.end(), [](Observer* o) { return !o->removed; });
    for (auto it = dead; it != observers_.end(); ++it) delete *it;
    observers_.erase(dead, observers_.end());
}

}  // namespace engine

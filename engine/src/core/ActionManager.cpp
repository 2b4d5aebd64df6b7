// The action manager: steps every node's actions once per frame.
// Leans on Action (start, step, stop) and Ref (it retains actions and targets).
//
// Entries live in one vector in order of arrival and are found by target through a map that is
// used only when actions are added or removed, never per frame. Removal during the frame only
// empties a slot; slots and dead entries are tidied away when it is safe.
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "SmallPool.h"

namespace engine {

void* ActionManager::Entry::operator new(size_t size) { return detail::poolFor<Entry>().take(size); }
void ActionManager::Entry::operator delete(void* memory, size_t size) { detail::poolFor<Entry>().give(memory, size); }

template <class T> T* ActionManager::PoolAllocator<T>::allocate(size_t count) {
    return static_cast<T*>(detail::poolFor<Entry>().take(count * sizeof(T)));
}
template <class T> void ActionManager::PoolAllocator<T>::deallocate(T* blocks, size_t count) {
    detail::poolFor<Entry>().give(blocks, count * sizeof(T));
}

namespace {
// Buckets for this many targets with actions at once are made with the manager, so the map
// never grows them while a screen runs.
constexpr size_t kTargetsAtOnce = 2048;
}  // namespace

ActionManager::ActionManager() {
    entries_.reserve(kTargetsAtOnce);
    order_.reserve(kTargetsAtOnce);
}

ActionManager::~ActionManager() {
    // Only at process end: release without stopping, as the targets may be half torn down.
    for (Entry* entry : order_) {
        for (Slot& slot : entry->slots)
            if (slot.action) slot.action->release();
        if (!entry->dead) entry->target->release();
        delete entry;
    }
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->getTarget()) {
        log("ActionManager: the action is already running; an action runs on one target at a time");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        entry = new Entry;
        entry->target = target;
        entry->paused = paused;
        target->retain();
        entries_.emplace(target, entry);
        order_.push_back(entry);
    }
    action->retain();
    entry->slots.push_back(Slot{action, frameOpen_ ? frame_ : 0});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, size_t index) {
    Action* action = entry.slots[index].action;
    if (!action) return;
    entry.slots[index].action = nullptr;
    entry.holes = true;
    if (action->getTarget()) action->stop();
    if (action == stepping_) {
        steppingRemoved_ = true;  // still running its step: update() lets it go afterwards
    } else {
        action->release();
    }
}

// Drops the empty slots; an entry left without actions leaves the map and gives up its target.
void ActionManager::tidy(Entry& entry) {
    if (entry.holes) {
        std::erase_if(entry.slots, [](const Slot& slot) { return slot.action == nullptr; });
        entry.holes = false;
    }
    if (!entry.slots.empty() || entry.dead) return;
    entry.dead = true;
    entries_.erase(entry.target);
    needsCompact_ = true;
    // Not release(): the target may be the node whose own method or callback got us here.
    entry.target->autorelease();
}

// After a removal: tidied at once, or once the frame's pass no longer walks the slots.
void ActionManager::settle(Entry& entry) {
    if (updating_) {
        needsCompact_ = true;
    } else {
        tidy(entry);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            removeSlot(*entry, i);
            break;
        }
    }
    settle(*entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    // Stopping one action may remove others; every slot is looked at again by index.
    for (size_t i = 0; i < entry->slots.size(); ++i) removeSlot(*entry, i);
    settle(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        Action* action = entry->slots[i].action;
        if (action && action->getTag() == tag) {
            removeSlot(*entry, i);
            break;
        }
    }
    settle(*entry);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    const Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->slots)
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& slot) { return slot.action; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::beginFrame() {
    if (frameOpen_) return;
    ++frame_;
    frameOpen_ = true;
}

void ActionManager::update(double dt) {
    if (updating_) {
        log("ActionManager: update called from inside an action; ignored");
        return;
    }
    beginFrame();
    if (needsCompact_) compact();

    updating_ = true;
    // Entries and slots appended during the pass carry this frame's number and are skipped.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        // The walk is a chain of pointers (entry, its slots, the action, the node); asking for
        // the next entries' memory a few steps ahead keeps large scenes from waiting on each.
        if (i + 8 < n) __builtin_prefetch(order_[i + 8]);
        if (i + 4 < n) {
            const Entry* ahead = order_[i + 4];
            __builtin_prefetch(ahead->slots.data());
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->target) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->target) + 128);
        }
        if (i + 2 < n && !order_[i + 2]->slots.empty()) __builtin_prefetch(order_[i + 2]->slots[0].action);

        Entry* entry = order_[i];
        if (entry->paused | entry->dead) continue;
        for (size_t j = 0; j < entry->slots.size(); ++j) {
            const Slot slot = entry->slots[j];
            if (!slot.action || slot.frame == frame_) continue;
            Action* action = slot.action;
            // Its own callback may remove it (and everything else) meanwhile: a removal during
            // the step leaves the release to us, so the action outlives its step.
            stepping_ = action;
            action->step(dt);
            stepping_ = nullptr;
            if (steppingRemoved_) {
                steppingRemoved_ = false;
                action->release();
            } else if (action->isDone()) {
                removeSlot(*entry, j);
            }
            if (entry->paused | entry->dead) break;
        }
        if (entry->holes) tidy(*entry);
    }
    updating_ = false;
    frameOpen_ = false;
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    for (Entry* entry : order_)
        if (entry->holes) tidy(*entry);
    std::erase_if(order_, [](Entry* entry) {
        if (!entry->dead) return false;
        delete entry;
        return true;
    });
    needsCompact_ = false;
}

}  // namespace engine

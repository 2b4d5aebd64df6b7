// Runs the actions of every node; pausing a target pauses all its actions.
// Actions may be added or removed from inside an action's callback.
//
// Rules a caller can rely on:
// - Targets are stepped in the order they first received an action, and a target's actions in
//   the order they were run.
// - The manager retains each action while it runs and each target while it has actions (the
//   target is handed to the autorelease pool when its last action goes, so a node whose own
//   action removes it from the tree lives until the end of the frame).
// - An action started during a frame (from a scheduled callback, an action's callback, ...)
//   takes its first step in the next frame; one started between frames steps in the next frame.
//   The director's scheduler marks each frame's start through beginFrame().
// - An action is stopped exactly once: when it finishes or when it is removed.
// - A target is known while it has actions; new actions of a known target follow its paused
//   state (`paused` applies to a new target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Opens the frame: actions added from now until update() ends wait for the next frame.
    // update() opens the frame itself when nobody did.
    void beginFrame();
    // Steps every running action by `dt` seconds (usually 1/60).
    void update(double dt);

private:
    struct Slot {
        Action* action;  // null where an action was removed during update
        uint64_t frame;  // the frame it was added in (0: between frames)
    };
    // Slot lists and the map's nodes come from the entries' pool (defined with the manager), so
    // they lie beside their entries and a target given its first action allocates nothing once
    // the pool has blocks to spare.
    template <class T> struct PoolAllocator {
        using value_type = T;
        PoolAllocator() = default;
        template <class U> PoolAllocator(const PoolAllocator<U>&) {}
        T* allocate(size_t count);
        void deallocate(T* blocks, size_t count);
        template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot, PoolAllocator<Slot>> slots;
        bool paused = false;
        bool holes = false;  // some slots are null
        bool dead = false;   // left the map; freed by compact()
        // From a pool of their own, so that the entries the frame walks lie side by side.
        static void* operator new(size_t size);
        static void operator delete(void* memory, size_t size);
    };
    Entry* findEntry(const Node* target) const;
    void removeSlot(Entry& entry, size_t index);
    void tidy(Entry& entry);
    void settle(Entry& entry);
    void compact();

    std::unordered_map<const Node*, Entry*, std::hash<const Node*>, std::equal_to<const Node*>,
                       PoolAllocator<std::pair<const Node* const, Entry*>>>
        entries_;
    std::vector<Entry*> order_;
    Action* stepping_ = nullptr;    // the action inside step(), if any
    bool steppingRemoved_ = false;  // it was removed during its own step; released after it
    uint64_t frame_ = 0;
    bool frameOpen_ = false;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine

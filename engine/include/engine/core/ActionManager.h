// Runs the actions of every node; pausing a target pauses all its actions.
// Actions may be added or removed from inside an action's callback.
#pragma once

#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(double dt);

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // null where an action was removed during update
        bool paused = false;
        bool removed = false;
    };
    Entry* findEntry(const Node* target) const;
    void compact();

    std::unordered_map<const Node*, Entry*> entries_;
    std::vector<Entry*> order_;
    bool updating_ = false;
};

}  // namespace engine

// Named notifications: observers are called synchronously, in the order they registered.
// Observers may be added or removed while a notification is being posted: a removed observer
// is not called again (even later in the same post), an added one is first called by the next post.
// The payload is kept alive at least until the end of the frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    NotificationCenter() = default;
    // Frees the observations left (the shared centre's, at exit) with what their callbacks hold.
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // `target` identifies the observer for removal (it is not retained).
    void addObserver(const void* target, const std::string& name, Callback callback);
    template <class T> void addObserver(T* target, void (T::*method)(Ref*), const std::string& name) {
        addObserver(static_cast<const void*>(target), name,
                    [target, method](Ref* object) { (target->*method)(object); });
    }
    void removeObserver(const void* target, const std::string& name);
    // Every observation of `target`; returns how many were removed.
    int removeAllObservers(const void* target);
    // Every observation of every target (between tests, so none outlives its observer).
    void removeEveryObserver();
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(const void* target, const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    void compact();

    std::vector<Observer*> observers_;
    int postingDepth_ = 0;
};

}  // namespace engine

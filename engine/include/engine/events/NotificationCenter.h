// Named notifications: observers are called synchronously, in the order they registered.
// Observers may be added or removed while a notification is being posted: a removed observer
// is not called again (even later in the same post), an added one is first called by the next post.
// The payload is kept alive at least until the end of the frame.
// An observer that is an engine object is forgotten when it dies, by every centre: no
// notification reaches an object after its destructor, even one that never stopped observing.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    NotificationCenter();
    // Frees the observations left with what their callbacks hold; objects that die later no
    // longer reach this centre.
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // `target` identifies the observer for removal (it is not retained); when it is an engine
    // object, its observations end with it at the latest.
    template <class T> void addObserver(T* target, const std::string& name, Callback callback) {
        const Ref* owner = nullptr;
        if constexpr (std::is_base_of_v<Ref, std::remove_cv_t<T>>) owner = target;
        addObservation(static_cast<const void*>(target), owner, name, std::move(callback));
    }
    template <class T> void addObserver(T* target, void (T::*method)(Ref*), const std::string& name) {
        addObserver(target, name, [target, method](Ref* object) { (target->*method)(object); });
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
        const Ref* owner;  // the engine object behind `target`; may be none
        std::string name;
        Callback callback;
        bool removed = false;
    };
    void addObservation(const void* target, const Ref* owner, const std::string& name, Callback callback);
    // Drops every observation of an engine object that is being destroyed.
    void forget(const Ref* ending);
    static void forgetEverywhere(const Ref* ending);
    void compact();

    std::vector<Observer*> observers_;
    int postingDepth_ = 0;
};

}  // namespace engine

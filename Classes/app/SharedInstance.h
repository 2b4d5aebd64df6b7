// The one process-wide object of a game class behind its shared accessor
// (`PlayerInfo::sharedPlayerInfo()`, `Ovantis::Analytics::sharedInstance()`, ...): made on first
// use, dropped by purge() so that tests and headless runs start afresh, and never destroyed at
// exit, so no game object is released after the engine's own process-wide objects are gone.
//
//   PlayerInfo* PlayerInfo::sharedPlayerInfo() {
//       return SharedInstance<PlayerInfo>::get([] { return new PlayerInfo(); },
//                                              [](PlayerInfo* profile) { profile->init(); });
//   }
//
// Leans only on the engine's RefPtr.
#pragma once

#include "engine/base/RefPtr.h"

template <class T> class SharedInstance {
public:
    // The object. On the first call (or the first after purge) `make` builds it: a new object
    // whose first reference becomes the shared one, or none (a failed set-up; the next call tries
    // again). `start` then runs on it once it is shared, so a start that asks for the shared
    // object finds this one.
    template <class Make, class Start> static T* get(Make make, Start start) {
        engine::RefPtr<T>& held = slot();
        if (!held) {
            held = engine::RefPtr<T>::adopt(make());
            if (held) start(held.get());
        }
        return held;
    }
    template <class Make> static T* get(Make make) {
        return get(make, [](T*) {});
    }

    // Drops the shared object (freed once no screen holds it); the next get() makes a new one.
    static void purge() { slot() = nullptr; }

private:
    static engine::RefPtr<T>& slot() {
        static auto* held = new engine::RefPtr<T>();  // never destroyed: see above
        return *held;
    }
};

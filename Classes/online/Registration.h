// The installation's first registration with the user-profile service: the user, then its cocoa
// profile, then "USER_REGISTERED" = 2 for good. The sequence holds itself until it ends (done or
// failed at a step), so it finishes whatever becomes of the screen that started it; a failed
// one starts again the next time it is asked for.
// Main thread only.
#pragma once

#include "engine/base/Ref.h"

namespace Ovantis {

class Registration : public engine::Ref {
public:
    // Starts the sequence unless the installation is registered or a sequence is under way.
    static void startUnlessRegistered();
    static bool isRunning();
    // Forgets a sequence under way (tests start each from nothing).
    static void purge();

private:
    Registration() = default;
    void onInitUser(engine::Ref* response);
    void onInitProfile(engine::Ref* response);
    // Stops observing and lets go of itself (at the end of the frame).
    void finish();
};

}  // namespace Ovantis

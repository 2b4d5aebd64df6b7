// The host's Facebook log-in ("com.ovantis.facebook.FacebookHelper"): opening a session; the
// access token comes back as the notification "FacebookHelper_getaccesstoken". A lazily made
// singleton that lives for the whole process. Leans on platform/host and engine::Ref.
#pragma once

#include "engine/base/Ref.h"

class FacebookHelper : public engine::Ref {
public:
    static FacebookHelper* sharedHelper();
    bool init() { return true; }

    // `allowLoginUI`: the host may show its log-in screen.
    void openFBSession(bool allowLoginUI);
    // The host keeps the session itself; these have nothing to do here.
    void resume() {}
    void terminate() {}
    void handleURL() {}

private:
    FacebookHelper() = default;
};

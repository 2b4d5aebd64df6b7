// The Facebook log-in helper.
#include "app/FacebookHelper.h"

#include "app/HostBridge.h"
#include "platform/host/HostCall.h"

FacebookHelper* FacebookHelper::sharedHelper() {
    // Never released: the helper lives as long as the process.
    static FacebookHelper* helper = [] {
        auto* created = new FacebookHelper();
        created->init();
        return created;
    }();
    return helper;
}

void FacebookHelper::openFBSession(bool allowLoginUI) {
    platform::host::callVoid({Ovantis::kFacebookHelperClass, "openFBSession", "(Z)V"}, {allowLoginUI});
}

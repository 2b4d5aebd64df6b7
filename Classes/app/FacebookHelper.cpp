// The Facebook log-in helper.
#include "app/FacebookHelper.h"

#include "app/HostBridge.h"
#include "app/SharedInstance.h"
#include "platform/host/HostCall.h"

// Passes log-in requests to the host through one shared object. The creating lambda stands inside
// this member function because the constructor is private and a plain helper could not call it.
FacebookHelper* FacebookHelper::sharedHelper() {
    return SharedInstance<FacebookHelper>::get([] { return new FacebookHelper(); },
                                               [](FacebookHelper* helper) { helper->init(); });
}

void FacebookHelper::openFBSession(bool allowLoginUI) {
    platform::host::callVoid({Ovantis::kFacebookHelperClass, "openFBSession", "(Z)V"}, {allowLoginUI});
}

// The Tapjoy offer wall's host calls.
#include "app/TapjoyX.h"

#include "app/HostBridge.h"
#include "platform/host/HostCall.h"

// Each call names one host method after itself and passes "()V", so no arguments go over and no
// result comes back.
void TapjoyX::onPause() { platform::host::callVoid({Ovantis::kTapjoyClass, "onPause", "()V"}); }
void TapjoyX::onResume() { platform::host::callVoid({Ovantis::kTapjoyClass, "onResume", "()V"}); }
void TapjoyX::showOffer() { platform::host::callVoid({Ovantis::kTapjoyClass, "showOffer", "()V"}); }

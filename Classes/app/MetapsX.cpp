// The Metaps offer wall's host calls.
#include "app/MetapsX.h"

#include "app/HostBridge.h"
#include "platform/host/HostCall.h"

// Forwards each call to the host method of the same name; the signature "()V" means no arguments
// and no result.
void MetapsX::onPause() { platform::host::callVoid({Ovantis::kMetapsClass, "onPause", "()V"}); }
void MetapsX::onResume() { platform::host::callVoid({Ovantis::kMetapsClass, "onResume", "()V"}); }
void MetapsX::showOffer() { platform::host::callVoid({Ovantis::kMetapsClass, "showOffer", "()V"}); }

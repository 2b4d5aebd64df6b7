// The Tapjoy offer wall in the host ("com/quorvel/morvax/TapjoyXBridge"). Points it grants
// come back through the entry point `earnedTapPoints` (HostCallbacks). Leans on platform/host.
#pragma once

class TapjoyX {
public:
    TapjoyX() = delete;
    static void onPause();
    static void onResume();
    static void showOffer();
};

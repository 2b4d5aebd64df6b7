// The Metaps offer wall in the host ("com/quorvel/morvax/MetapsXBridge"): paused and resumed
// with the application, opened from the shop. Points it grants come back through the entry
// point `earnedTapPoints` (HostCallbacks). Leans on platform/host.
#pragma once

class MetapsX {
public:
    MetapsX() = delete;
    static void onPause();
    static void onResume();
    static void showOffer();
};

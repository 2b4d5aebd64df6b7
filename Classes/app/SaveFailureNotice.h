// Tells the player, once a run, that progress can't be saved right now (a full disk, a data
// directory that can't be written). The settings store keeps every change in memory and tries
// again at each later save, so nothing is lost once there is room; the notice only says so, as a
// message popup in the current language over the running screen. Observes the store's
// notification (Notifications::kCannotSave); leans on MessagePopupLayer and the text tables.
#pragma once

class SaveFailureNotice {
public:
    SaveFailureNotice() = delete;

    static constexpr int kZOrder = 100001;

    // Starts listening (once; later calls change nothing).
    static void install();
    // Whether the notice was shown this run.
    static bool wasShown();
    // Stops listening and forgets that the notice was shown (tests).
    static void uninstall();
};

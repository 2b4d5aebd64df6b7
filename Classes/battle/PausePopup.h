// The pause menu over a paused battle: continue, the sound switch and exit to stage selection
// (the battle is abandoned: nothing is granted). The back key continues, as a player expects
// of a pause menu. Leans on the popup family, the battle scene and the profile.
#pragma once

#include "app/BasePopupLayer.h"

class PausePopup : public BasePopupLayer {
public:
    static constexpr int kContinueTag = 1000;
    static constexpr int kSoundTag = 1001;
    static constexpr int kSoundLabelTag = 1003;
    static constexpr int kExitTag = 1002;
    static constexpr int kExitZ = 200;
    static constexpr float kButtonGap = 20;
    static constexpr uint8_t kDimOpacity = 150;

    ZV_CREATE_FUNC(PausePopup)
    bool init() override;
    const char* getClassName() const override { return "PausePopup"; }

    void continueGame();
    // The sound switch (its name is the one the rest of the game calls it by).
    void shwoAttackTable();
    void exitGame();
    void close() override { exitGame(); }
    void keyBackClicked() override;

protected:
    PausePopup() = default;

private:
    bool leaving_ = false;
};

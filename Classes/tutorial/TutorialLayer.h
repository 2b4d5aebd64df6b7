// The tutorial overlay laid over a screen: it shows the current step (highlight frames, arrow,
// finger, the hero's speech box), lets touches through only inside the step's pass rectangle
// and moves the script on a tap where the step allows it. Game events (a drop, a resolved
// turn, a button of the player bar) move it with setCurrentTutorialByIndex. Step 26 ends the
// tutorial for good. Leans on TutorialData, TaviroDialogBox, the screen registry and the store.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "tutorial/TutorialData.h"

class TutorialLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -131;
    static constexpr int kDialogZ = 500;
    static constexpr TutorialData::TUTORIAL_INDEX kLastStep = 26;

    ZV_CREATE_FUNC(TutorialLayer)
    bool init() override;
    const char* getClassName() const override { return "TutorialLayer"; }

    // Names of the overlay's pieces in scene dumps.
    static constexpr const char* kArrowName = "arrow";
    static constexpr const char* kFingerName = "finger";
    static constexpr const char* kHighlightName = "highlight";

    // Shows step `index` in place of the current one. With `piecesDelay` the step begins at once
    // (its number, its pass rectangle) but its frames, arrow, finger and speech box wait that
    // long, so the effects that led to it play uncovered; a tap meanwhile moves nothing on.
    void setCurrentTutorialByIndex(TutorialData::TUTORIAL_INDEX index, float piecesDelay = 0);
    // The speech box closes and the step stays: the turn fires, and the box must not hide it.
    void closeSpeechBox();
    // The current step's highlight frames and pass rectangle scaled by `scale` about `pivot`: a
    // screen that shows its content scaled down to fit a narrow phone keeps them on their targets.
    void scaleTargetsAbout(const engine::Vec2& pivot, float scale);
    TutorialData::TUTORIAL_INDEX getCurrentTutorialIndex() const { return currentIndex_; }
    TutorialData* getCurrentTutorialData() const { return current_; }

    bool onTouchBegan(engine::Touch* touch) override;
    // Inside the step's pass rectangle (edges included) the screen below takes the touch.
    bool letsTouchThrough(const engine::Touch& touch) const override;
    // The screen keeps its own back key under the overlay (a tutorial battle's goes to the title).
    bool letsBackKeyThrough() const override { return true; }
    // Scene dumps carry the current step, so a scripted play-through can follow the script.
    void describe(engine::NodeDump& dump) const override;

protected:
    TutorialLayer() = default;

private:
    void showPieces();
    void addFinger(TutorialData::TUTORIAL_INDEX index);
    void finishTutorial();

    engine::RefPtr<TutorialData> current_;
    TutorialData::TUTORIAL_INDEX currentIndex_ = TutorialData::kNoStep;
    bool piecesPending_ = false;
};

// One step of the tutorial script: where touches may pass to the screen below, which highlight
// frames and arrow show, the hero's text and where its speech box sits. The steps are a fixed
// table (TutorialData.cpp); a step's record is built anew each time it is shown, sized for the
// visible area of that moment. Leans on the game's sprite sheets and the text table.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class TutorialData : public engine::Ref {
public:
    // A step number of the script (0 = the first step of the first battle, 26 = the end).
    using TUTORIAL_INDEX = int;
    static constexpr TUTORIAL_INDEX kNoStep = -1;

    static constexpr const char* kHighlightFrame = "yellow_frame.png";
    static constexpr const char* kArrowFrame = "arrow.png";
    static constexpr const char* kFingerFrame = "vkr_finger2.png";
    static constexpr const char* kTextKeyPrefix = "tutorial_text_";
    static constexpr float kBlinkSeconds = 0.5f;  // one blink of a highlight frame
    static constexpr float kJumpSeconds = 0.3f;   // one jump of the arrow
    static constexpr float kJumpHeight = 20;

    // The record of step `index`, for today's visible area. Steps missing from the table pass
    // every touch and show nothing.
    static TutorialData* getTutorialDataByIndex(TUTORIAL_INDEX index);
    // Keeps its own reference to the three pictures (each may be none); `text` none shows no box.
    static TutorialData* create(const engine::Rect& touchEnableRect, engine::Sprite* arrow,
                                engine::Scale9Sprite* highlightBox, engine::Scale9Sprite* highlightBox2,
                                const std::string* text, int textBoxPosY, TUTORIAL_INDEX index);

    // Touches inside this rectangle (edges included) reach the screen below.
    virtual const engine::Rect& getTouchEnableRect() const { return touchEnableRect_; }
    void setTouchEnableRect(const engine::Rect& rect) { touchEnableRect_ = rect; }
    virtual engine::Sprite* getArrow() const { return arrow_; }
    virtual engine::Scale9Sprite* getHighlightBox() const { return highlightBox_; }
    virtual engine::Scale9Sprite* getHighlightBox2() const { return highlightBox2_; }
    // The localised text, or none.
    virtual const std::string* getText() const { return hasText_ ? &text_ : nullptr; }
    virtual int getTextBoxPosY() const { return textBoxPosY_; }
    TUTORIAL_INDEX getIndex() const { return index_; }

    // The step a tap on the overlay leads to, or kNoStep when only a game event leaves it.
    static TUTORIAL_INDEX tapTransition(TUTORIAL_INDEX index);

    // What the step shows the player to do, in design units for a visible area: the finger's drag
    // (its tip goes from `from` to `to`), a tap on what the arrow or the frame marks (or on the
    // speech box, for a step any tap moves on), or nothing (a step the game moves on by itself).
    struct Gesture {
        enum class Kind { None, Tap, Drag };
        Kind kind = Kind::None;
        engine::Vec2 from, to;  // a tap: both the same point
    };
    static Gesture gestureOf(TUTORIAL_INDEX index, const engine::Size& visible);
    // The board cell (0-8, row by row from the top left) a drop step's finger ends on; a drop
    // made during that step lands there wherever it was let go. -1 for the other steps.
    static int dropCellOf(TUTORIAL_INDEX index);
    // The speech box's centre x (most steps: the middle of the screen).
    static float textBoxPosXOf(TUTORIAL_INDEX index, const engine::Size& visible);

protected:
    TutorialData() = default;

private:
    engine::Rect touchEnableRect_;
    engine::RefPtr<engine::Sprite> arrow_;
    engine::RefPtr<engine::Scale9Sprite> highlightBox_;
    engine::RefPtr<engine::Scale9Sprite> highlightBox2_;
    std::string text_;
    bool hasText_ = false;
    int textBoxPosY_ = 0;
    TUTORIAL_INDEX index_ = 0;
};

// The hero's speech box: two caps around a stretchable middle, opening when it enters the
// stage and closing (then removing itself) on a tap. A drag of more than 10 units is not a
// tap, so a player can move a finger across it without losing the text. Used by the tutorial
// overlay and by the defeat popup's hints. Leans on TouchLayer, the game's sprite sheets and
// the engine's label.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "tutorial/TouchLayer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class TaviroDialogBox : public TouchLayer {
public:
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kMiddleStretch = 68.75f;  // the middle's scale once open
    static constexpr float kCapTravel = 275;         // how far each cap moves out
    static constexpr float kDragDistance = 10;       // a move beyond this is a drag, not a tap
    static constexpr float kLabelSize = 50;
    static constexpr float kSmallestLabelSize = 34;
    // The open box is 2 * kCapTravel plus the caps (80 each) wide; its text keeps 40 units clear of
    // each end, 30 inside the border the caps draw.
    static constexpr float kLabelMargin = 40;
    static constexpr float kLabelWidth = 2 * kCapTravel + 2 * 80 - 2 * kLabelMargin;
    static constexpr float kLabelHeight = 230;
    static constexpr int kLabelZ = 200;
    static constexpr int kTouchPriority = 1;

    static TaviroDialogBox* create(const std::string& text);
    bool initWithText(const std::string& text);
    const char* getClassName() const override { return "TaviroDialogBox"; }

    void setBoxText(const std::string& text);
    void showText();
    void hideText();
    // The opening: the middle stretches and the caps move out, the text unfolding with them.
    void doExpandAction();
    // The closing: the reverse, then the box removes itself.
    void collapesAndRemoveSelf();
    void removeSelf();

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Label* getLabel() const { return label_; }
    bool isClosing() const { return closing_; }

protected:
    TaviroDialogBox() = default;

private:
    void fitText();

    engine::Sprite* leftCap_ = nullptr;  // children of the box, which owns them
    engine::Sprite* middle_ = nullptr;
    engine::Sprite* rightCap_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Vec2 touchStart_;
    bool dragged_ = false;
    bool closing_ = false;
};

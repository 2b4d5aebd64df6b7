// The common ground of every modal popup: the message box near the top of the screen, the
// family's button look, the back key (which closes the popup) and the exit block that keeps the
// screen below from reacting to the back key while a popup is up. Subclasses decide what the box
// holds and what closing means. Leans on Global (sheets, labels, visible area), GameData's exit
// block flag and the engine's layer, nine-slice sprite and control button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/ControlButton.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

class BasePopupLayer : public engine::Layer {
public:
    // A button's owner is told the sender and the control event.
    using ButtonCallback = engine::Control::Callback;

    // The message box, in design units; its top edge sits this far below the visible top.
    static constexpr float kBoxWidth = 1150;
    static constexpr float kBoxHeight = 1298;
    static constexpr float kBoxTopGap = 140;
    static constexpr float kTitleSize = 110;
    static constexpr float kTitleDrop = 130;   // the title's centre below the box's top edge
    static constexpr float kTitleWidth = 700;  // clear of a close cross in the box's corner
    // A fresh button before the row lays it out.
    static constexpr float kButtonWidth = 1000;
    static constexpr float kButtonHeight = 300;
    static constexpr float kButtonLabelSize = 100;
    static constexpr float kButtonLabelMargin = 30;  // kept free at each end of a button's title
    // Buttons are served before anything else of a popup (a confirm popup claims touches at -128).
    static constexpr int kButtonTouchPriority = -129;

    const char* getClassName() const override { return "BasePopupLayer"; }

    // A button of the family's look titled `text`; `callback` fires on release inside the button.
    // None when the button cannot be made.
    virtual engine::ControlButton* createButton(const std::string& text, ButtonCallback callback);
    // What the back key does; each popup closes itself its own way.
    virtual void close() = 0;

    engine::Scale9Sprite* getBox() const { return box_; }
    // The box's lower-left corner in the popup's coordinates.
    engine::Vec2 getBoxOrigin() const;

    // While a popup is on stage the screens below leave the back key to it. One flag, not a count:
    // the first of two stacked popups to leave clears it. (The popup stands on the modal stack
    // too, which alone decides who hears the back key; the flag is for screens' own checks.)
    void onEnter() override;
    void onExit() override;
    // Only the popup on top hears the key (the modal stack), so it closes at once.
    void keyBackClicked() override;

protected:
    BasePopupLayer() = default;
    // Sheets, the box, the back key.
    bool init() override;
    // Adds `content` with its origin `lift` units above the box's bottom edge, shifted by the
    // content's own position.
    void placeContent(engine::Node* content, float lift);
    // Dims the whole screen behind the box (the screen below still shows, but plainly is not in
    // play), whatever scale the popup draws at.
    void addDimmer(uint8_t opacity);
    // A title of the family's look centred just under the box's top edge; shrinks to the box.
    // None when the label cannot be made.
    engine::Label* addTitle(const std::string& text);

private:
    engine::Scale9Sprite* box_ = nullptr;  // a child
};

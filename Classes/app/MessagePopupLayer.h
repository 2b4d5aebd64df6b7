// A message in the popup box with a row of buttons along its bottom edge: one button by default
// (closing the popup unless the caller gives its own callback), more through addButton, which
// shares the row's 1000 units out evenly with 50-unit gaps. Touches outside the buttons pass to
// the screen below. Leans on BasePopupLayer and Global's labels.
#pragma once

#include <string>

#include "app/BasePopupLayer.h"

class MessagePopupLayer : public BasePopupLayer {
public:
    // The content's origin sits this far above the box's bottom edge.
    static constexpr float kContentLift = 600;
    // A text content: one wrapping label at this point of the content.
    static constexpr float kTextSize = 100;
    static constexpr float kTextWidth = 1000;
    static constexpr float kTextX = 575;
    static constexpr float kTextY = 350;
    // The button row, in the row's coordinates (its origin is the box's lower-left corner).
    static constexpr unsigned kRowWidth = 1000;
    static constexpr unsigned kRowGap = 50;
    static constexpr float kRowLeft = 75;
    static constexpr float kRowY = 120;

    // One button titled `buttonText` that closes the popup.
    static MessagePopupLayer* create(const std::string& text, const std::string& buttonText);
    // One button that calls `callback` (none: closes the popup).
    static MessagePopupLayer* create(const std::string& text, const std::string& buttonText, ButtonCallback callback);
    // The same with a content node the caller built.
    static MessagePopupLayer* create(engine::Node* content, const std::string& buttonText);
    static MessagePopupLayer* create(engine::Node* content, const std::string& buttonText, ButtonCallback callback);
    const char* getClassName() const override { return "MessagePopupLayer"; }

    bool initWithLayer(engine::Node* content, const std::string& buttonText, ButtonCallback callback);
    bool initWithText(const std::string& text, const std::string& buttonText, ButtonCallback callback);

    // Appends a button and lays the whole row out again; the first added stays leftmost.
    void addButton(const std::string& text, ButtonCallback callback);
    // Removes the popup from its parent.
    void closePopup(engine::Ref* sender, engine::Control::EventType event);
    void close() override;

    engine::Node* getContent() const { return content_; }
    engine::Node* getButtonRow() const { return buttonRow_; }

    // A content node holding `text` as one wrapping label.
    static engine::Node* textContent(const std::string& text);

protected:
    MessagePopupLayer() = default;
    // A callback closing this popup.
    ButtonCallback closer();

private:
    engine::Node* content_ = nullptr;    // a child
    engine::Node* buttonRow_ = nullptr;  // a child; its children are the buttons in order of addition
};

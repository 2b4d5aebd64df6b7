// A long text in the popup box with a close cross in the box's top-right corner and no buttons.
// Subclasses (the daily bonus popup) override closePopup to do more on closing. Leans on
// BasePopupLayer, Global's labels and the engine's menu.
#pragma once

#include <string>

#include "app/BasePopupLayer.h"

class MessagePopupLayerCross : public BasePopupLayer {
public:
    // The content's origin sits this far above the box's bottom edge.
    static constexpr float kContentLift = 200;
    // A text content: one label hanging from this point of the content, wrapped in its box.
    static constexpr float kTextSize = 80;
    static constexpr float kTextWidth = 1000;
    static constexpr float kTextHeight = 1100;
    static constexpr float kTextX = 575;
    static constexpr float kTextY = 1000;
    // The cross's centre lies this far inside the box's top-right corner, both ways.
    static constexpr float kCrossInset = 120;
    static constexpr int kCrossMenuTag = 1;

    static MessagePopupLayerCross* create(const std::string& text);
    static MessagePopupLayerCross* create(engine::Node* content);
    const char* getClassName() const override { return "MessagePopupLayerCross"; }

    bool initWithLayer(engine::Node* content);
    bool initWithText(const std::string& text);

    // Removes the popup from its parent.
    virtual void closePopup(engine::Ref* sender);
    void close() override { closePopup(nullptr); }

    engine::Node* getContent() const { return content_; }

protected:
    MessagePopupLayerCross() = default;

private:
    engine::Node* content_ = nullptr;  // a child
};

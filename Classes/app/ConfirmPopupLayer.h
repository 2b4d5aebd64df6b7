// A question with a "no" button on the left and a "yes" button on the right. "no" (and the back
// key) close the popup without telling the caller; "yes" calls the caller. The popup claims
// every touch that misses its buttons, so nothing below it reacts while it is up.
// Leans on MessagePopupLayer and the localised texts.
#pragma once

#include <string>

#include "app/MessagePopupLayer.h"

class ConfirmPopupLayer : public MessagePopupLayer {
public:
    // Above every screen's own handlers, below the popup's buttons.
    static constexpr int kTouchPriority = -128;

    // Buttons titled with the localised "no" and "yes".
    static ConfirmPopupLayer* create(const std::string& text, ButtonCallback callback);
    static ConfirmPopupLayer* create(const std::string& text, const std::string& yesText, const std::string& noText,
                                     ButtonCallback callback);
    static ConfirmPopupLayer* create(engine::Node* content, ButtonCallback callback);
    static ConfirmPopupLayer* create(engine::Node* content, const std::string& yesText, const std::string& noText,
                                     ButtonCallback callback);
    const char* getClassName() const override { return "ConfirmPopupLayer"; }

    // `noCallback` none: "no" closes the popup.
    bool initWithLayer(engine::Node* content, const std::string& yesText, const std::string& noText,
                       ButtonCallback yesCallback, ButtonCallback noCallback = nullptr);

    engine::ControlButton* getPositiveButton() const { return buttonAt(1); }
    engine::ControlButton* getNegitiveButton() const { return buttonAt(0); }

    bool onTouchBegan(engine::Touch* touch) override;

protected:
    ConfirmPopupLayer() = default;

private:
    engine::ControlButton* buttonAt(size_t index) const;
};

// The not-enough-cocoa notice: the cocoa question's lines with a smaller title, a "cancel"
// button that closes it and a "purchase" button that calls the caller (which opens the shop's
// purchase choice). Leans on ConfirmPopupLayer and CocoaPopupLayer's content.
#pragma once

#include <string>

#include "app/ConfirmPopupLayer.h"

class NotEnoughCocoaPopup : public ConfirmPopupLayer {
public:
    static constexpr float kTitleSize = 90;

    static NotEnoughCocoaPopup* create(const std::string& title, const std::string& question, int price,
                                       ButtonCallback callback);
    const char* getClassName() const override { return "NotEnoughCocoaPopup"; }

    bool initWithText(const std::string& title, const std::string& question, int price, ButtonCallback callback);

protected:
    NotEnoughCocoaPopup() = default;
};

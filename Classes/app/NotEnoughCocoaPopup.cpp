// The not-enough-cocoa notice.
#include "app/NotEnoughCocoaPopup.h"

#include "app/CocoaPopupLayer.h"
#include "text/StaticData.h"

// Builds the cocoa question's content with its own title size and hands it to the confirm popup
// with the two button texts.
NotEnoughCocoaPopup* NotEnoughCocoaPopup::create(const std::string& title, const std::string& question, int price,
                                                 ButtonCallback callback) {
    auto* popup = new NotEnoughCocoaPopup();
    return engine::createWithInit(popup, popup->initWithText(title, question, price, std::move(callback)));
}

bool NotEnoughCocoaPopup::initWithText(const std::string& title, const std::string& question, int price,
                                       ButtonCallback callback) {
    engine::Node* content = CocoaPopupLayer::questionContent(title, question, price, kTitleSize);
    // The texts are looked up by key when the popup is made, so one already open keeps the wording
    // it was given.
    return ConfirmPopupLayer::initWithLayer(content, StaticData::stringFromKey("purchase_text"),
                                            StaticData::stringFromKey("cancel_text"), std::move(callback));
}

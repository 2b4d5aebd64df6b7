// The confirm popup's two buttons and its touch claim.
#include "app/ConfirmPopupLayer.h"

#include "engine/base/Log.h"
#include "text/StaticData.h"

// Builds a two-button popup around a text or a ready-made node. The `create` overloads fill in
// default button titles or wrap the text, and all end in the one that runs `initWithLayer`. The
// base makes the "no" button and "yes" is added after it, an order that `buttonAt` and the two
// button getters depend on.
ConfirmPopupLayer* ConfirmPopupLayer::create(const std::string& text, ButtonCallback callback) {
    return create(text, StaticData::stringFromKey("yes"), StaticData::stringFromKey("no"), std::move(callback));
}

ConfirmPopupLayer* ConfirmPopupLayer::create(const std::string& text, const std::string& yesText,
                                             const std::string& noText, ButtonCallback callback) {
    return create(textContent(text), yesText, noText, std::move(callback));
}

ConfirmPopupLayer* ConfirmPopupLayer::create(engine::Node* content, ButtonCallback callback) {
    return create(content, StaticData::stringFromKey("yes"), StaticData::stringFromKey("no"), std::move(callback));
}

ConfirmPopupLayer* ConfirmPopupLayer::create(engine::Node* content, const std::string& yesText,
                                             const std::string& noText, ButtonCallback callback) {
    auto* popup = new ConfirmPopupLayer();
    return engine::createWithInit(popup, popup->initWithLayer(content, yesText, noText, std::move(callback)));
}

bool ConfirmPopupLayer::initWithLayer(engine::Node* content, const std::string& yesText, const std::string& noText,
                                      ButtonCallback yesCallback, ButtonCallback noCallback) {
    // If the base fails, nothing more is set up and `create` receives the failure.
    if (!MessagePopupLayer::initWithLayer(content, noText, std::move(noCallback))) return false;
    addButton(yesText, std::move(yesCallback));
    engine::log("confirm popup create");
    // Priority and swallowing are set before touches are switched on, so the popup starts
    // listening with both in place.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

engine::ControlButton* ConfirmPopupLayer::buttonAt(size_t index) const {
    // The cast is unchecked, so the row may hold nothing but control buttons. An index past the
    // end gives null.
    const auto& buttons = getButtonRow()->getChildren();
    return index < buttons.size() ? static_cast<engine::ControlButton*>(buttons[index]) : nullptr;
}

bool ConfirmPopupLayer::onTouchBegan(engine::Touch*) {
    engine::log("ConfirmPopupLayer touch");
    // Claiming the touch, together with swallowing, keeps it from handlers of lower priority.
    return true;
}

// The message popup's content placement and button row.
#include "app/MessagePopupLayer.h"

#include "app/Global.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"

// Builds a popup around a text or a ready node and lays out its buttons in one row. The create
// overloads all end in initWithLayer, which places the content, makes the row and adds the first
// button. Further buttons go through addButton, which needs that row and so must follow a
// successful init.
MessagePopupLayer* MessagePopupLayer::create(const std::string& text, const std::string& buttonText) {
    return create(text, buttonText, nullptr);
}

MessagePopupLayer* MessagePopupLayer::create(const std::string& text, const std::string& buttonText,
                                             ButtonCallback callback) {
    auto* popup = new MessagePopupLayer();
    return engine::createWithInit(popup, popup->initWithText(text, buttonText, std::move(callback)));
}

MessagePopupLayer* MessagePopupLayer::create(engine::Node* content, const std::string& buttonText) {
    return create(content, buttonText, nullptr);
}

MessagePopupLayer* MessagePopupLayer::create(engine::Node* content, const std::string& buttonText,
                                             ButtonCallback callback) {
    auto* popup = new MessagePopupLayer();
    return engine::createWithInit(popup, popup->initWithLayer(content, buttonText, std::move(callback)));
}

engine::Node* MessagePopupLayer::textContent(const std::string& text) {
    engine::Node* content = engine::Node::create();
    // Without a label the node stays empty, and the popup still opens with its button.
    if (engine::Label* label = Global::createLabel(text, kTextSize)) {
        label->setDimensions(kTextWidth, 0);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setPosition(kTextX, kTextY);
        content->addChild(label);
    }
    return content;
}

bool MessagePopupLayer::initWithText(const std::string& text, const std::string& buttonText, ButtonCallback callback) {
    return initWithLayer(textContent(text), buttonText, std::move(callback));
}

bool MessagePopupLayer::initWithLayer(engine::Node* content, const std::string& buttonText, ButtonCallback callback) {
    // Null content is refused before the base layer is set up.
    if (!content || !BasePopupLayer::init()) return false;
    content_ = content;
    placeContent(content_, kContentLift);
    // The row must exist before addButton, which reads its children; sitting at the box origin, it
    // makes button positions relative to the box.
    buttonRow_ = engine::Node::create();
    buttonRow_->setPosition(getBoxOrigin());
    addChild(buttonRow_);
    // An empty callback is replaced by one that closes the popup, so the first button does
    // something either way.
    addButton(buttonText, callback ? std::move(callback) : closer());
    return true;
}

void MessagePopupLayer::addButton(const std::string& text, ButtonCallback callback) {
    engine::ControlButton* added = createButton(text, std::move(callback));
    if (!added) {
        engine::log("popup button '%s' could not be made", text.c_str());
        return;
    }
    // Counted before the new button joins, so the gaps number one less than the buttons: a second
    // button in a row of 900 with gaps of 30 gets (900 - 30) / 2 = 435.
    const unsigned before = static_cast<unsigned>(buttonRow_->getChildren().size());
    const float width = static_cast<float>((kRowWidth - kRowGap * before) / (before + 1));
    buttonRow_->addChild(added);
    float x = kRowLeft;
    // Every button is resized and moved, since earlier ones must narrow to make room. The
    // unchecked cast requires that the row hold nothing but ControlButtons.
    for (engine::Node* node : buttonRow_->getChildren()) {
        auto* button = static_cast<engine::ControlButton*>(node);
        button->setPreferredSize(engine::Size(width, button->getContentSize().height));
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(x, kRowY);
        // A long title shrinks to stay inside its narrower button.
        Global::fitLabelToWidth(button->getTitleLabel(), width - 2 * kButtonLabelMargin);
        x += width + kRowGap;
    }
}

MessagePopupLayer::ButtonCallback MessagePopupLayer::closer() {
    // Captures the popup by plain pointer without keeping it alive, so the callback must not run
    // after the popup is destroyed.
    return [this](engine::Ref* sender, engine::Control::EventType event) { closePopup(sender, event); };
}

// Removal may release the last reference to the popup, so nothing should touch its members
// afterwards.
void MessagePopupLayer::closePopup(engine::Ref*, engine::Control::EventType) { removeFromParentAndCleanup(true); }

void MessagePopupLayer::close() { closePopup(nullptr, engine::Control::TOUCH_UP_INSIDE); }

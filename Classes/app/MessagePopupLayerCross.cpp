// The cross popup's content and its close cross.
#include "app/MessagePopupLayerCross.h"

#include "app/Global.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"

// Builds a popup that is closed by a cross instead of a button row. A text becomes a label in a
// new node, and both ways of creating the popup meet in `initWithLayer`, which places the content
// before it tries the cross. A missing cross picture therefore still leaves a working popup with
// its content in place.
MessagePopupLayerCross* MessagePopupLayerCross::create(const std::string& text) {
    auto* popup = new MessagePopupLayerCross();
    return engine::createWithInit(popup, popup->initWithText(text));
}

MessagePopupLayerCross* MessagePopupLayerCross::create(engine::Node* content) {
    auto* popup = new MessagePopupLayerCross();
    return engine::createWithInit(popup, popup->initWithLayer(content));
}

bool MessagePopupLayerCross::initWithText(const std::string& text) {
    engine::Node* content = engine::Node::create();
    if (engine::Label* label = Global::createLabel(text, kTextSize)) {
        label->setDimensions(kTextWidth, kTextHeight);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        // Anchored at the top middle, so the text starts at `kTextY` and runs downwards whatever
        // its length.
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
        label->setPosition(kTextX, kTextY);
        content->addChild(label);
    }
    return initWithLayer(content);
}

bool MessagePopupLayerCross::initWithLayer(engine::Node* content) {
    if (!content || !BasePopupLayer::init()) return false;
    content_ = content;
    placeContent(content_, kContentLift);

    engine::Node* look = engine::Sprite::createWithSpriteFrameName("buttom_exit.png");
    if (!look) {
        // Still closable: the back key calls close().
        engine::log("the close cross's frame is not loaded");
        return true;
    }
    // `closePopup` is virtual, so a subclass's override runs for the cross as well as for
    // `close()`.
    engine::MenuItemSprite* cross =
        engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref* sender) { closePopup(sender); });
    // The box's position is taken as its centre: half the size reaches the top-right corner, and
    // the inset of 120 comes back from it both ways.
    const engine::Vec2 box = getBox()->getPosition();
    cross->setPosition(box.x + kBoxWidth / 2 - kCrossInset, box.y + kBoxHeight / 2 - kCrossInset);
    engine::Menu* menu = engine::Menu::createWithItems({cross});
    // At the origin, the menu's coordinates match the popup's, which the cross's position relies
    // on.
    menu->setPosition(0, 0);
    addChild(menu, 1, kCrossMenuTag);
    return true;
}

void MessagePopupLayerCross::closePopup(engine::Ref*) { removeFromParentAndCleanup(true); }

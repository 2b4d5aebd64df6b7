// The item card's layout.
#include "menus/ItemCard.h"

#include <string>

#include "app/Global.h"
#include "app/Layout.h"
#include "data/ItemData.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "menus/BoxedText.h"

namespace {

const engine::Color3B kNameColour(255, 174, 5);
constexpr float kNameSize = 100;
constexpr float kNameBandHeight = 200;
constexpr float kPictureX = -100;
constexpr float kPictureY = 350;
constexpr float kPictureScale = 2.1f;
constexpr float kBarY = 790;
// The enhancements' box: under the picture, from the card's left side to just short of the
// side bar, so each description has room beside its icon and stays inside the box.
constexpr float kBoxLeft = -420;
constexpr float kBoxRight = 320;
constexpr float kBoxY = -200;
constexpr float kBoxHeight = 329;
constexpr float kIconX = -350;
constexpr float kIconScale = 0.6f;
constexpr float kTextLeft = -280;
constexpr float kTextRight = 300;
constexpr float kDescriptionSize = 50;
constexpr float kDescriptionHeight = 150;  // the two rows stand 150 units apart
constexpr float kActiveRowY = -124;        // from the origin; the passive row 150 lower
// The side bar and its eight circles: the first circle's centre 145 units under the bar's top,
// one every 170 units (the picture's own spacing).
constexpr float kRollX = 450;
constexpr float kRollY = 70;
constexpr float kFirstCircleDrop = 145;
constexpr float kCircleStep = 170;
constexpr float kSymbolScale = 0.75f;  // a symbol fits inside its circle

engine::Sprite* frameAt(engine::Node* parent, const std::string& frame, engine::Vec2 at, float scale, int z) {
    if (frame.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

void enhancement(engine::Node* card, const std::string& icon, const std::string& text, float y) {
    frameAt(card, icon, engine::Vec2(kIconX, y), kIconScale, 200);
    if (engine::Label* label =
            createBoxedText(text, kDescriptionSize, engine::Size(kTextRight - kTextLeft, kDescriptionHeight))) {
        label->setPosition(kTextLeft, y);
        card->addChild(label, 200, ItemCard::kDescriptionTag);
    }
}

}  // namespace

namespace ItemCard {

void build(engine::Node* card, const ItemData& item, float nameY) {
    // The band runs from edge to edge of the screen, whatever the card's scale.
    const float scale = card->getScale() > 0 ? card->getScale() : 1;
    const float bandWidth = Global::getVisibleSize().width / scale;
    if (engine::LayerColor* band =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 155), bandWidth, kNameBandHeight)) {
        band->setPosition(-bandWidth / 2, nameY);
        card->addChild(band, 200);
    }
    if (engine::Label* name = Global::createLabel(item.getLocalisedName(), kNameSize)) {
        name->setFontFillColor(kNameColour);
        name->setAnchorPoint(engine::Vec2(0.5f, 0));
        name->setPosition(0, nameY);
        Global::fitLabelToWidth(name, Layout::kContentWidth);
        card->addChild(name, 201, kNameTag);
    }

    std::string frame;
    item.getBarFramename(frame);
    if (engine::Sprite* bar = frameAt(card, frame, engine::Vec2(kPictureX, kBarY), 1, 200)) bar->setScale(2.5f, 2);
    frame.clear();
    item.getBgFramename(frame);
    frameAt(card, frame, engine::Vec2(kPictureX, kPictureY), kPictureScale, 0);
    frame.clear();
    item.getItemFramename(frame);
    frameAt(card, frame, engine::Vec2(kPictureX, kPictureY), kPictureScale, 200);

    if (engine::Sprite* box = frameAt(card, "equip_bg.png", engine::Vec2((kBoxLeft + kBoxRight) / 2, kBoxY), 1, 0)) {
        const engine::Size own = box->getContentSize();
        if (own.width > 0 && own.height > 0) box->setScale((kBoxRight - kBoxLeft) / own.width, kBoxHeight / own.height);
        box->setTag(kEnhancementBoxTag);
    }
    std::string text;
    if (item.getActiveType() != 0) {
        frame.clear();
        item.getActiveFramename(frame);
        item.getActiveDesc(text);
        enhancement(card, frame, text, kActiveRowY);
    }
    if (item.getPassiveType() != 0) {
        frame.clear();
        item.getPassiveFramename(frame);
        item.getPassiveDesc(text);
        enhancement(card, frame, text, kActiveRowY - kDescriptionHeight);
    }

    engine::Sprite* roll = frameAt(card, "equip_roll_bar.png", engine::Vec2(kRollX, kRollY), 1, 0);
    if (roll) roll->setTag(kRollBarTag);
    const float firstCircle = kRollY + (roll ? roll->getContentSize().height / 2 : 710) - kFirstCircleDrop;
    for (int slot = 0; slot < 8; ++slot) {
        frame.clear();
        item.getSlotFramename(frame, slot);
        if (engine::Sprite* symbol = frameAt(card, frame, engine::Vec2(kRollX, firstCircle - kCircleStep * slot), kSymbolScale, 200))
            symbol->setTag(kSymbolTag);
    }
}

}  // namespace ItemCard

// ItemActivePopup: the band, the sliding description and the popping picture.
#include "battle/ItemActivePopup.h"

#include <string>

#include "app/Global.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "profile/PlayerItem.h"

// Builds a banner that plays itself out in about two seconds and then leaves the tree. Init checks
// the item, then adds up to three independent children (band, description, picture), each carrying
// its own action sequence. Nothing coordinates them at run time: they stay together only because
// each sequence lasts 2.0 s in total, so changing one duration means changing the others and
// kSeconds.
ItemActivePopup* ItemActivePopup::create(PlayerItem* item) {
    auto* popup = new ItemActivePopup();
    return engine::createWithInit(popup, popup->initWithItem(item));
}

bool ItemActivePopup::initWithItem(PlayerItem* item) {
    // The null test on the item has to come before getItemData, and an item without a record is
    // refused too, since all texts and frames below come from that record.
    if (!engine::Node::init() || !item || !item->getItemData()) return false;
    ItemData* data = item->getItemData();
    const engine::Size visible = Global::getVisibleSize();
    const engine::Vec2 centre = Global::getVisibleCenter();

    if (engine::Sprite* band = engine::Sprite::createWithSpriteFrameName("cutscene_bg.png")) {
        band->setPosition(centre);
        band->setScaleY(0);
        band->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.5, 1.0f, kBandOpenScale), engine::DelayTime::create(1.0),
                                     engine::ScaleTo::create(0.5, 1.0f, 0.0f), engine::RemoveSelf::create()));
        addChild(band, kBandZ);
    }
    std::string text;
    data->getActiveDesc(text);
    if (engine::Label* label = Global::createLabel(text, 80)) {
        // The description holds in the band's lower part, under the item's picture; one longer
        // than the screen is wide wraps onto a second line, so it is read whole.
        const float room = visible.width - 2 * kTextMargin;
        if (label->getContentSize().width > room) {
            label->setDimensions(room, 0);
            label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            // A third line would reach past the band: the text then shrinks to stay inside it.
            const float height = label->getContentSize().height;
            // Worked example: wrapped text 200 high gets scale 170 / 200 = 0.85. Centred 120 below
            // the middle, it then reaches at most 120 + 85 = 205 down, inside the open band's 220.
            if (height > kTextRoomHeight) label->setScale(kTextRoomHeight / height);
        }
        // The content size ignores the scale, so the shrink is multiplied in; otherwise the start
        // and end points off the screen would be too far out.
        const float width = label->getContentSize().width * label->getScale();
        engine::log("label size %f", width);
        const float y = centre.y - kTextDrop;
        label->setPosition(engine::Vec2(visible.width + width / 2, y));
        label->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5, engine::Vec2(centre.x + 30, y)), engine::MoveTo::create(1.0, engine::Vec2(centre.x, y)),
            engine::MoveTo::create(0.5, engine::Vec2(-width / 2, y)), engine::RemoveSelf::create()));
        addChild(label, kTextZ);
    }
    engine::Node* picture = engine::Node::create();
    std::string background, image, border;
    data->getBgFramename(background);
    data->getItemFramename(image);
    data->getBorderFramename(border);
    if (engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName(background)) {
        bg->setScale(0.9f);
        picture->addChild(bg);
    }
    for (const std::string* frame : {&image, &border})
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(*frame)) picture->addChild(sprite);
    picture->setPosition(centre + engine::Vec2(0, kPictureRise));
    picture->setScale(0);
    // Overshoots in height to 1.8, settles at 1.0, holds, then shrinks away: 0.5 + 0.3 + 0.7 + 0.5
    // = 2.0 s.
    picture->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5, 1.0f, 1.8f),
                                                engine::ScaleTo::create(0.3, 1.0f), engine::DelayTime::create(0.7),
                                                engine::ScaleTo::create(0.5, 0.0f)));
    addChild(picture, kItemZ, kPictureTag);
    // The banner leaves once its pieces have played.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds + 0.1), engine::RemoveSelf::create()));
    return true;
}

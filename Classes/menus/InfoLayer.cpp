// The item information layout and its closing.
#include "menus/InfoLayer.h"

#include <algorithm>

#include "GameDatas.h"
#include "app/Global.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "menus/BoxedText.h"
#include "profile/PlayerItem.h"

namespace {
const engine::Color3B kNameColour(255, 174, 5);
constexpr float kPictureScale = 2.1f;
constexpr float kEquipBgHeight = 329;
constexpr float kDescSize = 50;
constexpr float kDescWidth = 400;
constexpr float kDescHeight = 150;   // the two descriptions stand 150 units apart
constexpr float kSymbolsEdge = 125;  // the symbol column's centre from the right edge, at least
constexpr float kNameSize = 100;
constexpr float kTitleBandY = 1860;
constexpr float kTitleBandHeight = 200;

engine::Sprite* frameSprite(const std::string& frame, engine::Vec2 at, float scale = 1) {
    if (frame.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    return sprite;
}

// An enhancement's icon and its description beside it.
void addEnhancement(engine::Node* layer, const std::string& icon, const std::string& text, engine::Vec2 iconAt,
                    engine::Vec2 textAt) {
    if (engine::Sprite* sprite = frameSprite(icon, iconAt, 0.6f)) layer->addChild(sprite, 200);
    if (engine::Label* label = createBoxedText(text, kDescSize, engine::Size(kDescWidth, kDescHeight))) {
        label->setPosition(textAt - engine::Vec2(kDescWidth / 2, 0));
        layer->addChild(label, 200);
    }
}
}  // namespace

bool InfoLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = Global::getVisibleSize();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // It stands over the screen (and over a tutorial step that points at it) until it closes.
    setModal(true);

    if (engine::LayerColor* shade =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height))
        addChild(shade);
    if (engine::Sprite* bar =
            frameSprite("popup_exitbar.png", engine::Vec2(visible.width / 2, getContentSize().height - 50)))
        addChild(bar, 100);
    return true;
}

void InfoLayer::setItemId(PlayerItem* item) {
    const auto found = item ? GameData::itemDataMap.find(item->getItemId()) : GameData::itemDataMap.end();
    if (found == GameData::itemDataMap.end() || !found->second) {
        engine::log("item information: item %d is not in the item table", item ? item->getItemId() : -1);
        return;
    }
    const ItemData* data = found->second;
    const engine::Size visible = Global::getVisibleSize();
    const float w = visible.width, h = visible.height;
    const engine::Vec2 c = Global::getVisibleCenter();
    // The column of queue symbols keeps clear of the right edge of a tall phone.
    const float symbolsX = std::min(w / 2 + 450, w - kSymbolsEdge);
    std::string frame;

    if (engine::Sprite* roll = frameSprite("equip_roll_bar.png", engine::Vec2(symbolsX, h / 2 + 70))) addChild(roll);

    const engine::Vec2 pictureAt(w / 2 - 100, h / 2 + 350);
    data->getBgFramename(frame);
    if (engine::Sprite* background = frameSprite(frame, pictureAt, kPictureScale)) addChild(background);
    data->getItemFramename(frame);
    engine::Sprite* picture = frameSprite(frame, pictureAt, kPictureScale);
    if (picture) addChild(picture, 200);
    frame.clear();
    data->getBarFramename(frame);
    if (engine::Sprite* bar = frameSprite(frame, engine::Vec2(w / 2 - 100, h / 2 + 790))) {
        bar->setScale(2.5f, 2);
        addChild(bar, 200);
    }

    if (engine::Sprite* panel = frameSprite("equip_bg.png", engine::Vec2(w / 2 - 100, h / 2 - 200))) {
        const engine::Size own = panel->getContentSize();
        const float width = picture ? picture->getBoundingBox().size.width : own.width;
        if (own.width > 0 && own.height > 0) panel->setScale(width / own.width, kEquipBgHeight / own.height);
        addChild(panel);
    }

    std::string text;
    if (data->getActiveType() != 0) {
        frame.clear();
        data->getActiveFramename(frame);
        data->getActiveDesc(text);
        addEnhancement(this, frame, text, engine::Vec2(c.x - 320, 900), engine::Vec2(c.x - 10, 870));
    }
    if (data->getPassiveType() != 0) {
        frame.clear();
        data->getPassiveFramename(frame);
        data->getPassiveDesc(text);
        addEnhancement(this, frame, text, engine::Vec2(c.x - 320, 750), engine::Vec2(c.x - 10, 720));
    }

    for (int slot = 0; slot < 8; ++slot) {
        frame.clear();
        data->getSlotFramename(frame, slot);
        if (engine::Sprite* symbol = frameSprite(frame, engine::Vec2(symbolsX, h - 260 - 170 * slot)))
            addChild(symbol, 200);
    }

    if (engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 155), w, kTitleBandHeight)) {
        band->setPosition(0, kTitleBandY);
        addChild(band, 200);
    }
    if (engine::Label* name = Global::createLabel(data->getLocalisedName(), kNameSize)) {
        name->setFontFillColor(kNameColour);
        name->setAnchorPoint(engine::Vec2(0.5f, 0));
        name->setPosition(w / 2, kTitleBandY);
        addChild(name, 201);
    }
}

InfoLayer* InfoLayer::showOver(engine::Node* scene, PlayerItem* item) {
    if (!scene) return nullptr;
    InfoLayer* info = InfoLayer::create();
    if (!info) return nullptr;
    info->setItemId(item);
    info->setPosition(info->getPosition() - engine::Vec2(0, kDrop));
    scene->removeChildByTag(kSceneTag);
    scene->addChild(info, kSceneZ, kSceneTag);
    return info;
}

void InfoLayer::onTouchEnded(engine::Touch*) { removeFromParent(); }

void InfoLayer::keyBackClicked() { removeFromParent(); }

void InfoLayer::onEnter() {
    engine::Layer::onEnter();
    GameData::bExitBlock = true;
}

void InfoLayer::onExit() {
    GameData::bExitBlock = false;
    engine::Layer::onExit();
}

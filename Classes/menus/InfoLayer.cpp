// The item information layout and its closing.
#include "menus/InfoLayer.h"

#include "GameDatas.h"
#include "app/Global.h"
#include "app/Layout.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "menus/ItemCard.h"
#include "profile/PlayerItem.h"

namespace {
constexpr float kTitleBandY = 1860;

engine::Sprite* frameSprite(const std::string& frame, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setPosition(at);
    return sprite;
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
    // The card is laid out for a 9 : 16 phone about the screen's centre and shown scaled down
    // on a narrower one, so the side bar never leaves a tall phone's edge.
    const engine::Vec2 c = Global::getVisibleCenter();
    engine::Node* card = engine::Node::create();
    card->setPosition(c);
    card->setScale(Layout::screenScale());
    addChild(card, 200, kCardTag);
    ItemCard::build(card, *found->second, kTitleBandY - c.y);
}

InfoLayer* InfoLayer::showOver(engine::Node* scene, PlayerItem* item) {
    if (!scene) return nullptr;
    InfoLayer* info = InfoLayer::create();
    if (!info) return nullptr;
    info->setItemId(item);
    info->setPosition(info->getPosition() - engine::Vec2(0, kDrop));
    // An earlier information layer goes first, so the scene holds one at a time. The order also
    // matters for bExitBlock: the old layer's onExit clears it before the new layer's onEnter sets
    // it.
    scene->removeChildByTag(kSceneTag);
    scene->addChild(info, kSceneZ, kSceneTag);
    return info;
}

// A touch ending anywhere closes the layer. The parent's hold on it ends here, so no code that
// uses the layer may follow the call.
void InfoLayer::onTouchEnded(engine::Touch*) { removeFromParent(); }

void InfoLayer::keyBackClicked() { removeFromParent(); }

// Sets the flag on entering rather than in init, so it is tied to the layer being on stage; onExit
// clears it whether a touch, the back key or a replacement in showOver removes the layer.
void InfoLayer::onEnter() {
    engine::Layer::onEnter();
    GameData::bExitBlock = true;
}

void InfoLayer::onExit() {
    GameData::bExitBlock = false;
    engine::Layer::onExit();
}

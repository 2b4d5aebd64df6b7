// The loading overlay's veil, item advert and hero.
#include "app/Loading.h"

#include <algorithm>
#include <string>

#include "GameDatas.h"
#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/Layout.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "menus/ItemCard.h"

namespace {
const engine::Rect kBoxInsets(80, 0, 99, 1298);
constexpr float kNameY = 1860;  // the name band's bottom
}  // namespace

engine::Scene* Loading::scene() {
    Loading* overlay = Loading::create();
    if (!overlay) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(overlay, 0, kSceneTag);
    return scene;
}

const ItemData* Loading::pickItem(int64_t epochSeconds) {
    const auto& items = GameData::itemDataMap;
    if (items.empty()) return nullptr;
    const int64_t count = static_cast<int64_t>(items.size());
    const int64_t start = ((epochSeconds % count) + count) % count;
    // Walks at most once round the ids 0 .. count - 1; a table whose ids all lie above that
    // range (or below zero) would never end the walk, so it then takes the table's next id.
    for (int64_t step = 0; step < count; ++step) {
        auto found = items.find(static_cast<int>((start + step) % count));
        if (found != items.end()) return found->second;
    }
    auto next = items.lower_bound(static_cast<int>(start));
    return next != items.end() ? next->second : items.begin()->second;
}

bool Loading::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kVeilAlpha))) return false;
    Global::loadGameSprite(this);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);

    shownItem_ = pickItem(engine::Clock::now());
    if (shownItem_) {
        showItem(*shownItem_);
    } else {
        engine::log("loading: the item table is empty; no item to show");
    }

    setTouchPriority(engine::TouchDispatcher::kHighestPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Loading::showItem(const ItemData& item) {
    // The item's card, framed, laid out around the screen's centre for a phone 1152 units wide
    // and shrunk with a narrower screen, so the side bar never leaves a tall phone's edge.
    removeChildByTag(kAdvertTag);
    shownItem_ = &item;
    const engine::Vec2 centre = Global::getVisibleCenter();
    engine::Node* advert = engine::Node::create();
    advert->setPosition(centre);
    advert->setScale(Layout::screenScale());
    addChild(advert, 0, kAdvertTag);
    const engine::Rect area = ItemCard::kCardArea;
    if (engine::Scale9Sprite* box = FrameBox::create("info_box.png", kBoxInsets, area.size)) {
        box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        box->setPosition(area.midX(), area.midY());
        advert->addChild(box, -1, kFrameTag);
    }
    ItemCard::build(advert, item, kNameY - centre.y);
}

void Loading::onEnter() {
    engine::LayerColor::onEnter();
    if (getChildByTag(kArmatureTag)) return;
    engine::Armature* hero = engine::Armature::create(kArmatureName);
    if (!hero) return;
    hero->getAnimation()->playWithIndex(0, 1);
    hero->setPosition(Global::getVisibleSize().width / 2, 300);
    hero->setScale(1.5f);
    addChild(hero, 200, kArmatureTag);
}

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

namespace {
const engine::Rect kBoxInsets(80, 0, 99, 1298);
const engine::Color3B kNameColour(255, 174, 5);
constexpr float kSlotSpacing = 170;

// A frame sprite added to `parent`; none (logged by the frame cache) when the frame is unknown.
engine::Sprite* frameAt(engine::Node* parent, const std::string& frame, engine::Vec2 at, float scale, int z = 0) {
    if (frame.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

// The active and the passive descriptions sit 150 units apart: each is centred on its point and
// a text of more lines than fit between them shrinks, so the two never run into each other.
constexpr float kDescriptionGap = 150;

void description(engine::Node* parent, const std::string& text, engine::Vec2 at) {
    engine::Label* label = Global::createLabel(text, 50);
    if (!label) return;
    label->setDimensions(400, 200);
    label->setVerticalAlignment(engine::TextVAlignment::CENTER);
    label->setPosition(at);
    const float height = label->getLineHeight() * static_cast<float>(label->getLineCount());
    if (height > kDescriptionGap) label->setScale(kDescriptionGap / height);
    parent->addChild(label);
}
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

    const engine::Vec2 centre = Global::getVisibleCenter();
    if (engine::Scale9Sprite* box = FrameBox::create("info_box.png", kBoxInsets, engine::Size(900, 500))) {
        box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        box->setPosition(centre);
        addChild(box);
    }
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
    // The advert is laid out around the screen's centre for a phone 1152 units wide and shrinks
    // with a narrower screen, so the slot column never leaves a tall phone's edge.
    const engine::Vec2 centre = Global::getVisibleCenter();
    engine::Node* advert = engine::Node::create();
    advert->setPosition(centre);
    advert->setScale(Layout::screenScale());
    addChild(advert, 0, kAdvertTag);
    const float top = centre.y;  // heights measured from the screen's bottom become offsets from its centre

    if (engine::Label* name = Global::createLabel(item.getLocalisedName(), 100)) {
        name->setFontFillColor(kNameColour);
        name->setAnchorPoint(engine::Vec2(0.5f, 0));
        name->setPosition(0, 1860 - top);
        advert->addChild(name, 0, kItemNameTag);
    }
    std::string frame;
    item.getBarFramename(frame);
    if (engine::Sprite* bar = frameAt(advert, frame, engine::Vec2(-100, 790), 1)) {
        bar->setScaleX(2.5f);
        bar->setScaleY(2.0f);
    }
    frame.clear();
    item.getBgFramename(frame);
    engine::Sprite* background = frameAt(advert, frame, engine::Vec2(-100, 350), 2.1f);
    frame.clear();
    item.getItemFramename(frame);
    frameAt(advert, frame, engine::Vec2(-100, 350), 2.1f, 200);

    if (engine::Sprite* stand = frameAt(advert, "equip_bg.png", engine::Vec2(-100, -200), 1)) {
        const engine::Size own = stand->getContentSize();
        const float width =
            background ? static_cast<float>(static_cast<int>(background->getContentSize().width * 2.1f)) : own.width;
        if (own.width > 0 && own.height > 0) {
            stand->setScaleX(width / own.width);
            stand->setScaleY(329 / own.height);
        }
    }

    if (item.getActiveType() != 0) {
        frame.clear();
        item.getActiveFramename(frame);
        frameAt(advert, frame, engine::Vec2(-320, 900 - top), 0.6f);
        std::string text;
        item.getActiveDesc(text);
        description(advert, text, engine::Vec2(-10, 870 - top));
    }
    if (item.getPassiveType() != 0) {
        frame.clear();
        item.getPassiveFramename(frame);
        frameAt(advert, frame, engine::Vec2(-320, 750 - top), 0.6f);
        std::string text;
        item.getPassiveDesc(text);
        description(advert, text, engine::Vec2(-10, 720 - top));
    }

    frameAt(advert, "equip_roll_bar.png", engine::Vec2(450, 70), 1);
    for (int slot = 0; slot < 8; ++slot) {
        frame.clear();
        item.getSlotFramename(frame, slot);
        frameAt(advert, frame, engine::Vec2(450, top - 260 - kSlotSpacing * slot), 1);
    }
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

// Owned items: the record's values, the usable state for the battle and the enhancement icons.
#include "profile/PlayerItem.h"

#include "data/ItemData.h"
#include "engine/base/Log.h"

namespace {
// Index = code; lit and dimmed frames.
constexpr const char* kActiveIcons[][2] = {
    {nullptr, nullptr},
    {"icon_a_earth.png", "icon_a_earth_d.png"},
    {"icon_a_lighting.png", "icon_a_lighting_d.png"},
    {"icon_a_wind.png", "icon_a_wind_d.png"},
    {"icon_a_weak_lighting.png", "icon_a_weak_lighting_d.png"},
    {"icon_a_weak_earth.png", "icon_a_weak_earth_d.png"},
    {"icon_a_weak_wind.png", "icon_a_weak_wind_d.png"},
    {"icon_a_nudge2.png", "icon_a_nudge2_d.png"},
    {"icon_a_fire.png", "icon_a_fire_d.png"},
    {"icon_a_water.png", "icon_a_water_d.png"},
    {"icon_a_weak_fire.png", "icon_a_weak_fire_d.png"},
    {"icon_a_weak_water.png", "icon_a_weak_water_d.png"},
};
constexpr const char* kPassiveIcons[][2] = {
    {nullptr, nullptr},
    {"icon_b_earth.png", "icon_b_earth_d.png"},
    {"icon_b_lighting.png", "icon_b_lighting_d.png"},
    {"icon_b_wind.png", "icon_b_wind_d.png"},
    {"icon_b_element.png", "icon_b_element_d.png"},
    {"icon_b_spin5.png", "icon_b_spin5_d.png"},
    {"icon_b_spin3.png", "icon_b_spin3_d.png"},
    {"icon_b_fire.png", "icon_b_fire_d.png"},
    {"icon_b_water.png", "icon_b_water_d.png"},
};
constexpr int kActiveCodes = static_cast<int>(sizeof kActiveIcons / sizeof kActiveIcons[0]);
constexpr int kPassiveCodes = static_cast<int>(sizeof kPassiveIcons / sizeof kPassiveIcons[0]);
}  // namespace

PlayerItem* PlayerItem::create(ItemData* data) {
    auto* item = new PlayerItem();
    if (!item->init() || !item->initWithData(data)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

PlayerItem::~PlayerItem() {
    if (itemData_) itemData_->release();
}

bool PlayerItem::initWithData(ItemData* data) {
    if (!data) {
        engine::log("an item needs a record of the item table");
        return false;
    }
    engine::assignRetained(itemData_, data);
    itemId_ = data->getItemId();
    rarity_ = data->getRarity() != 0;
    slotOrder_ = &data->getSlotOrder();
    activeType_ = data->getActiveType();
    activeValue_ = data->getValueActive();
    passiveType_ = data->getPassiveType();
    passiveValue_ = data->getValuePassive();
    useable_ = true;
    setupSprite();
    setAnchorPoint(engine::Vec2(0, 0));
    blocked_ = false;
    return true;
}

void PlayerItem::setupSprite() {
    // The framed picture and the grey cover are built from the engine's sprites and gradient
    // layers; until those exist the item carries its values only.
}

void PlayerItem::reset() {
    useable_ = true;
    blocked_ = false;
}

void PlayerItem::setUsed() {
    useable_ = false;
    blocked_ = true;
}

const char* PlayerItem::activeEnhancementFrame(int code, bool lit) {
    return code >= 1 && code < kActiveCodes ? kActiveIcons[code][lit ? 0 : 1] : nullptr;
}

const char* PlayerItem::passiveEnhancementFrame(int code, bool lit) {
    return code >= 1 && code < kPassiveCodes ? kPassiveIcons[code][lit ? 0 : 1] : nullptr;
}

// Owned items: the record's values, the usable state for the battle and the enhancement icons.
#include "profile/PlayerItem.h"

#include "data/ItemData.h"
#include "app/Global.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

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
// Rows follow PASSIVE_ENHANCEMENT_TYPE, so a new code needs its row at the same index. Row 0
// stands for PASSIVE_NONE and holds nulls, which keeps code and index equal: PASSIVE_SPIN is 5 and
// picks icon_b_spin5.png.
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
// The count includes the null row 0, so 12 rows here mean codes 1 to 11 have an icon, and the 9
// passive rows mean codes 1 to 8. Both follow the tables when a row is added.
constexpr int kActiveCodes = static_cast<int>(sizeof kActiveIcons / sizeof kActiveIcons[0]);
constexpr int kPassiveCodes = static_cast<int>(sizeof kPassiveIcons / sizeof kPassiveIcons[0]);

engine::Sprite* spriteOrEmpty(const char* frame) {
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr;
    return sprite ? sprite : engine::Sprite::create();
}

// Background and border by rarity; other rarities have no look.
bool rarityLook(int rarity, const char*& background, const char*& border) {
    // The default case leaves both names untouched, so a caller has to look at the result or start
    // them at null.
    switch (rarity) {
        case 1:
            background = "item_gold_bg.png";
            border = "item_gold_border.png";
            return true;
        case 2:
            background = "item_silver_bg.png";
            border = "item_silver_border.png";
            return true;
        case 3:
            background = "item_copper_bg.png";
            border = "item_copper_border.png";
            return true;
        default: return false;
    }
}
}  // namespace

// Until autorelease() runs nothing else owns the item, so a failed start deletes it directly. On
// success the caller must retain it or add it to a parent to keep it.
PlayerItem* PlayerItem::create(ItemData* data) {
    auto* item = new PlayerItem();
    if (!item->init() || !item->initWithData(data)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

PlayerItem::~PlayerItem() = default;

bool PlayerItem::initWithData(ItemData* data) {
    if (!data) {
        engine::log("an item needs a record of the item table");
        return false;
    }
    itemData_ = data;
    itemId_ = data->getItemId();
    // Rarities 1, 2 and 3 all collapse to true here, which is why setupSprite asks the record
    // again for the number.
    rarity_ = data->getRarity() != 0;
    // Points into the record instead of copying the codes, so it is good only as long as the
    // record that itemData_ holds.
    slotOrder_ = &data->getSlotOrder();
    activeType_ = data->getActiveType();
    activeValue_ = data->getValueActive();
    passiveType_ = data->getPassiveType();
    passiveValue_ = data->getValuePassive();
    useable_ = true;

    // Comes before setupSprite, which looks its pictures up by frame name; a frame that is not
    // loaded by then leaves that part null.
    Global::loadGameSprite(this);
    setupSprite();

    // The grey cover over the 180 x 180 picture centred on the origin.
    engine::LayerGradient* block =
        engine::LayerGradient::create(engine::Color4B{0, 0, 0, 127}, engine::Color4B{255, 255, 255, 127});
    if (block) {
        // Half of 180 is 90, so the cover runs from -90 to 90 on both axes.
        block->setPosition(-kPictureSize / 2, -kPictureSize / 2);
        block->setContentSize(engine::Size(kPictureSize, kPictureSize));
        block->setVisible(false);
        // The high z keeps the cover above the picture parts, which are added without one. The
        // child list owns the layer; blockLayer_ only points at it.
        addChild(block, kBlockLayerZ);
        blockLayer_ = block;
    }
    return true;
}

void PlayerItem::setupSprite() {
    const char* backgroundFrame = nullptr;
    const char* borderFrame = nullptr;
    if (rarityLook(itemData_->getRarity(), backgroundFrame, borderFrame)) {
        background_ = engine::Sprite::createWithSpriteFrameName(backgroundFrame);
        frame_ = engine::Sprite::createWithSpriteFrameName(borderFrame);
    }
    std::string pictureFrame;
    itemData_->getItemFramename(pictureFrame);
    img_ = engine::Sprite::createWithSpriteFrameName(pictureFrame);

    // One factor for both axes keeps the border's proportions: a frame 440 wide is scaled by 0.5,
    // whatever its height.
    if (frame_ && frame_->getContentSize().width > 0) frame_->setScale(kFrameWidth / frame_->getContentSize().width);
    // The picture takes the background's two factors; without a background it is fitted itself.
    const engine::Sprite* fit = background_ ? background_ : img_;
    // Width and height are fitted separately, so a 360 x 200 background gets 0.5 and 0.9 and ends
    // up square. The factors stay 1 when there is nothing to measure, which also avoids dividing
    // by zero.
    float scaleX = 1, scaleY = 1;
    if (fit && fit->getContentSize().width > 0 && fit->getContentSize().height > 0) {
        scaleX = kPictureSize / fit->getContentSize().width;
        scaleY = kPictureSize / fit->getContentSize().height;
    }
    if (background_) background_->setScale(scaleX, scaleY);
    if (img_) img_->setScale(scaleX, scaleY);

    // The parts share one z, so the order of adding is the drawing order: background, picture,
    // then border on top.
    if (background_) addChild(background_);
    if (img_) addChild(img_);
    if (frame_) addChild(frame_);
    setAnchorPoint(engine::Vec2(0, 0));
}

void PlayerItem::reset() {
    useable_ = true;
    if (blockLayer_) blockLayer_->setVisible(false);
}

// The flag and the cover change together here and in reset(); changing one alone would make
// getUseable() and isBlocked() disagree.
void PlayerItem::setUsed() {
    useable_ = false;
    if (blockLayer_) blockLayer_->setVisible(true);
}

// Reads the cover and not useable_, so an item whose cover could not be created reports false even
// after setUsed().
bool PlayerItem::isBlocked() const { return blockLayer_ && blockLayer_->isVisible(); }

engine::Sprite* PlayerItem::getActiveEnhancementTypeSprite(int code, bool lit) {
    return spriteOrEmpty(activeEnhancementFrame(code, lit));
}

engine::Sprite* PlayerItem::getPassiveEnhancementTypeSprite(int code, bool lit) {
    return spriteOrEmpty(passiveEnhancementFrame(code, lit));
}

// Codes outside 1 to 11, such as 0, -1 or 12, give null before the table is touched. Column 0 is
// the lit look, column 1 the dimmed one.
const char* PlayerItem::activeEnhancementFrame(int code, bool lit) {
    return code >= 1 && code < kActiveCodes ? kActiveIcons[code][lit ? 0 : 1] : nullptr;
}

const char* PlayerItem::passiveEnhancementFrame(int code, bool lit) {
    return code >= 1 && code < kPassiveCodes ? kPassiveIcons[code][lit ? 0 : 1] : nullptr;
}

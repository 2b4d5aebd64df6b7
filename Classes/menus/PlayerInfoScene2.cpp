// The status screen's layout.
#include "menus/PlayerInfoScene2.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Global.h"
#include "app/Layout.h"
#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "data/ItemData.h"
#include "data/PlayerLevelData.h"
#include "engine/base/Values.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "menus/BoxedText.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

namespace {
constexpr float kTextSize = 70;
constexpr float kNumberSize = 60;
constexpr float kSkillTextSize = 50;
// Each description's box: its column's width from beside the icon to the next column or the
// box's edge, so a long description (Malay, Indonesian) keeps a readable size.
const engine::Size kSkillTextBox(420, 140);
const engine::Color3B kBonusGreen(67, 168, 5);
const engine::Rect kBoxInsets(49, 59, 55, 133);
// An index into Bonuses, like the passive types in kElements, so it has to stay below that array's
// size of 9.
constexpr int kSpinBonus = 5;

// passiveType indexes the bonuses directly, without a range check, so a new column needs a type
// from 0 to 8.
struct ElementColumn {
    const char* icon;
    int passiveType;
    float dx;  // from the visible centre
};
// The order is the one on screen, left to right, not the order of the passive types. Neighbours
// stand 200 units apart, so the row spans 800 units inside a 1150-unit box.
constexpr ElementColumn kElements[5] = {
    {"icon_earth.png", 1, -400}, {"icon_water.png", 8, -200},   {"icon_wind.png", 3, 0},
    {"icon_fire.png", 7, 200},   {"icon_lighting.png", 2, 400},
};

// A label of the status screen: key texts hang from their left end, values from their right.
engine::Label* addText(engine::Node* parent, const std::string& text, float size, engine::Vec2 anchor,
                       engine::Vec2 at) {
    // Layers within the content: boxes at 1, sprites at 5, texts at 10, so a text is drawn over
    // the icon or box it stands on.
    engine::Label* label = Global::createLabel(text, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 10);
    return label;
}
const engine::Vec2 kKeyAnchor(0, 0.5f);
const engine::Vec2 kValueAnchor(1, 0.5f);
constexpr float kKeyValueGap = 40;

// The texts stand on the scenery (a pale sun, clouds): a dark outline keeps every one readable.
const engine::Color3B kOutline(40, 32, 56);
constexpr float kOutlineWidth = 5;

// A key and the value that closes its row; gives the scale at which the key fits the space
// before its value (a long word in some languages), 1 when it fits as it is.
float addKeyAndValue(engine::Node* parent, engine::Label*& keyLabel, const std::string& key, const std::string& value,
                     float keyX, float valueX, float y) {
    // The label goes back through the reference because its final scale is known only after every
    // row has been measured.
    keyLabel = addText(parent, key, kTextSize, kKeyAnchor, engine::Vec2(keyX, y));
    engine::Label* valueLabel = addText(parent, value, kTextSize, kValueAnchor, engine::Vec2(valueX, y));
    for (engine::Label* label : {keyLabel, valueLabel})
        if (label) label->enableStroke(kOutline, kOutlineWidth);
    // A missing label puts no limit on the shared size, so 1 leaves the other rows' minimum as it
    // is.
    if (!keyLabel || !valueLabel) return 1;
    // The value hangs from its right end, so its left edge is valueX minus its width. In the left
    // column, keyX and valueX are 410 units apart: a value 100 wide leaves 410 - 100 - 40 = 270,
    // and a key 300 wide then gets the scale 0.9.
    const float room = valueX - valueLabel->getContentSize().width - kKeyValueGap - keyX;
    const float width = keyLabel->getContentSize().width;
    // When the value alone uses up the row, room is zero or negative. That would make the key
    // vanish or turn it over, so the key keeps its full size instead.
    return width > room && room > 0 ? room / width : 1;
}

engine::Node* addSprite(engine::Node* parent, const char* frame, engine::Vec2 at, float scale = 1) {
    engine::Sprite* sprite = PictureWords::frame(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite, 5);
    return sprite;
}

void addBox(engine::Node* parent, engine::Size size, engine::Vec2 at) {
    engine::Scale9Sprite* box = engine::Scale9Sprite::createWithSpriteFrameName("mission_box.png", kBoxInsets);
    if (!box) return;
    box->setContentSize(size);
    box->setPosition(at);
    parent->addChild(box, 1);
}

// Gives null for a missing array and for an entry that is not a PlayerItem. The slot is not
// checked here: callers keep it below count().
PlayerItem* equippedItem(const engine::Array* equipped, size_t slot) {
    return equipped ? dynamic_cast<PlayerItem*>(equipped->objectAtIndex(slot)) : nullptr;
}
}  // namespace

PlayerInfoScene2::Bonuses PlayerInfoScene2::bonusesOf(const engine::Array* equipped) {
    // The braces set every sum to zero, which the += below and the "no bonus" tests of the rows
    // rely on.
    Bonuses bonuses{};
    for (size_t slot = 0; equipped && slot < equipped->count(); ++slot)
        if (const PlayerItem* item = equippedItem(equipped, slot)) {
            const int type = item->getPassiveType();
            // Items of the same type add up: two of type 7 worth 30 and 20 give bonuses[7] = 50. A
            // type outside 0-8 is skipped, as it would write past the array.
            if (type >= 0 && type < static_cast<int>(bonuses.size())) bonuses[type] += item->getPassiveValue();
        }
    return bonuses;
}

bool PlayerInfoScene2::init() {
    if (!BaseUIScene::init()) return false;
    // Summed once and handed to both the info rows and the attack box, so the two agree on the
    // same equipment.
    const Bonuses bonuses = bonusesOf(PlayerInfo::sharedPlayerInfo()->getEquipedItems());
    const engine::Vec2 c = Global::getVisibleCenter();
    // The boxes are 1150 units wide: a narrower phone shows the whole layout scaled to fit.
    content_ = Layout::createFittedRoot();
    // content_ has to exist before the add functions run, since they attach their pieces to it and
    // don't check it.
    addChild(content_);
    addSprite(content_, "title_status.png", engine::Vec2(c.x, 1900));
    addInfoRows(bonuses);
    addAttackBox(bonuses);
    addSkillBox();

    // A store without this key counts as a new player.
    isTutorial_ = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (isTutorial_)
        if (TutorialLayer* tutorial = TutorialLayer::create()) {
            // Added to the scene and not to content_, so the scale that fits the layout to a
            // narrow phone does not touch the overlay.
            addChild(tutorial, kTutorialZ);
            tutorial->setCurrentTutorialByIndex(21);
        }
    return true;
}

void PlayerInfoScene2::addInfoRows(const Bonuses& bonuses) {
    const engine::Vec2 c = Global::getVisibleCenter();
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    const PlayerLevelData* level = player->getCurrentLevelData();
    // Without level data the rows still appear, with zeros for the level's figures.
    const int needExp = level ? level->getExp() : 0;
    const int spins = level ? level->getNumSpin() : 0;
    const int maxStamina = level ? level->getStamina() : 0;
    char text[64];

    // The four keys share one size: the size at which the longest fits before its value.
    engine::Label* keys[4] = {};
    float scale = 1;
    scale = std::min(scale, addKeyAndValue(content_, keys[0], StaticData::stringFromKey("level"),
                                           player->getDisplayLevel(), c.x - 500, c.x - kLeftValueInset, 1730));
    // text is reused from row to row. That works because addKeyAndValue takes a std::string, which
    // copies the characters before the next snprintf overwrites them.
    std::snprintf(text, sizeof text, "%s/%d", player->getDisplayExp().c_str(), needExp);
    scale = std::min(scale, addKeyAndValue(content_, keys[1], StaticData::stringFromKey("exp"), text, c.x + 10,
                                           c.x + 500, 1730));

    // With 3 spins and a bonus of 2 the row reads "3 + 2"; with no bonus it reads "3".
    if (bonuses[kSpinBonus] <= 0)
        std::snprintf(text, sizeof text, "%d", spins);
    else
        std::snprintf(text, sizeof text, "%d + %d", spins, bonuses[kSpinBonus]);
    scale = std::min(scale, addKeyAndValue(content_, keys[2], StaticData::stringFromKey("number_of_spin"), text,
                                           c.x - 500, c.x - kLeftValueInset, 1630));
    std::snprintf(text, sizeof text, "%d/%d", player->getStamina(), maxStamina);
    scale = std::min(scale, addKeyAndValue(content_, keys[3], StaticData::stringFromKey("stamina"), text, c.x + 10,
                                           c.x + 500, 1630));
    // Applied last, when the smallest of the four scales is known: 1, 0.9, 1 and 0.8 set all keys
    // to 0.8. The keys are anchored at their left end, so shrinking leaves their left edges lined
    // up.
    for (engine::Label* key : keys)
        if (key) key->setScale(scale);
}

void PlayerInfoScene2::addAttackBox(const Bonuses& bonuses) {
    const engine::Vec2 c = Global::getVisibleCenter();
    addBox(content_, engine::Size(1150, 400), engine::Vec2(c.x, kAttackBoxY));
    addSprite(content_, "title_attackdamage.png", engine::Vec2(c.x, 1430));
    const PlayerLevelData* level = PlayerInfo::sharedPlayerInfo()->getCurrentLevelData();
    // The base damage belongs to the level, so the five columns show the same number and differ
    // only in the bonus under it.
    const int damage = level ? level->getBaseDamage() : 0;
    for (const ElementColumn& element : kElements) {
        const float x = c.x + element.dx;
        addSprite(content_, element.icon, engine::Vec2(x, kAttackBoxY), 0.7f);
        addText(content_, std::to_string(damage), kNumberSize, engine::Vec2(0.5f, 0.5f), engine::Vec2(x, kDamageY));
        const int bonus = bonuses[element.passiveType];
        if (bonus <= 0) continue;
        // Large enough for any positive int: a plus sign, ten digits and the terminator take 12
        // characters.
        char text[16];
        std::snprintf(text, sizeof text, "+%d", bonus);
        if (engine::Label* label =
                addText(content_, text, kNumberSize, engine::Vec2(0.5f, 0.5f), engine::Vec2(x, kBonusY)))
            label->setFontFillColor(kBonusGreen);
    }
}

void PlayerInfoScene2::addSkillBox() {
    const engine::Vec2 c = Global::getVisibleCenter();
    addBox(content_, engine::Size(1150, 480), engine::Vec2(c.x, 750));
    addSprite(content_, "title_skill.png", engine::Vec2(c.x, 915));
    const engine::Array* equipped = PlayerInfo::sharedPlayerInfo()->getEquipedItems();
    // Passive and active enhancements fill their own columns, each from the first row down.
    int passiveRow = 0, activeRow = 0;
    std::string text;
    // row is a reference to the counter of one column, so an item with just one kind of
    // enhancement leaves no gap in the other column.
    auto addSkill = [&](engine::Sprite* icon, const std::string& description, float iconX, float textX, int& row) {
        // An item without that enhancement has no real icon, only an empty placeholder.
        if (!icon || icon->getContentSize().width <= 50) return;
        // Row 0 stands at 800 and row 1 at 640. The box is centred on 750 and 480 high, so it ends
        // at 510: a third row, at 480, would fall below it.
        const float y = kFirstSkillRowY - kSkillRowStep * row;
        icon->setScale(0.6f);
        icon->setPosition(iconX, y);
        content_->addChild(icon, 5);
        if (engine::Label* label = createBoxedText(description, kSkillTextSize, kSkillTextBox)) {
            label->setPosition(textX, y);
            content_->addChild(label, 10);
        }
        // Counted even when the description label could not be made, because the icon already
        // occupies the row.
        ++row;
    };
    for (size_t slot = 0; equipped && slot < equipped->count(); ++slot) {
        const PlayerItem* item = equippedItem(equipped, slot);
        const ItemData* data = item ? item->getItemData() : nullptr;
        if (!data) continue;
        // One string serves both descriptions, so each addSkill call has to come before the next
        // description is fetched.
        data->getPassiveDesc(text);
        addSkill(PlayerItem::getPassiveEnhancementTypeSprite(item->getPassiveType(), true), text, c.x - 490, c.x - 420,
                 passiveRow);
        data->getActiveDesc(text);
        addSkill(PlayerItem::getActiveEnhancementTypeSprite(item->getActiveType(), true), text, c.x + 50, c.x + 120,
                 activeRow);
    }
}

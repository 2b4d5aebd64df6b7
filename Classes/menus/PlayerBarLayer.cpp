// The player bar's layout, its live stamina display, the cocoa panel, navigation and back key.
#include "menus/PlayerBarLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameDatas.h"
#include "app/BaseUIScene.h"
#include "app/ConfirmPopupLayer.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/Screens.h"
#include "app/Sound.h"
#include "data/ItemData.h"
#include "data/PlayerLevelData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "menus/InfoLayer.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"

namespace {
// Indexed by button tag, 0 to 4, like kScreenButtons below. The two tables must keep the same
// order, or a button shows one screen's picture and opens another.
constexpr const char* kButtonIcons[5] = {"mission_icon.png", "equip_icon.png", "status_icon.png", "gizmor_icon.png",
                                         "info_icon.png"};
// In these insets the rectangle is the part of the frame that stretches, as x, y, width and
// height. Here the 50 pixels left of it keep their width however wide the button gets.
const engine::Rect kButtonInsets(50, 0, 120, 220);
const engine::Rect kGaugeInsets(10, 0, 20, 40);
const engine::Rect kPlayerPanelInsets(10, 0, 190, 199);
const engine::Rect kCocoaPanelInsets(0, 0, 200, 99);
constexpr float kLabelSize = 75;
constexpr float kItemScale = 0.4f;
constexpr float kItemBorderScale = 0.435f;
constexpr float kItem1X = 140;           // from the item panel's left edge
constexpr float kItem0XFromRight = 135;  // from its right edge
constexpr float kCocoaPanelSideRoom = 700;
// The count's text starts 70 left of the panel's centre (see refreshPlayerData), so this leaves a
// gap of 20 between icon and text. Change the two together.
constexpr float kCocoaIconRightOfCentre = -90;  // the icon's right edge, from the panel's centre
constexpr float kCocoaPanelDrop = 100;          // its top below the player panel's top while hidden

// A nine-slice of a frame, or an empty one so the layout keeps its sizes when a frame is missing.
engine::Scale9Sprite* nineSlice(const char* frame, const engine::Rect& insets) {
    // Callers use the result without a null check, so a missing frame must still yield a sprite.
    if (engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame, insets)) return sprite;
    return engine::Scale9Sprite::create();
}

// The equipped item of `slot` (0 or 1), or none.
PlayerItem* equippedItem(int slot) {
    // Looked up afresh on each call, so the answer follows the current equipment. A missing list,
    // a slot past its end and an entry of another type all give null, which callers must expect.
    engine::Array* equipped = PlayerInfo::sharedPlayerInfo()->getEquipedItems();
    if (!equipped || slot < 0 || slot >= static_cast<int>(equipped->count())) return nullptr;
    return dynamic_cast<PlayerItem*>(equipped->objectAtIndex(slot));
}

// What a bar button does: the screen it opens and the call made just before leaving for it.
struct ScreenButton {
    ScreenId screen;
    void (*adBefore)();  // none: leaves without an ad
};
// Gives the host's ad call the plain function shape that adBefore holds.
void interstitialAd() { Ovantis::showCBAds(); }
// The position in this table is the button's tag, so a new entry also needs an icon, and the count
// of five in addButtons and onMenuButtonPress has to follow.
constexpr ScreenButton kScreenButtons[5] = {
    {ScreenId::StageSelect, nullptr},
    {ScreenId::Inventory, interstitialAd},
    {ScreenId::PlayerStatus, Global::checkAndShowFullscreenAd},
    {ScreenId::Shop, nullptr},
    {ScreenId::Settings, Global::checkAndShowFullscreenAd},
};
}  // namespace

PlayerBarLayer* PlayerBarLayer::create(DISPLAY_MODE mode) {
    auto* bar = new PlayerBarLayer();
    return engine::createWithInit(bar, bar->initWithDisplayMode(mode));
}

// The plain mode leaves the cocoa panel unbuilt until displayCocoaBar is called.
bool PlayerBarLayer::init() { return initWithDisplayMode(kModePlain); }

// The balance observer's callback captures this bar, so it has to be dropped before the bar is
// gone.
PlayerBarLayer::~PlayerBarLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// The order matters: the separator's size places everything else, the item panel's final width
// decides the player panel's, and addGaugeRow measures the player panel. Only then can the gauges
// be filled.
bool PlayerBarLayer::initWithDisplayMode(DISPLAY_MODE mode) {
    if (!engine::Layer::init()) return false;
    mode_ = mode;
    setKeypadEnabled(true);
    const float sw = Global::getVisibleSize().width;

    engine::Sprite* separator = engine::Sprite::createWithSpriteFrameName("v.png");
    if (!separator) separator = engine::Sprite::create();
    separator->setAnchorPoint(engine::Vec2(0, 0));
    separator->setPosition(0, 0);
    addChild(separator);
    const engine::Size vs = separator->getContentSize();
    separatorHeight_ = vs.height;
    addButtons(vs.width);

    engine::Sprite* itemPanel = engine::Sprite::createWithSpriteFrameName("item_bg.png");
    if (!itemPanel) itemPanel = engine::Sprite::create();
    itemPanel->setAnchorPoint(engine::Vec2(1, 0));
    itemPanel->setPosition(sw, vs.height);
    // On a narrow phone (a tall one is 945 wide) the equipped items give up some width, so the
    // gauges beside them stay long enough to read.
    const float itemRoom = sw - kGaugeX - kGaugeRightMargin - kShortestGauge;
    // With the panel cut to itemRoom, the gauge comes out at kShortestGauge. For example, a panel
    // 400 wide with room for 300 is scaled by 0.75, in height as well. When there is no room at
    // all the scale is left alone, as it would turn zero or negative.
    if (itemPanel->getContentSize().width > itemRoom && itemRoom > 0)
        itemPanel->setScale(itemRoom / itemPanel->getContentSize().width);
    addChild(itemPanel);
    itemPanel_ = itemPanel;
    refreshItemData();

    engine::Scale9Sprite* playerPanel = nineSlice("bar_player.png", kPlayerPanelInsets);
    // The bounding box includes the scale set above; the content size would still be the unscaled
    // width and leave a gap between the panels.
    playerPanel->setContentSize(engine::Size(sw - itemPanel->getBoundingBox().size.width, kPanelHeight));
    playerPanel->setAnchorPoint(engine::Vec2(0, 0));
    playerPanel->setPosition(0, vs.height);
    addChild(playerPanel);
    playerPanel_ = playerPanel;

    addGaugeRow(vs.height + kExpRowLift, "exp.png", engine::Color3B(0, 0, 0), expLabel_, expGauge_, expFill_);
    addGaugeRow(vs.height + kStaminaRowLift, "sta.png", engine::Color3B(225, 255, 225), staminaLabel_, staminaGauge_,
                staminaFill_);
    // Also puts the fills in place: addGaugeRow gives them no position or width, setBarFill does
    // both.
    setExpBarFill(0);
    setStaminaBarFill(0);

    // Draws the stamina before the first frame. The bar has no parent yet, so no scene is told of
    // this first value. Experience stays empty until refreshPlayerData runs, at the latest in
    // onEnter.
    update(0);
    engine::NotificationCenter::getInstance()->addObserver(this, Notifications::kCurrencyBalanceChanged,
                                                           [this](engine::Ref*) { refreshPlayerData(); });
    scheduleUpdate();
    return true;
}

// Lays out five equal buttons with a separator on both sides of each; the leftmost separator is
// the one initWithDisplayMode has already added.
void PlayerBarLayer::addButtons(float separatorWidth) {
    const float sw = Global::getVisibleSize().width;
    // Six separators frame five buttons. With a screen of 1080 and separators of 10, each button
    // is (1080 - 60) / 5 = 204 wide, they start at 10, 224, 438, 652 and 866, and the last
    // separator ends at 1080.
    const float width = (sw - 6 * separatorWidth) / 5;
    float x = separatorWidth;
    for (int tag = 0; tag < 5; ++tag) {
        engine::ControlButton* button = engine::ControlButton::create(nineSlice("button_1.png", kButtonInsets));
        button->setBackgroundSpriteForState(nineSlice("button_on.png", kButtonInsets),
                                            engine::Control::State::HIGHLIGHTED);
        button->setBackgroundSpriteForState(nineSlice("button_off.png", kButtonInsets),
                                            engine::Control::State::DISABLED);
        button->setPreferredSize(engine::Size(width, kButtonHeight));
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(x, 0);
        button->setZoomOnTouchDown(false);
        button->setTouchPriority(kButtonTouchPriority);
        // The tag is how onMenuButtonPress knows which button was tapped, since all five share one
        // callback.
        button->setTag(tag);
        button->addTargetWithActionForControlEvents(
            [this](engine::Ref* sender, engine::Control::EventType event) { onMenuButtonPress(sender, event); },
            engine::Control::TOUCH_UP_INSIDE);
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kButtonIcons[tag])) {
            icon->setAnchorPoint(engine::Vec2(0.5f, 0));
            icon->setPosition(width / 2, kIconLift);
            button->addChild(icon, 10);
        }
        addChild(button);
        x += width;
        if (engine::Sprite* separator = engine::Sprite::createWithSpriteFrameName("v.png")) {
            separator->setAnchorPoint(engine::Vec2(0, 0));
            separator->setPosition(x, 0);
            addChild(separator);
        }
        x += separatorWidth;
    }
}

// Builds one row centred on height y and hands its parts back through the reference parameters, so
// the same code serves experience and stamina. The label may come back null and is checked
// wherever it is used; gauge and fill are never null, thanks to nineSlice.
void PlayerBarLayer::addGaugeRow(float y, const char* icon, const engine::Color3B& textColour, engine::Label*& label,
                                 engine::Scale9Sprite*& gauge, engine::Scale9Sprite*& fill) {
    if (engine::Sprite* sprite = PictureWords::frame(icon)) {
        sprite->setAnchorPoint(engine::Vec2(0, 0.5f));
        sprite->setPosition(30, y);
        addChild(sprite);
    }
    label = Global::createLabel("", kLabelSize);
    if (label) {
        label->setFontFillColor(textColour);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(160, y);
        addChild(label);
    }
    // What remains of the player panel once the icon, the text and the right margin have their
    // room, rounded down to a whole number.
    const float gaugeWidth = std::floor(playerPanel_->getContentSize().width - kGaugeX - kGaugeRightMargin);
    gauge = nineSlice("bar_empty.png", kGaugeInsets);
    gauge->setContentSize(engine::Size(gaugeWidth, gauge->getContentSize().height));
    gauge->setAnchorPoint(engine::Vec2(0, 0.5f));
    gauge->setPosition(kGaugeX, y);
    addChild(gauge);
    fill = nineSlice("bar_green.png", kGaugeInsets);
    fill->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(fill);
}

// Sizes the fill between a short stub at 0 and the gauge's full width at 1. If the stub were 20
// and the gauge 420, a half would give 400 * 0.5 + 20 = 220. Fractions outside 0 to 1 are clamped,
// so stamina above its maximum can't push the fill past the gauge.
void PlayerBarLayer::setBarFill(engine::Scale9Sprite* gauge, engine::Scale9Sprite* fill, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float width = (gauge->getContentSize().width - kGaugeStub) * fraction + kGaugeStub;
    fill->setContentSize(engine::Size(width, fill->getContentSize().height));
    fill->setPosition(gauge->getPosition());
}

void PlayerBarLayer::setExpBarFill(float fraction) { setBarFill(expGauge_, expFill_, fraction); }
void PlayerBarLayer::setStaminaBarFill(float fraction) { setBarFill(staminaGauge_, staminaFill_, fraction); }

// Redraws experience and, once the panel exists, the cocoa count; stamina is left to update. Runs
// on entering, after purchases and on each balance notification.
void PlayerBarLayer::refreshPlayerData() {
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    const PlayerLevelData* level = player->getCurrentLevelData();
    const float need = level ? static_cast<float>(level->getExp()) : 0.0f;
    // No requirement (the table's end) reads as a full gauge.
    const float fraction = need > 0 ? static_cast<float>(player->getExp()) / need : 1.0f;
    char text[32];
    // With 30 of 120 experience the fraction is 0.25 and the text reads "25%". Experience beyond
    // the requirement is held at 100%.
    std::snprintf(text, sizeof text, "%.0f%%", std::min(fraction, 1.0f) * 100);
    if (expLabel_) expLabel_->setString(text);
    setExpBarFill(std::min(fraction, 1.0f));

    if (!cocoaPanel_) return;
    // The count is a fresh label each time. Removing the old one by its tag keeps the numbers from
    // piling up and leaves the icon, the panel's other child, in place.
    cocoaPanel_->removeChildByTag(kCocoaLabelTag);
    std::snprintf(text, sizeof text, "X %d", player->getCocoa());
    if (engine::Label* cocoa = Global::createLabel(text, kLabelSize)) {
        cocoa->setFontFillColor(engine::Color3B(0, 0, 0));
        cocoa->setAnchorPoint(engine::Vec2(0, 0.5f));
        cocoa->setPosition(cocoaPanel_->getContentSize().width / 2 - 70, 60);
        cocoaPanel_->addChild(cocoa, 1, kCocoaLabelTag);
    }
}

// Runs every frame and polls the stamina, so a change from anywhere shows without a notification.
// The work below the comparison is done only when the value differs from the last one drawn.
void PlayerBarLayer::update(float) {
    // Has to stay above the early return: keyBackClicked needs the block's state from each frame,
    // not just from frames in which stamina changed.
    exitBlockedThisFrame_ = GameData::bExitBlock;
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    const int stamina = player->getStamina();
    if (stamina == lastStamina_) return;
    lastStamina_ = stamina;
    if (staminaLabel_) staminaLabel_->setString(std::to_string(stamina));
    const PlayerLevelData* level = player->getCurrentLevelData();
    const int maximum = level ? level->getStamina() : 0;
    // The cast keeps the fraction; with whole numbers 30 / 40 would be 0 instead of 0.75. With no
    // level data or a maximum of zero the gauge reads full and nothing is divided by zero.
    setStaminaBarFill(maximum > 0 ? static_cast<float>(stamina) / maximum : 1.0f);
    // Lets the scene refresh whatever depends on stamina. A parent of another type is simply not
    // told.
    if (auto* scene = dynamic_cast<BaseUIScene*>(getParent())) scene->onStaminaUpdate();
}

// Shown, the panel's bottom edge rests on the top of the player panel. Relies on separatorHeight_,
// which initWithDisplayMode sets.
float PlayerBarLayer::cocoaPanelShownY() const { return separatorHeight_ + kPanelHeight; }
float PlayerBarLayer::cocoaPanelHiddenY() const { return cocoaPanelShownY() - kCocoaPanelDrop - kCocoaPanelHeight; }

// Builds the panel on first use, at its hidden height so that it has somewhere to slide in from,
// and reuses it afterwards.
void PlayerBarLayer::displayCocoaBar() {
    if (!cocoaPanel_) {
        const float sw = Global::getVisibleSize().width;
        cocoaPanel_ = nineSlice("cocoa_bg.png", kCocoaPanelInsets);
        cocoaPanel_->setAnchorPoint(engine::Vec2(0, 0));
        cocoaPanel_->setPosition(0, cocoaPanelHiddenY());
        addChild(cocoaPanel_, kCocoaPanelZ);
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png");
        if (icon) icon->setScale(0.8f);
        // Left of the centre stands the icon: on a narrow phone the panel widens to hold it whole.
        const float iconWidth = icon ? icon->getBoundingBox().size.width : 0;
        // The icon needs its own width plus 90 on the left half, hence twice that sum. With an
        // icon 100 wide the minimum is 380: a screen of 1080 gives exactly that, and one of 945
        // would give 245 and is raised to 380, so the icon's left edge sits at 0.
        const float width = std::max(sw - kCocoaPanelSideRoom, 2 * (iconWidth - kCocoaIconRightOfCentre));
        cocoaPanel_->setContentSize(engine::Size(width, kCocoaPanelHeight));
        if (icon) {
            icon->setAnchorPoint(engine::Vec2(1, 0.5f));
            icon->setPosition(width / 2 + kCocoaIconRightOfCentre, 90);
            cocoaPanel_->addChild(icon);
        }
    }
    // Comes after the panel is built and sized, because the count is added only to an existing
    // panel and placed by its width.
    refreshPlayerData();
    // Ends a slide still under way, which would otherwise pull against the new one. The move
    // starts from wherever the panel is, so a reversal has no jump.
    cocoaPanel_->stopAllActions();
    cocoaPanel_->runAction(engine::MoveTo::create(kCocoaPanelSlide, engine::Vec2(0, cocoaPanelShownY())));
}

// Slides the panel away but keeps it as a child, ready for the next displayCocoaBar. Does nothing
// if it was never shown.
void PlayerBarLayer::dismissCocoaBar() {
    if (!cocoaPanel_) return;
    cocoaPanel_->stopAllActions();
    cocoaPanel_->runAction(engine::MoveTo::create(kCocoaPanelSlide, engine::Vec2(0, cocoaPanelHiddenY())));
}

// PlayerInfo decides whether the change goes through. On a refusal the display stays as it is and
// the caller gets false.
bool PlayerBarLayer::addCocoa(int amount) {
    if (!PlayerInfo::sharedPlayerInfo()->addCocoa(amount)) return false;
    refreshPlayerData();
    return true;
}

// Updates the cocoa count after a successful purchase; the equipped items are redrawn by
// refreshItemData, not here.
bool PlayerBarLayer::buyItem(PlayerItem* item, int price) {
    if (!PlayerInfo::sharedPlayerInfo()->buyItem(item, price)) return false;
    refreshPlayerData();
    return true;
}

// Rebuilds the whole panel rather than just the menu, as the pictures and borders are children of
// the panel itself and would otherwise stay behind. Item 1 stands on the left, item 0 on the
// right.
void PlayerBarLayer::refreshItemData() {
    itemPanel_->removeAllChildren();
    engine::Menu* menu = engine::Menu::create();
    // A menu does not start at its parent's corner by default; at the origin its buttons share the
    // panel's coordinates with the pictures added beside them.
    menu->setPosition(0, 0);
    itemPanel_->addChild(menu);
    const engine::Size panel = itemPanel_->getContentSize();
    addEquippedItem(menu, 1, engine::Vec2(kItem1X, panel.height / 2));
    addEquippedItem(menu, 0, engine::Vec2(panel.width - kItem0XFromRight, panel.height / 2));
}

// Stacks background, picture and border at one point. An empty slot or a missing background leaves
// the place bare; a missing picture or border costs only that layer. The string frame is refilled
// before each of the three sprites.
void PlayerBarLayer::addEquippedItem(engine::Node* menu, int slot, engine::Vec2 at) {
    PlayerItem* item = equippedItem(slot);
    const ItemData* data = item ? item->getItemData() : nullptr;
    if (!data) {
        engine::log("player bar: no equipped item %d to show", slot);
        return;
    }
    std::string frame;
    data->getBgFramename(frame);
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frame);
    if (!background) return;
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        background, nullptr, [this](engine::Ref* sender) { onItemBarButtonPress(sender); });
    // Carries the slot to onItemBarButtonPress, which looks the item up again at the tap instead
    // of keeping a pointer to it.
    button->setTag(slot);
    button->setScale(kItemScale);
    button->setPosition(at);
    menu->addChild(button);

    // The picture and its rarity border sit on top of the button, outside the menu.
    data->getItemFramename(frame);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
        picture->setScale(kItemScale);
        picture->setPosition(at);
        itemPanel_->addChild(picture, 1);
    }
    data->getBorderFramename(frame);
    if (engine::Sprite* border = engine::Sprite::createWithSpriteFrameName(frame)) {
        border->setScale(kItemBorderScale);
        border->setPosition(at);
        itemPanel_->addChild(border, 2);
    }
}

void PlayerBarLayer::onItemBarButtonPress(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    PlayerItem* item = button ? equippedItem(button->getTag()) : nullptr;
    engine::Node* scene = getParent();
    if (!item || !scene) return;
    // Opened over the parent scene rather than inside the bar, which is why a bar without a parent
    // shows nothing.
    InfoLayer::showOver(scene, item);
}

// Handles all five buttons. A tap on the button of the running screen is passed to that scene and
// shows no ad; any other goes on to the chosen screen.
void PlayerBarLayer::onMenuButtonPress(engine::Ref* sender, engine::Control::EventType) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    Sound::playSFX(Sound::SFX_TOUCH);
    // Cleared on each tap, before the target is known, so a block left by an overlay does not
    // carry over and disable the back key on the next screen.
    GameData::bExitBlock = false;
    const int tag = button->getTag();
    if (tag < 0 || tag >= 5) return;
    const ScreenButton& target = kScreenButtons[tag];
    if (Screens::isRunning(target.screen)) {
        if (auto* scene = dynamic_cast<BaseUIScene*>(getParent())) scene->onPlayerBarReselect();
        return;
    }
    // The ad call comes before the change of screen; entries without one go straight on.
    if (target.adBefore) target.adBefore();
    Screens::show(target.screen, ScreenTransition::FlipX);
}

// Leads to the ending screen when nothing else claims the key.
void PlayerBarLayer::keyBackClicked() {
    // A confirmation on the bar answers the back key itself; an open overlay blocks leaving.
    // The bar hears the key after the overlays opened later, which close on it and clear the
    // block: the block as it stood when the frame began counts too.
    if (dynamic_cast<ConfirmPopupLayer*>(getChildByTag(kConfirmationTag))) return;
    // Say an overlay is open: update stores true, the key closes the overlay and clears the block,
    // and the bar then still sees the stored true and stays. The next frame stores false, so a
    // second press leaves.
    if (GameData::bExitBlock || exitBlockedThisFrame_) return;
    Screens::show(ScreenId::Ending, ScreenTransition::JumpZoom);
}

// The mode takes effect here rather than in the setup, so the cocoa panel slides in each time the
// bar comes on stage.
void PlayerBarLayer::onEnter() {
    engine::Layer::onEnter();
    if (mode_ == kModeCocoaBar) displayCocoaBar();
    // Needed in the other modes, where displayCocoaBar has not already done it: this is what first
    // fills in the experience row.
    refreshPlayerData();
    Sound::changeTo(Sound::STAGE_MENU);
}

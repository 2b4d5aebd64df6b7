// The inventory grid: page layout, paging, taps that open an item and drags that equip one.
#include "menus/InventoryLayer.h"

#include <algorithm>
#include <cmath>

#include "app/BaseUIScene.h"
#include "app/Global.h"
#include "app/Layout.h"
#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "app/Shader.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "menus/InfoLayer.h"
#include "menus/InventoryScene.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

namespace {
const engine::Color3B kEquippedGrey(128, 128, 128);
const engine::Color3B kPageColour(252, 170, 10);
constexpr float kIconScale = 0.5f;  // the enhancement badges, readable on a phone
constexpr float kIconSideOffset = 100;
constexpr float kPagingY = 540;
constexpr float kTitleY = 1915;
constexpr float kGridTopDrop = 415;  // the first row's centre below the top, under the title
// An equipped kind carries a tick at its lower right corner, beside its grey.
constexpr float kEquippedTickScale = 0.7f;
constexpr float kEquippedTickInset = 0.3f;  // of the picture's size, from its corner
constexpr float kPagingSideOffset = 300;
// The page label stands centred between the two arrows; a long word ("Halaman 1") shrinks to
// keep clear of them.
constexpr float kPageLabelWidth = 2 * kPagingSideOffset - 240;
constexpr float kDragSettle = 0.2f;  // seconds

// Fetches the list from the profile on each call, so an index found earlier is looked up against
// whatever the profile holds now.
engine::Array* ownedItems() { return PlayerInfo::sharedPlayerInfo()->getItems(); }
int ownedCount() {
    engine::Array* items = ownedItems();
    return items ? static_cast<int>(items->count()) : 0;
}
// Gives null for a negative index, so the -1 of itemIndexAt can be passed straight in. Without
// that test the cast to size_t would turn -1 into a huge index.
PlayerItem* ownedItem(int index) {
    engine::Array* items = ownedItems();
    return items && index >= 0 ? dynamic_cast<PlayerItem*>(items->objectAtIndex(static_cast<size_t>(index))) : nullptr;
}
// Does not check the slot's range: callers pass 0 or 1. A missing list or an entry of another type
// gives null, which callers read as an empty place.
PlayerItem* equippedItem(int slot) {
    engine::Array* equipped = PlayerInfo::sharedPlayerInfo()->getEquipedItems();
    return equipped ? dynamic_cast<PlayerItem*>(equipped->objectAtIndex(static_cast<size_t>(slot))) : nullptr;
}

// An empty frame name gives null rather than a lookup, and callers then leave that piece of the
// tile out.
engine::Sprite* frameSprite(const std::string& frame) {
    return frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
}

engine::Sprite* pointerSprite(const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); }
}  // namespace

bool InventoryLayer::init() {
    if (!engine::Layer::init()) return false;
    visible_ = Global::getVisibleSize();
    setTouchEnabled(true);
    // Where three 400-unit columns do not fit between the margins (a 9 : 16 or a tall phone) the
    // columns close up so the outer items stay on the screen.
    cellWidth_ = kCellWidth * Layout::fitScale(kColumns * kCellWidth);
    // The centre of the top left cell, not its corner: one cell width left of the middle puts the
    // second column on the screen's centre line. Drawing, hit testing and the start of a drag all
    // measure from this point.
    gridOrigin_ = engine::Vec2(visible_.width / 2 - cellWidth_, visible_.height - kGridTopDrop);
    if (engine::Sprite* title = PictureWords::frame("title_inventory.png")) {
        title->setPosition(visible_.width / 2, kTitleY);
        addChild(title, 1, kTitleTag);
    }

    engine::Sprite* holder = engine::Sprite::createWithSpriteFrameName("point.png");
    // Without the frame an empty node still carries the tiles; its size is zero, so the centre
    // that addItem works out is simply (0, 0).
    holder_ = holder ? static_cast<engine::Node*>(holder) : engine::Node::create();
    holder_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder_->setPosition(gridOrigin_);
    addChild(holder_, 0, kHolderTag);

    // The first page can be laid out only now, since the tiles need the holder, the cell width and
    // the grid origin.
    pageStart_ = 0;
    showItems(0);
    dragging_ = false;
    touchStart_ = engine::Vec2(0, 0);
    return true;
}

// Rebuilds the whole page, for paging and after equipping alike. With 20 items and a start of 18,
// end is min(27, 20) = 20, so items 18 and 19 take places 0 and 1. A start equal to the count is
// accepted, which is how an empty inventory gets through with 0.
void InventoryLayer::showItems(int start) {
    const int count = ownedCount();
    if (start < 0 || start > count) return;
    pageStart_ = start;
    // Clears only the tiles; the paging row hangs on the layer itself and is replaced by tag in
    // addPagingControls.
    holder_->removeAllChildren();
    const int end = std::min(start + kPageSize, count);
    for (int i = start; i < end; ++i)
        if (PlayerItem* item = ownedItem(i)) addItem(item, i - start);
    addPagingControls(end, count);
}

// Builds one tile at place k of the page, counted from 0 along the rows: k = 5 is column 2, row 1.
// An item without data or without a picture leaves its cell empty, and the others do not move up.
void InventoryLayer::addItem(PlayerItem* item, int k) {
    const ItemData* data = item->getItemData();
    if (!data) return;
    // The holder is a point: its children stand in the grid's own coordinates.
    const engine::Vec2 holderOrigin(holder_->getContentSize().width / 2, holder_->getContentSize().height / 2);
    const float x = holderOrigin.x + (k % 3) * cellWidth_;
    const float y = holderOrigin.y - (k / 3) * kCellHeight;
    std::string frame;

    data->getItemFramename(frame);
    engine::Sprite* picture = frameSprite(frame);
    if (!picture) return;
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setPosition(x, y);
    const PlayerItem* equipped0 = equippedItem(0);
    const PlayerItem* equipped1 = equippedItem(1);
    // Compares the item data, not the items, so every owned copy of an equipped kind turns grey.
    const bool equipped =
        (equipped0 && equipped0->getItemData() == data) || (equipped1 && equipped1->getItemData() == data);
    if (equipped) picture->setColor(kEquippedGrey);
    holder_->addChild(picture, 501, kPictureTagBase + k);

    const engine::Size pictureSize = picture->getContentSize();
    frame.clear();
    data->getBarFramename(frame);
    if (engine::Sprite* bar = frameSprite(frame)) {
        bar->setScaleY(2);
        bar->setAnchorPoint(engine::Vec2(0.5f, 0.25f));
        // The picture is scaled to the rarity bar's width: a bar 300 wide over a picture 600 wide
        // gives 0.5. The ratio is kept in the member because the background, the tick and
        // startDrag use it too; an item without a bar uses the ratio already there.
        itemScale_ = pictureSize.width > 0 ? bar->getContentSize().width / pictureSize.width : 1;
        barOffset_ = bar->getContentSize().height * bar->getScaleY() / 2;
        bar->setPosition(x, y + pictureSize.height * itemScale_ / 2);
        holder_->addChild(bar, 502, kBarTagBase + k);
    }
    picture->setScale(itemScale_);
    // Content size ignores scaling, so the scale is multiplied in to find the upper edge of the
    // picture as drawn.
    const float iconY = y + pictureSize.height * itemScale_ / 2;

    frame.clear();
    data->getActiveFramename(frame);
    // Type 0 means the kind has no active enhancement, and then no badge is made.
    engine::Sprite* active = data->getActiveType() != 0 ? frameSprite(frame) : nullptr;
    if (active) {
        active->setAnchorPoint(engine::Vec2(0.5f, 0));
        active->setScale(kIconScale);
        active->setPosition(x - kIconSideOffset, iconY);
        holder_->addChild(active, 502);
    }
    frame.clear();
    data->getPassiveFramename(frame);
    if (engine::Sprite* passive = data->getPassiveType() != 0 ? frameSprite(frame) : nullptr) {
        passive->setScale(kIconScale);
        passive->setAnchorPoint(engine::Vec2(0.5f, 0));
        // The passive badge stands beside the active one, or takes its place at the left when
        // there is none.
        passive->setPosition(active ? x : x - kIconSideOffset, iconY);
        holder_->addChild(passive, 502);
    }

    data->getBgFramename(frame);
    if (engine::Sprite* background = frameSprite(frame)) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(x, y);
        background->setScale(itemScale_);
        // The frame greys with the picture, or an equipped kind would hardly show.
        if (equipped) background->setColor(kEquippedGrey);
        // Added late but drawn first: the z values put the background (500) under the picture
        // (501), then the bar and badges (502), then the tick (503).
        holder_->addChild(background, 500, kBackgroundTagBase + k);
    }
    if (equipped)
        if (engine::Sprite* tick = frameSprite("tick.png")) {
            const float half = pictureSize.width * itemScale_ / 2;
            tick->setScale(kEquippedTickScale);
            // The inset counts from the edge in halves of the picture's width: with a half of 150
            // the tick's centre lies 150 * 0.7 = 105 right of and 105 below the tile's centre.
            tick->setPosition(x + half * (1 - kEquippedTickInset), y - half * (1 - kEquippedTickInset));
            holder_->addChild(tick, 503, kEquippedTickTagBase + k);
        }
}

void InventoryLayer::addPagingControls(int end, int count) {
    // The old menu must go first, or each page change would stack another set of arrows on the
    // last.
    removeChildByTag(kPagingMenuTag);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // Makes one arrow by rotating the shared picture; without the normal picture that arrow is
    // left out. The lambda refers to the local menu, so it must be used only within this call.
    auto pointer = [&](float x, float rotation, bool enabled, engine::MenuItem::Callback callback) {
        engine::Sprite* normal = pointerSprite("button_pointer.png");
        if (!normal) return;
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(normal, pointerSprite("button_pointer_sm.png"),
                                           pointerSprite("button_pointer_grey.png"), std::move(callback));
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setRotation(rotation);
        item->setPosition(x, kPagingY);
        item->setEnabled(enabled);
        menu->addChild(item);
    };
    // The left arrow goes back a page, which is what nextCallback does despite its name; the right
    // arrow goes forward through prevCallback. Each is disabled at its own end of the list.
    pointer(visible_.width / 2 - kPagingSideOffset, -90, pageStart_ != 0, [this](engine::Ref* s) { nextCallback(s); });
    pointer(visible_.width / 2 + kPagingSideOffset, 90, end != count, [this](engine::Ref* s) { prevCallback(s); });
    // A single page needs no paging: the arrows and the page number show from two pages on.
    const bool paged = count > kPageSize;
    menu->setVisible(paged);
    addChild(menu, 2000, kPagingMenuTag);

    removeChildByTag(kPageLabelTag);
    // Integer division turns the first item's index into a page number counted from 1: a start of
    // 18 gives 18 / 9 + 1 = 3.
    const std::string text = StaticData::formatInteger(StaticData::stringFromKey("page"), pageStart_ / kPageSize + 1);
    if (engine::Label* label = Global::createLabel(text, 100)) {
        label->setFontFillColor(kPageColour);
        label->setPosition(visible_.width / 2, kPagingY);
        Global::fitLabelToWidth(label, kPageLabelWidth);
        Ovantis::Shader::setShader(label, Ovantis::Shader::OUTLINE);
        label->setVisible(paged);
        addChild(label, 2000, kPageLabelTag);
    }
}

// Neither callback checks the limits itself: showItems ignores a start below 0 or past the count
// and leaves the page as it was.
void InventoryLayer::nextCallback(engine::Ref*) { showItems(pageStart_ - kPageSize); }
void InventoryLayer::prevCallback(engine::Ref*) { showItems(pageStart_ + kPageSize); }

// Rounded down, so a point above the top row or left of the first column is outside the grid
// (row or column -1), not in cell 0.
int InventoryLayer::getTargetX(engine::Vec2 point) const {
    // The origin is a cell's centre, so half a cell is added to measure from the left edge. With
    // an origin of 320 and cells 400 wide, x = 500 gives 380 / 400, column 0, and x = 530 gives
    // 410 / 400, column 1.
    return static_cast<int>(std::floor((point.x - gridOrigin_.x + cellWidth_ / 2) / cellWidth_));
}

int InventoryLayer::getTargetY(engine::Vec2 point) const {
    // Rows count downwards while y grows upwards, hence the point is subtracted from the top row's
    // upper edge.
    return static_cast<int>(std::floor((gridOrigin_.y + kCellHeight / 2 - point.y) / kCellHeight));
}

int InventoryLayer::itemIndexAt(engine::Vec2 point) const {
    const int column = getTargetX(point);
    const int row = getTargetY(point);
    // Column and row are checked before they are combined; otherwise column 3 of row 0 would pass
    // for column 0 of row 1.
    if (column < 0 || row < 0 || column > 2 || row > 2) return -1;
    // Column 2, row 1 on a page that starts at 9 is item 2 + 3 + 9 = 14, which exists only if at
    // least 15 are owned.
    const int index = column + 3 * row + pageStart_;
    return index >= 0 && index < ownedCount() ? index : -1;
}

// The picture is found by its tag on the scene, with no pointer kept. Whether it exists is what
// tells onTouchEnded a drag from a tap.
engine::Node* InventoryLayer::draggedPicture() const {
    return getParent() ? getParent()->getChildByTag(kDraggedTag) : nullptr;
}

bool InventoryLayer::onTouchBegan(engine::Touch* touch) {
    touchStart_ = touch->getLocation();
    dragging_ = false;
    return true;
}

void InventoryLayer::onTouchMoved(engine::Touch* touch) {
    if (dragging_) {
        if (engine::Node* picture = draggedPicture()) picture->setPosition(touch->getLocation());
        return;
    }
    const engine::Vec2 d = touch->getLocation() - touchStart_;
    // Compares squares to save a root: a move of (4, 3) gives 25 and is still a tap, (5, 3) gives
    // 34 and starts the drag.
    if (d.x * d.x + d.y * d.y > kDragStartSquared) startDrag(touch);
}

void InventoryLayer::startDrag(engine::Touch*) {
    // Set before anything can fail, so a touch that began on an empty cell does not try again at
    // every move.
    dragging_ = true;
    engine::Node* scene = getParent();
    if (!scene) return;
    scene->removeChildByTag(kDraggedTag);
    // Looks under the point where the finger came down, since by now it may already have crossed
    // into a neighbouring cell.
    const int index = itemIndexAt(touchStart_);
    PlayerItem* item = ownedItem(index);
    if (!item || !item->getItemData()) return;
    // Remembered for drop, because the dragged picture does not know which item it shows.
    selectedIndex_ = index;
    std::string frame;
    item->getItemData()->getItemFramename(frame);
    engine::Sprite* picture = frameSprite(frame);
    if (!picture) return;
    const int k = index - pageStart_;
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The picture starts exactly over its tile and at the tile's scale, then glides to the touch
    // point while growing to full size.
    picture->setPosition(gridOrigin_ + engine::Vec2((k % 3) * cellWidth_, -(k / 3) * kCellHeight));
    picture->setScale(itemScale_);
    scene->addChild(picture, kDraggedZ, kDraggedTag);
    picture->runAction(engine::Spawn::create(engine::MoveTo::create(kDragSettle, touchStart_),
                                             engine::ScaleTo::create(kDragSettle, 1)));
}

void InventoryLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    if (engine::Node* picture = draggedPicture()) {
        // A release with a picture is a drop wherever it lands; the picture goes afterwards
        // whether or not anything was equipped.
        drop(at);
        picture->removeFromParent();
    } else if (at.y > kTapMinY) {
        // Uses the starting point, while the height test used the release point. A move that began
        // off the items also arrives here, and opens nothing because its index is -1.
        openInfo(touchStart_);
    }
    dragging_ = false;
}

void InventoryLayer::drop(engine::Vec2 at) {
    if (at.y <= kDropMinY || at.y >= kDropMaxY) return;
    PlayerItem* item = ownedItem(selectedIndex_);
    if (!item) return;
    // Both places are checked, so dropping an equipped kind on its own place or on the other one
    // changes nothing.
    for (int slot : {0, 1}) {
        const PlayerItem* equipped = equippedItem(slot);
        if (equipped && equipped->getItemId() == item->getItemId()) return;  // one kind is equipped once
    }
    // On a screen 1080 wide, place 1 spans x 680 to 825 and place 0 spans 870 to 1015. The limits
    // themselves and the gap between the two equip nothing.
    const float w = visible_.width;
    if (at.x > w - kSlot1Left && at.x < w - kSlot1Right)
        equip(item, 1);
    else if (at.x > w - kSlot0Left && at.x < w - kSlot0Right)
        equip(item, 0);
}

void InventoryLayer::equip(PlayerItem* item, int slot) {
    engine::Array* equipped = PlayerInfo::sharedPlayerInfo()->getEquipedItems();
    if (!equipped || equipped->count() != 2) {
        engine::log("inventory: the equipped list holds %zu items, not two; nothing equipped",
                    equipped ? equipped->count() : size_t{0});
        return;
    }
    // Rebuilt in place: the profile keeps its array, the other slot keeps its item.
    engine::RefPtr<engine::Ref> slot0 = slot == 0 ? item : equipped->objectAtIndex(0);
    engine::RefPtr<engine::Ref> slot1 = slot == 1 ? item : equipped->objectAtIndex(1);
    // The two RefPtrs hold both items through the clearing, when the array might be the last owner
    // of the one that stays. They are added back in slot order, because the position in the array
    // is the slot.
    equipped->removeAllObjects();
    equipped->addObject(slot0);
    equipped->addObject(slot1);
    PlayerInfo::sharedPlayerInfo()->save();
    if (auto* scene = dynamic_cast<BaseUIScene*>(getParent())) scene->refreshItemData();
    // Lays out the same page again so that the grey and the tick move to the newly equipped kind.
    showItems(pageStart_);
    // A missing setting counts as a new user. The tutorial moves on only if the parent is the
    // inventory scene and still has its overlay.
    if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true))
        if (auto* scene = dynamic_cast<InventoryScene*>(getParent()))
            if (TutorialLayer* tutorial = scene->getTutorialLayer()) tutorial->setCurrentTutorialByIndex(19);
}

void InventoryLayer::openInfo(engine::Vec2 start) {
    PlayerItem* item = ownedItem(itemIndexAt(start));
    if (item) InfoLayer::showOver(getParent(), item);
}

// The owned items on a 3 x 3 grid, nine to a page, with paging buttons and the page number. A
// tap on an item opens its information; dragging an item onto one of the player bar's two
// equipped places equips it there (one kind is never equipped twice). Equipped kinds show
// grey. Leans on PlayerInfo (owned and equipped items, saving), ItemData's frame names, the
// menu scene's player bar, InfoLayer, the outline shader and the tutorial overlay.
#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Ref;
}
class PlayerItem;

class InventoryLayer : public engine::Layer {
public:
    static constexpr int kPageSize = 9;
    static constexpr int kColumns = 3;
    static constexpr float kCellWidth = 400;  // narrower where three columns do not fit the screen
    static constexpr float kCellHeight = 430;
    static constexpr int kHolderTag = 1002;
    static constexpr int kTitleTag = 1003;
    static constexpr int kEquippedTickTagBase = 1400;  // + the place on the page
    static constexpr int kPagingMenuTag = 1005;
    static constexpr int kPageLabelTag = 1007;
    static constexpr int kPictureTagBase = 1100;
    static constexpr int kBarTagBase = 1200;
    static constexpr int kBackgroundTagBase = 1300;
    static constexpr int kDraggedTag = 10001;
    static constexpr int kDraggedZ = 2000;
    static constexpr float kDragStartSquared = 30;  // squared design units a touch moves before it drags
    static constexpr float kTapMinY = 715;          // taps lower (paging row, player bar) open nothing
    // The player bar's equipped places, as distances from the right edge, and their height.
    static constexpr float kDropMinY = 240;
    static constexpr float kDropMaxY = 365;
    static constexpr float kSlot1Left = 400, kSlot1Right = 255;
    static constexpr float kSlot0Left = 210, kSlot0Right = 65;

    ZV_CREATE_FUNC(InventoryLayer)
    bool init() override;
    const char* getClassName() const override { return "InventoryLayer"; }

    // Lays out the page that begins at owned item `start`; nothing for a start outside 0 .. count.
    void showItems(int start);
    // Back one page, and forward one page.
    void nextCallback(engine::Ref* sender);
    void prevCallback(engine::Ref* sender);

    // The grid cell of a point: column and row, truncated toward zero.
    int getTargetX(engine::Vec2 point) const;
    int getTargetY(engine::Vec2 point) const;
    // The owned item number in the cell of `point`, or -1 when the point is off the grid or the
    // cell is empty.
    int itemIndexAt(engine::Vec2 point) const;

    int getPageStart() const { return pageStart_; }
    engine::Vec2 getGridOrigin() const { return gridOrigin_; }
    float getCellWidth() const { return cellWidth_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    InventoryLayer() = default;

private:
    void addItem(PlayerItem* item, int k);
    void addPagingControls(int end, int count);
    void startDrag(engine::Touch* touch);
    void drop(engine::Vec2 at);
    void equip(PlayerItem* item, int slot);
    void openInfo(engine::Vec2 start);
    engine::Node* draggedPicture() const;

    engine::Size visible_;
    float cellWidth_ = kCellWidth;
    float itemScale_ = 1;
    float barOffset_ = 0;
    int pageStart_ = 0;
    int selectedIndex_ = -1;
    engine::Vec2 gridOrigin_;
    engine::Vec2 touchStart_;
    bool dragging_ = false;
    engine::Node* holder_ = nullptr;  // a child
};

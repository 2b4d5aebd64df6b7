// A vertical table view: a scrolling list of equal-height cells that asks a data source for
// them and tells a delegate which one was touched. Only the cells that show are built and kept
// in the list; cells that scroll out go to a queue for reuse (`dequeueCell`). Dragging scrolls
// and stops at both ends without bouncing; a touch that scrolled touches no cell.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Layer.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    ZV_CREATE_FUNC(TableViewCell)
    const char* getClassName() const override { return "TableViewCell"; }
    // The row this cell shows; -1 while it waits in the reuse queue.
    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    // Called when the cell goes to the reuse queue.
    virtual void reset() { idx_ = -1; }
    void describe(NodeDump& dump) const override;

private:
    long idx_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView* table) = 0;
    // The cell of row `idx`: a reused one from dequeueCell() or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public Layer {
public:
    enum class FillOrder { TopDown, BottomUp };
    // How far (design units) a touch must travel before it counts as a scroll.
    static constexpr float kScrollThreshold = 24;

    // `viewSize` is the visible window onto the list, in design units. The data source is not retained.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    const char* getClassName() const override { return "TableView"; }
    ~TableView() override;

    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    void setVerticalFillOrder(FillOrder order);
    FillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for every visible row. The first load opens at the top of the
    // list; later loads keep the scroll position (clamped to the new content).
    void reloadData();
    TableViewCell* dequeueCell();
    // The cell showing row `idx`, or none when it is not on screen.
    TableViewCell* cellAtIndex(long idx) const;

    // The container's offset: y grows as the content moves up (scrolling towards its bottom).
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }

    // Rows only partly inside the window are cut at its edges.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    TableView() = default;
    bool initWithDataSource(TableViewDataSource* dataSource, Size viewSize);

private:
    float rowY(long idx) const;
    long rowAt(float containerY) const;
    void updateVisibleCells();
    void recycle(TableViewCell* cell);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    Size viewSize_;
    Size cellSize_;
    long cellCount_ = 0;
    Node* container_ = nullptr;
    std::vector<TableViewCell*> visible_;  // retained by the container
    std::vector<TableViewCell*> reuse_;    // retained by us
    bool loaded_ = false;
    bool touching_ = false;
    bool scrolled_ = false;
};

}  // namespace engine

// The table view's layout, cell reuse and drag scrolling.
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

// Shows a long vertical list with only as many cells as fit the window. All cells sit in
// container_, whose y position is the scroll offset; every change goes through setContentOffset,
// which clamps it and calls updateVisibleCells. Cells leaving the window move from visible_ to
// reuse_, and the data source can take them back with dequeueCell. Nothing is laid out until
// reloadData has run once. Touches drag the container or, if they never scrolled, report the
// touched cell to the delegate.
void TableViewCell::describe(NodeDump& dump) const { dump.field("idx", static_cast<double>(idx_)); }

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    auto* table = new TableView();
    return createWithInit(table, table->initWithDataSource(dataSource, viewSize));
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, Size viewSize) {
    if (!dataSource || viewSize.width <= 0 || viewSize.height <= 0) return false;
    Layer::init();
    dataSource_ = dataSource;
    viewSize_ = viewSize;
    setContentSize(viewSize);
    container_ = Node::create();
    addChild(container_);
    setTouchEnabled(true);
    setSwallowsTouches(false);  // a list shares touches with the buttons over it
    return true;
}

TableView::~TableView() {
    // Only the waiting cells hold a reference of the table's own; those in visible_ belong to the
    // container.
    for (TableViewCell* cell : reuse_) cell->release();
}

void TableView::setVerticalFillOrder(FillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    // Every row changes place, so the cells are laid out afresh. Before the first load there is
    // nothing to move.
    if (loaded_) reloadData();
}

float TableView::rowY(long idx) const {
    // Rows count upwards from the container's bottom. With 5 cells of height 40 filled from the
    // top, index 0 is row 4 and sits at y = 160.
    long row = fillOrder_ == FillOrder::BottomUp ? idx : cellCount_ - 1 - idx;
    return static_cast<float>(row) * cellSize_.height;
}

long TableView::rowAt(float containerY) const {
    if (cellSize_.height <= 0) return -1;
    // floor rather than a plain cast: a point just below the container gives -1 and is rejected,
    // where a cast would round it to row 0.
    long row = static_cast<long>(std::floor(containerY / cellSize_.height));
    if (row < 0 || row >= cellCount_) return -1;
    return fillOrder_ == FillOrder::BottomUp ? row : cellCount_ - 1 - row;
}

// The offset that shows the top of the list. A 300-high window over 1000 of content gives -700,
// and scrolling towards the end raises it to 0. With 120 of content it is 180, which is then the
// maximum too.
Vec2 TableView::minContainerOffset() const { return Vec2(0, viewSize_.height - container_->getContentSize().height); }

Vec2 TableView::maxContainerOffset() const {
    // A list shorter than its window stays pinned to the top.
    return Vec2(0, std::max(0.0f, minContainerOffset().y));
}

Vec2 TableView::getContentOffset() const { return container_->getPosition(); }

void TableView::setContentOffset(Vec2 offset) {
    // maxContainerOffset is never below the minimum, as std::clamp requires.
    float y = std::clamp(offset.y, minContainerOffset().y, maxContainerOffset().y);
    container_->setPosition(0, y);
    updateVisibleCells();
}

void TableView::reloadData() {
    // Walks a copy, because recycle erases from visible_.
    for (TableViewCell* cell : std::vector<TableViewCell*>(visible_)) recycle(cell);
    visible_.clear();
    cellSize_ = dataSource_->cellSizeForTable(this);
    cellCount_ = std::max(0L, dataSource_->numberOfCellsInTableView(this));
    container_->setContentSize(Size(viewSize_.width, cellSize_.height * static_cast<float>(cellCount_)));
    if (!loaded_) {
        loaded_ = true;
        container_->setPosition(minContainerOffset());  // the top of the list shows first
    }
    // Later loads keep the scroll position, clamped again in case the list became shorter. This
    // call also creates the cells, so loaded_ must already be set.
    setContentOffset(getContentOffset());
}

void TableView::recycle(TableViewCell* cell) {
    // Removing the cell drops the container's reference, so one is taken first. It then belongs to
    // reuse_ until dequeueCell or the destructor gives it up.
    cell->retain();
    container_->removeChild(cell, true);
    cell->reset();
    reuse_.push_back(cell);
    std::erase(visible_, cell);
}

TableViewCell* TableView::dequeueCell() {
    if (reuse_.empty()) return nullptr;
    TableViewCell* cell = reuse_.back();
    reuse_.pop_back();
    // Passes the list's reference to the autorelease pool, so a caller that wants to keep the cell
    // must add or retain it before the pool is drained.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (TableViewCell* cell : visible_)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

void TableView::updateVisibleCells() {
    if (!loaded_ || cellCount_ == 0 || cellSize_.height <= 0) return;
    // The window onto the container, in container space.
    float bottom = -container_->getPositionY();
    float top = bottom + viewSize_.height;
    auto showing = [&](long idx) {
        float y = rowY(idx);
        return y + cellSize_.height > bottom && y < top;
    };
    // Cells that left the window are recycled before new ones are requested, so the data source
    // can reuse them in the same pass.
    for (TableViewCell* cell : std::vector<TableViewCell*>(visible_))
        if (!showing(cell->getIdx())) recycle(cell);
    long firstRow = std::max(0L, static_cast<long>(std::floor(bottom / cellSize_.height)));
    // The minus one leaves out a row that only touches the window's top edge. With rows of 100 and
    // a window from 650 to 950, rows 6 to 9 are shown; from 700 to 1000, rows 7 to 9.
    long lastRow = std::min(cellCount_ - 1, static_cast<long>(std::ceil(top / cellSize_.height)) - 1);
    for (long row = firstRow; row <= lastRow; ++row) {
        long idx = fillOrder_ == FillOrder::BottomUp ? row : cellCount_ - 1 - row;
        if (cellAtIndex(idx)) continue;
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
        // A null cell leaves its row empty, and the next update asks for it again.
        if (!cell) continue;
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setPosition(0, rowY(idx));
        if (cell->getParent() != container_) {
            cell->removeFromParentAndCleanup(false);
            container_->addChild(cell);
        }
        visible_.push_back(cell);
    }
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible()) return;
    // The window is a stencil mask: one untextured quad over the view rectangle.
    bool clipped = renderer.beginClipMask(1);
    if (clipped) {
        // The corners are transformed to world space, so the mask follows the table's own
        // position, scale and rotation.
        AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
        Quad* mask = renderer.allocateQuads(nullptr, nullptr, BlendFunc::alphaPremultiplied(), 1);
        auto corner = [&](float x, float y) {
            Vec2 p = toWorld.apply(Vec2(x, y));
            return Vertex{p.x, p.y, Color4B{255, 255, 255, 255}, 0, 0};
        };
        *mask = Quad{corner(0, 0), corner(viewSize_.width, 0), corner(0, viewSize_.height),
                     corner(viewSize_.width, viewSize_.height)};
        renderer.beginClipContent(false);
    }
    Layer::visit(renderer, parentToWorld, parentDirty);
    if (clipped) renderer.endClip();
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!isVisible() || !loaded_) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    if (!hitTest(touch->getLocation())) return false;
    touching_ = true;
    scrolled_ = false;
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!touching_) return;
    // Measured in the table's space, not the container's, which moves with the scrolling itself.
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 start = convertToNodeSpace(touch->getStartLocation());
    if (!scrolled_ && std::fabs(now.y - start.y) < kScrollThreshold) return;
    Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    // The first move past the threshold scrolls by the whole way from the start.
    float dy = scrolled_ ? now.y - previous.y : now.y - start.y;
    scrolled_ = true;
    // If the touch began at y = 100 and first passes the threshold at 115, the list moves by 15; a
    // following move to 118 adds 3.
    setContentOffset(Vec2(0, getContentOffset().y + dy));
}

void TableView::onTouchEnded(Touch* touch) {
    if (!touching_) return;
    touching_ = false;
    // A touch that scrolled is never reported as a tap, even if it ends on the cell where it
    // began.
    if (scrolled_ || !delegate_ || !hitTest(touch->getLocation())) return;
    Vec2 inContainer = container_->convertToNodeSpace(touch->getLocation());
    long idx = rowAt(inContainer.y);
    if (TableViewCell* cell = idx >= 0 ? cellAtIndex(idx) : nullptr) delegate_->tableCellTouched(this, cell);
}

void TableView::onTouchCancelled(Touch*) { touching_ = false; }

}  // namespace engine

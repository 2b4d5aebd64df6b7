// The table view: bottom-up rows opening at the top, reuse of cells, drag scrolling that stops
// at the ends, a scroll that touches no cell, and reloads that keep the position.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TableView.h"

using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

namespace {

class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    engine::Size cellSizeForTable(TableView*) override { return {900, 250}; }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long) override {
        if (TableViewCell* reused = table->dequeueCell()) {
            ++reusedCells;
            return reused;
        }
        ++newCells;
        TableViewCell* cell = TableViewCell::create();
        // A blank quad as big as the row, so drawing can be counted.
        engine::Sprite* face = engine::Sprite::create();
        face->setTextureRect(engine::Rect(0, 0, 900, 250));
        face->setAnchorPoint(Vec2(0, 0));
        cell->addChild(face);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    long count = 20;
    int newCells = 0, reusedCells = 0;
    std::vector<long> touched;
};

std::vector<long> shownRows(const TableView* table) {
    std::vector<long> rows;
    for (const engine::Node* child : table->getContainer()->getChildren())
        rows.push_back(static_cast<const TableViewCell*>(child)->getIdx());
    std::sort(rows.begin(), rows.end());
    return rows;
}

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        table = TableView::create(&rows, {1080, 1000});
        table->setDelegate(&rows);
        table->setPosition(0, 100);
        scene->addChild(table);
        director->runWithScene(scene);
        table->reloadData();
    }
    void drag(float fromY, float toY) {
        auto& touches = director->getTouchDispatcher();
        touches.touchBegan(0, Vec2(500, fromY));
        for (int i = 1; i <= 10; ++i) touches.touchMoved(0, Vec2(500, fromY + (toY - fromY) * i / 10));
        touches.touchEnded(0, Vec2(500, toY));
    }
    void tap(float y) {
        director->getTouchDispatcher().touchBegan(0, Vec2(500, y));
        director->getTouchDispatcher().touchEnded(0, Vec2(500, y));
    }

    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = nullptr;
    TableView* table = nullptr;
    Rows rows;
};

TEST_F(TableViewTest, OpensAtTheTopWithRowZeroAtTheBottom) {
    // 20 rows of 250 in a 1000-unit window: the top shows rows 16 to 19, the newest first.
    EXPECT_EQ(table->getContentOffset().y, 1000 - 20 * 250);
    EXPECT_EQ(shownRows(table), (std::vector<long>{16, 17, 18, 19}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(19)->getPositionY(), 19 * 250);
    tap(100 + 1000 - 10);  // just under the window's top edge
    EXPECT_EQ(rows.touched, (std::vector<long>{19}));
}

TEST_F(TableViewTest, DraggingStopsAtBothEndsAndReusesCells) {
    int built = rows.newCells;
    drag(200, 900);  // content moves up: towards row 0
    EXPECT_EQ(table->getContentOffset().y, 1000 - 20 * 250 + 700);
    drag(200, 1090);
    drag(200, 1090);
    drag(200, 1090);
    drag(200, 1090);
    drag(200, 1090);
    EXPECT_EQ(table->getContentOffset().y, 0);  // the bottom end: no further, no bounce
    EXPECT_EQ(shownRows(table), (std::vector<long>{0, 1, 2, 3}));
    drag(1090, 100);
    drag(1090, 100);
    drag(1090, 100);
    drag(1090, 100);
    drag(1090, 100);
    drag(1090, 100);
    EXPECT_EQ(table->getContentOffset().y, 1000 - 20 * 250);
    EXPECT_GT(rows.reusedCells, 0);
    EXPECT_LE(rows.newCells - built, 2);  // scrolling builds at most the row or two that straddle the edge
    EXPECT_TRUE(rows.touched.empty());    // drags touch no cell
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetAndShortListsStayAtTheTop) {
    drag(200, 700);
    float offset = table->getContentOffset().y;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset().y, offset);
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset().y, 1000 - 2 * 250);
    EXPECT_EQ(shownRows(table), (std::vector<long>{0, 1}));
    drag(300, 900);
    EXPECT_EQ(table->getContentOffset().y, 1000 - 2 * 250);
}

TEST_F(TableViewTest, SmallMovesStillCountAsATapButTouchesOutsideTheWindowDoNot) {
    auto& touches = director->getTouchDispatcher();
    touches.touchBegan(0, Vec2(500, 1090));
    touches.touchMoved(0, Vec2(500, 1090 - TableView::kScrollThreshold / 2));
    touches.touchEnded(0, Vec2(500, 1090 - TableView::kScrollThreshold / 2));
    tap(50);  // below the window
    EXPECT_EQ(rows.touched, (std::vector<long>{19}));
}

TEST_F(TableViewTest, OnlyTheRowsInTheWindowAreDrawnAndTheyAreClippedToIt) {
    engine::NullRenderer renderer;
    renderer.setRecording(true);
    director->setRenderer(&renderer);
    drag(200, 325);  // the window now cuts rows at both edges: 15.5 rows down from the top
    director->mainLoop(1.0 / 60);
    director->setRenderer(nullptr);
    size_t rowQuads = 0;
    int clippedRowDraws = 0;
    for (const auto& draw : renderer.getLastFrameDraws()) {
        if (draw.mask) continue;
        rowQuads += draw.quads.size();
        if (draw.clipDepth == 1) ++clippedRowDraws;
    }
    EXPECT_EQ(rowQuads, 5u);  // four whole rows' worth of window shows parts of five rows
    EXPECT_GT(clippedRowDraws, 0);
    EXPECT_EQ(renderer.getLastFrameStats().clips, 1u);
}

}  // namespace

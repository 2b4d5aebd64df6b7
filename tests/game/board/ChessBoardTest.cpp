// The board's model side on a running scene: loading layouts (random cells drawn once and
// kept through resets), the hit boxes, drops and their sounds, the hints and line effects of
// completed lines, and the eight results the battle reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "BoardFixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::kCx;
using boardtest::kNudge;
using boardtest::kTouch;
using engine::Vec2;
using Requests = std::vector<std::string>;

// Nine zeros give a layout of the right length with every cell empty, so no cell is blocked and no
// line is complete.
const std::vector<int> kEmpty(9, 0);

// The layout's types as the board holds them.
std::vector<int> typesOf(ChessBoard* board) {
    // Holding the result in a local keeps begin() and end() on one container, whether the getter
    // returns a value or a reference.
    const auto cells = board->getCellTypes();
    return {cells.begin(), cells.end()};
}

// The boxes are checked with the visible centre at x = 576, where the columns start at 179, 454
// and 729. The rows start at 998, 728 and 458 from the top down, and a cell's number is row * 3 +
// column.
TEST_F(BoardTest, HitBoxesTable) {
    ChessBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    const float left = kCx - 397, middle = kCx - 122, right = kCx + 153;
    struct Case {
        const char* what;
        float x, y;
        int cell;
    };
    // A point hits a box when its distance from the left or bottom edge, cut to whole units, lies
    // from 1 to 243. So 0.99 in counts as 0 and misses, 243.9 counts as 243 and hits, and 244
    // misses. For example, (276, 790) is 97 units into the left column and 62 into the middle row,
    // which gives 1 * 3 + 0 = 3. Huge, infinite and not-a-number coordinates must also come out as
    // -1.
    const Case cases[] = {
        {"left edge of the left column", left, 800, -1},
        {"less than one unit into the box", left + 0.99f, 800, -1},
        {"one unit in", left + 1, 800, 3},
        {"243 units in", left + 243, 800, 3},
        {"just under 244 units in", left + 243.9f, 800, 3},
        {"244 units in", left + 244, 800, -1},
        {"between the left and middle boxes", left + 260, 800, -1},
        {"middle column", middle + 100, 800, 4},
        {"right column", right + 1, 800, 5},
        {"right column's far edge", right + 243, 800, 5},
        {"beyond the right column", right + 244, 800, -1},
        {"bottom edge of the top row", kCx, 998, -1},
        {"top row, one unit up", kCx, 999, 1},
        {"top row's top edge", kCx, 998 + 243, 1},
        {"above the board", kCx, 998 + 244, -1},
        {"between the top and middle rows", kCx, 975, -1},
        {"bottom edge of the middle row", kCx, 728, -1},
        {"middle row", kCx, 729, 4},
        {"bottom row", kCx, 459, 7},
        {"bottom edge of the bottom row", kCx, 458, -1},
        {"below the board", kCx, 200, -1},
        {"the tutorial's drop on cell 3", kCx - 300, 790, 3},
        {"the tutorial's drop on cell 4", kCx, 790, 4},
        {"top left corner box", left + 10, 1200, 0},
        {"bottom right corner box", right + 10, 460, 8},
        {"negative point", -5000, -5000, -1},
        {"huge point", 3e38f, 3e38f, -1},
        {"not a number", std::nanf(""), 800, -1},
        {"infinity", std::numeric_limits<float>::infinity(), 800, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(board->checkChessPos(Vec2(c.x, c.y)), c.cell) << c.what;
    // Every icon sits inside its own cell's box.
    for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(board->checkChessPos(board->getCellPosition(cell)), cell);
}

// The column edge itself is cut to a whole unit before the distance is taken. At x = 424 the
// distance from 180 is 244, a miss, while from the uncut 180.5 it would be 243.5 and count as a
// hit.
TEST_F(BoardTest, ColumnEdgesAreWholeUnitsOnAnOddScreenWidth) {
    // 1155 units wide: the centre is 577.5 and the left column starts at trunc(180.5) = 180.
    director->setFrameSize(engine::Size(1082, 1920));
    // The remaining numbers hold only for this width: 1082 * 2048 / 1920 is about 1154.1, and the
    // view comes out at 1155.
    ASSERT_FLOAT_EQ(director->getVisibleSize().width, 1155);
    ChessBoard* board = makeBoard();
    EXPECT_EQ(board->checkChessPos(Vec2(180.9f, 800)), -1);
    EXPECT_EQ(board->checkChessPos(Vec2(181, 800)), 3);
    EXPECT_EQ(board->checkChessPos(Vec2(423, 800)), 3);
    EXPECT_EQ(board->checkChessPos(Vec2(424, 800)), -1);
    EXPECT_FLOAT_EQ(board->getCellPosition(5).x, 877.5f);
}

// Hit testing exists twice, in the board node and in BattleRules::cellAtPoint, and the two must
// give the same cell for every sampled point. A change to the boxes or to the rounding in one has
// to be made in the other.
TEST_F(BoardTest, HitTestAgreesWithTheBoardRulesEverywhere) {
    // Screens whose visible centres are whole, half, and arbitrary fractions (a phone of 19.5:9
    // and one narrower than the board, where the left column's edge is below zero).
    for (const engine::Size frame :
         {engine::Size(1080, 1920), engine::Size(1082, 1920), engine::Size(720, 1560), engine::Size(301, 1920)}) {
        // The size is set before the board is made and before cx is read, so the node and the
        // rules work from the same centre. A frame 301 wide gives a view of about 322 units, which
        // puts the left column's edge near 161 - 397 = -236.
        director->setFrameSize(frame);
        ChessBoard* board = makeBoard();
        ASSERT_NE(board, nullptr);
        const float cx = director->getVisibleSize().width / 2;
        int disagreements = 0, hits = 0;
        // The step of 0.125 is exact in binary, so the sum does not drift. With the centre at 576
        // the samples fall on every whole unit and on seven points between each pair, which is
        // where a difference in rounding would show.
        for (float x = cx - 420; x <= cx + 420; x += 0.125f) {
            for (float y = 440; y <= 1260; y += 3.25f) {
                const int node = board->checkChessPos(Vec2(x, y));
                const int rules = BattleRules::cellAtPoint(x, y, cx);
                if (node >= 0) ++hits;
                // The counter goes up only on a mismatch, because && skips its right side
                // otherwise. The first mismatch is printed with its point and the others are just
                // counted, which keeps a broken box from flooding the output.
                if (node != rules && disagreements++ == 0)
                    ADD_FAILURE() << "centre " << cx << ": node " << node << ", rules " << rules << " at " << x << ","
                                  << y;
            }
        }
        EXPECT_EQ(disagreements, 0) << "centre " << cx;
        // Without this check, two hit tests that both answered -1 everywhere would count as
        // agreeing.
        EXPECT_GT(hits, 0) << "centre " << cx;
        board->removeFromParent();
    }
}

TEST_F(BoardTest, LayoutOfTheWrongLengthChangesNothing) {
    ChessBoard* board = boardWith({1, 2, 3, 0, 6, 0, 7, 8, 5});
    const std::vector<int> before = typesOf(board);
    ItemNode* icon0 = board->getIcon(0);
    // The lengths tried are 0, 8 and 10. The value 1 is valid in any cell, so the length is the
    // sole reason for the refusal.
    for (const std::vector<int>& bad : {std::vector<int>{}, std::vector<int>(8, 1), std::vector<int>(10, 1)}) {
        fixtures::LogCapture log;
        EXPECT_FALSE(board->setChessesByArray(bad)) << bad.size();
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_EQ(typesOf(board), before);
    // The same pointer shows that the icon was not rebuilt, which equal types alone would not
    // prove. The stage layout is compared as well, because reset() restores the cells from it.
    EXPECT_EQ(board->getIcon(0), icon0);
    EXPECT_EQ((std::vector<int>(board->getStageLayout().begin(), board->getStageLayout().end())), before);
}

// The layout holds each of the values 0 to 8 once, in an order that completes no row, column or
// diagonal. Hints therefore stay hidden and all eight results are 0.
TEST_F(BoardTest, LayoutGivesCellsIconsAndLooks) {
    ChessBoard* board = boardWith({0, 6, 1, 2, 3, 4, 5, 7, 8});
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(typesOf(board), (std::vector<int>{0, 6, 1, 2, 3, 4, 5, 7, 8}));
    // This table is indexed by cell, not by type. Cells 0 and 1 hold types 0 and 6, which have no
    // picture, yet they still own an icon node whose frame name is empty.
    const char* frames[] = {"",
                            "",
                            "icon_earth.png",
                            "icon_lighting.png",
                            "icon_wind.png",
                            "icon_5element.png",
                            "icon_cocoa.png",
                            "icon_fire.png",
                            "icon_water.png"};
    for (int cell = 0; cell < 9; ++cell) {
        ItemNode* icon = board->getIcon(cell);
        ASSERT_NE(icon, nullptr) << cell;
        EXPECT_EQ(icon->getItemType(), board->getChessData(cell)->getType()) << cell;
        EXPECT_EQ(icon->getSpriteFrameName(), frames[cell]) << cell;
        EXPECT_EQ(icon->getLocalZOrder(), ChessBoard::kZIcon);
        EXPECT_EQ(icon->getPosition(), board->getCellPosition(cell));
    }
    struct Looks {
        int cell;
        bool empty, emptyGlow, blocked, filled, filledGlow;
    };
    const Looks looks[] = {
        {0, true, true, false, false, false},   // empty
        {1, false, false, true, false, false},  // blocked
        {2, false, false, false, true, true},   // earth
        {6, false, false, false, true, true},   // cocoa
    };
    for (const Looks& l : looks) {
        // Each look is a child of the board whose tag is a base plus the cell number, so shown()
        // finds it without an accessor. It also gives false for a child that does not exist.
        EXPECT_EQ(shown(board, ChessBoard::kTagEmptyLook + l.cell), l.empty) << l.cell;
        EXPECT_EQ(shown(board, ChessBoard::kTagEmptyGlow + l.cell), l.emptyGlow) << l.cell;
        EXPECT_EQ(shown(board, ChessBoard::kTagBlockedLook + l.cell), l.blocked) << l.cell;
        EXPECT_EQ(shown(board, ChessBoard::kTagFilledLook + l.cell), l.filled) << l.cell;
        EXPECT_EQ(shown(board, ChessBoard::kTagFilledGlow + l.cell), l.filledGlow) << l.cell;
        EXPECT_FALSE(shown(board, ChessBoard::kTagHint + l.cell)) << l.cell;
    }
    EXPECT_EQ(board->getResult(), std::vector<int>(8, 0));
}

// A layout value of 9 asks for a random element. The expected cells come from the same seed and
// the same expression, so the test holds only while the board takes exactly one lrand48() per
// random cell, in cell order, and nothing else draws in between.
TEST_F(BoardTest, RandomCellsAreDrawnAtLoadAndKeptThroughResets) {
    srand48(20261223);
    std::vector<int> expected;
    for (int cell = 0; cell < 9; ++cell) expected.push_back(static_cast<int>(lrand48() % 4 + 1));
    srand48(20261223);
    ChessBoard* board = boardWith(std::vector<int>(9, 9));
    EXPECT_EQ(typesOf(board), expected);
    for (int type : typesOf(board)) {
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 4);
    }

    // Turns later: the drawn values come back after every reset, whatever was dropped.
    lrand48();
    // The extra draw above moves the generator on, so cells drawn again at reset would most likely
    // differ. The drops use 8, 5 and 8 in turn; neither lies in the drawn range 1 to 4, so every
    // cell really changes before reset() has to bring it back.
    for (int turn = 0; turn < 3; ++turn) {
        for (int cell = 0; cell < 9; ++cell)
            ASSERT_TRUE(board->putChess(board->getCellPosition(cell), dragged(turn % 2 ? 5 : 8)));
        board->reset();
        EXPECT_EQ(typesOf(board), expected) << turn;
        // The stage layout stores the drawn values rather than the 9s, which is what lets reset()
        // repeat them.
        EXPECT_EQ((std::vector<int>(board->getStageLayout().begin(), board->getStageLayout().end())), expected);
    }

    // Fixed cells beside random ones keep their own values and draw nothing.
    srand48(7);
    // Only cell 1 is random, so it must get the first number after the seed. If the fixed 6 in
    // cell 0 also used up a draw, cell 1 would receive the second one.
    const long first = lrand48() % 4 + 1;
    srand48(7);
    ChessBoard* mixed = boardWith({6, 9, 0, 1, 1, 1, 0, 0, 0});
    EXPECT_EQ(typesOf(mixed), (std::vector<int>{6, int(first), 0, 1, 1, 1, 0, 0, 0}));
}

TEST_F(BoardTest, ValuesOutsideTheTableStartEmpty) {
    // The capture has to exist before the board is loaded, since the message is written while the
    // layout is read.
    fixtures::LogCapture log;
    ChessBoard* board = boardWith({-1, 10, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(typesOf(board), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.contains("layout value -1"));
    EXPECT_TRUE(shown(board, ChessBoard::kTagEmptyLook + 1));
}

TEST_F(BoardTest, CompleteLineInTheLayoutIsLitAtOnceAndCounts) {
    ChessBoard* board = boardWith({1, 1, 1, 0, 2, 0, 6, 0, 3});
    EXPECT_TRUE(shown(board, ChessBoard::kTagLineEffect + 0));
    for (int line = 1; line < 8; ++line) EXPECT_FALSE(shown(board, ChessBoard::kTagLineEffect + line)) << line;
    for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(shown(board, ChessBoard::kTagHint + cell), cell < 3) << cell;
    EXPECT_EQ(board->getResult(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));

    // The next turn starts from the same layout: still lit, still counted.
    board->reset();
    EXPECT_TRUE(shown(board, ChessBoard::kTagLineEffect + 0));
    EXPECT_EQ(board->getResult()[0], 1);
}

TEST_F(BoardTest, LinesOverTheWholeBoardInLineOrder) {
    struct Case {
        const char* what;
        std::vector<int> layout;
        std::vector<int> results;
        std::vector<bool> lit;
    };
    const std::vector<bool> none(8, false);
    const Case cases[] = {
        {"wildcards take the element of the line",
         {4, 4, 7, 0, 0, 0, 0, 0, 0},
         {7, 0, 0, 0, 0, 0, 0, 0},
         {true, false, false, false, false, false, false, false}},
        {"two elements never match", {4, 1, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, none},
        {"wildcards are no cocoa", {5, 4, 5, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, none},
        {"three wildcards light and give 4",
         {0, 0, 0, 4, 4, 4, 0, 0, 0},
         {0, 4, 0, 0, 0, 0, 0, 0},
         {false, true, false, false, false, false, false, false}},
        {"three cocoa light and give 5",
         {0, 0, 0, 0, 0, 0, 5, 5, 5},
         {0, 0, 5, 0, 0, 0, 0, 0},
         {false, false, true, false, false, false, false, false}},
        {"blocked cells never complete a line", {6, 6, 6, 6, 6, 6, 6, 6, 6}, {0, 0, 0, 0, 0, 0, 0, 0}, none},
        {"a full board of one element",
         {8, 8, 8, 8, 8, 8, 8, 8, 8},
         {8, 8, 8, 8, 8, 8, 8, 8},
         std::vector<bool>(8, true)},
        {"columns and diagonals",
         {2, 0, 3, 2, 3, 0, 3, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 3},
         {false, false, false, false, false, false, false, true}},
        {"left column",
         {2, 0, 0, 2, 0, 0, 4, 0, 0},
         {0, 0, 0, 2, 0, 0, 0, 0},
         {false, false, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        ChessBoard* board = boardWith(c.layout);
        EXPECT_EQ(board->getResult(), c.results) << c.what;
        for (int line = 0; line < 8; ++line)
            EXPECT_EQ(shown(board, ChessBoard::kTagLineEffect + line), c.lit[size_t(line)])
                << c.what << " line " << line;
        // Each case leaves the scene before the next one, so one board at a time is running.
        board->removeFromParent();
    }
}

// The board does not adopt the dragged node. It builds an icon of its own from the dragged type,
// tags it with the cell number and removes the dragged one from its parent, so the scene is left
// with the board as its single child.
TEST_F(BoardTest, DropOnAnEmptyCellPlacesTheIcon) {
    ChessBoard* board = boardWith(kEmpty);
    ItemNode* icon = dragged(7);
    ItemNode* before = board->getIcon(4);
    ASSERT_TRUE(board->putChess(Vec2(kCx, 790), icon));

    EXPECT_EQ(board->getChessData(4)->getType(), 7);
    ItemNode* placed = board->getIcon(4);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, before);
    EXPECT_NE(placed, icon);
    EXPECT_EQ(placed->getItemType(), 7);
    EXPECT_EQ(placed->getSpriteFrameName(), "icon_fire.png");
    EXPECT_EQ(placed->getLocalZOrder(), ChessBoard::kZIcon);
    EXPECT_EQ(placed->getPosition(), board->getCellPosition(4));
    EXPECT_EQ(board->getChildByTag(4), placed);
    // The dragged icon left its queue.
    EXPECT_EQ(scene->getChildren().size(), 1u);

    EXPECT_FALSE(shown(board, ChessBoard::kTagEmptyLook + 4));
    EXPECT_FALSE(shown(board, ChessBoard::kTagEmptyGlow + 4));
    EXPECT_TRUE(shown(board, ChessBoard::kTagFilledLook + 4));
    EXPECT_TRUE(shown(board, ChessBoard::kTagFilledGlow + 4));
    // boardWith() cleared the requests after loading, so this list holds just what the drop asked
    // for.
    EXPECT_EQ(audio()->requests(), Requests{kNudge});

    // The filled look bounces and settles back at its own size.
    engine::Node* filled = board->getChildByTag(ChessBoard::kTagFilledLook + 4);
    EXPECT_EQ(filled->getNumberOfRunningActions(), 1u);
    // Half a second is int(0.5 * 60 + 0.5) = 30 frames, enough for the bounce to end. The scale
    // must return to 1, or repeated drops would leave the look at a wrong size.
    seconds(0.5);
    EXPECT_EQ(filled->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(filled->getScale(), 1.0f);
}

TEST_F(BoardTest, DropOnAFullCellReplacesItsIcon) {
    ChessBoard* board = boardWith({1, 0, 0, 0, 0, 0, 0, 0, 0});
    ItemNode* old = board->getIcon(0);
    // The board lets go of the old icon during the drop. The extra reference keeps it alive so
    // that its parent can be read afterwards, and the release() below balances it.
    old->retain();
    ASSERT_TRUE(board->putChess(board->getCellPosition(0), dragged(2)));
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    EXPECT_EQ(board->getChessData(0)->getType(), 2);
    EXPECT_EQ(board->getIcon(0)->getItemType(), 2);
    // An icon's tag is its cell number, so counting the children tagged 0 would reveal an old icon
    // left underneath the new one.
    int icons = 0;
    for (engine::Node* child : board->getChildren())
        if (child->getTag() == 0) ++icons;
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(audio()->requests(), Requests{kNudge});
}

TEST_F(BoardTest, RefusedDropsLeaveTheBoardAndTheIconAlone) {
    struct Case {
        const char* what;
        Vec2 at;
        int type;
    };
    // The first three cases fail because of the place: (576, 1100) is in blocked cell 1, and the
    // other two points are in no box. The last two aim at cell 4, which is empty, and fail because
    // types 0 and 6 cannot be dropped.
    const Case cases[] = {
        {"blocked cell", Vec2(kCx, 1100), 1},
        {"outside every cell", Vec2(kCx, 300), 1},
        {"between two cells", Vec2(kCx - 397 + 260, 800), 1},
        {"an empty icon", Vec2(kCx, 790), 0},
        {"a blocked icon", Vec2(kCx, 790), 6},
    };
    for (const Case& c : cases) {
        ChessBoard* board = boardWith({0, 6, 0, 0, 0, 0, 0, 0, 0});
        ItemNode* icon = dragged(c.type);
        std::vector<ItemNode*> icons;
        for (int cell = 0; cell < 9; ++cell) icons.push_back(board->getIcon(cell));
        EXPECT_FALSE(board->putChess(c.at, icon)) << c.what;
        EXPECT_EQ(audio()->requests(), Requests{kTouch}) << c.what;
        EXPECT_EQ(typesOf(board), (std::vector<int>{0, 6, 0, 0, 0, 0, 0, 0, 0})) << c.what;
        // The refused icon keeps its parent, so whoever holds the queue still has it and can
        // return it to its place.
        EXPECT_EQ(icon->getParent(), scene) << c.what;
        for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(board->getIcon(cell), icons[size_t(cell)]) << c.what;
        EXPECT_TRUE(shown(board, ChessBoard::kTagBlockedLook + 1)) << c.what;
        board->removeFromParent();
        // The refused icon is still in the scene, so it has to be removed here along with the
        // board.
        icon->removeFromParent();
    }
    ChessBoard* board = boardWith(kEmpty);
    EXPECT_FALSE(board->putChess(Vec2(kCx, 790), nullptr));
    EXPECT_EQ(audio()->requests(), Requests{kTouch});
}

// The dropped icon and the icon to be replaced are the same node here. Its type has to be taken
// before the old icon is removed, or the cell could lose both its type and its picture.
TEST_F(BoardTest, DroppingACellsOwnIconBackOnItIsSafe) {
    ChessBoard* board = boardWith({3, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(board->putChess(board->getCellPosition(0), board->getIcon(0)));
    ASSERT_NE(board->getIcon(0), nullptr);
    EXPECT_EQ(board->getIcon(0)->getItemType(), 3);
    EXPECT_EQ(board->getIcon(0)->getParent(), board);
}

TEST_F(BoardTest, DropThatCompletesALineLightsItAndResetPutsTheLayoutBack) {
    ChessBoard* board = boardWith({1, 0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(shown(board, ChessBoard::kTagLineEffect + 0));
    ASSERT_TRUE(board->putChess(board->getCellPosition(1), dragged(4)));
    EXPECT_TRUE(shown(board, ChessBoard::kTagLineEffect + 0));
    for (int cell : {0, 1, 2}) EXPECT_TRUE(shown(board, ChessBoard::kTagHint + cell)) << cell;
    EXPECT_EQ(board->getResult(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));

    board->reset();
    EXPECT_EQ(typesOf(board), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(shown(board, ChessBoard::kTagLineEffect + 0));
    for (int cell = 0; cell < 9; ++cell) EXPECT_FALSE(shown(board, ChessBoard::kTagHint + cell)) << cell;
    EXPECT_TRUE(shown(board, ChessBoard::kTagEmptyLook + 1));
    EXPECT_TRUE(shown(board, ChessBoard::kTagEmptyGlow + 1));
    EXPECT_FALSE(shown(board, ChessBoard::kTagFilledLook + 1));
}

}  // namespace

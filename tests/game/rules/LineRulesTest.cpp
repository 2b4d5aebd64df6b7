// Line evaluation and hints of the 3x3 board: what each line of three cells is worth.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/rules/LineRules.h"

using namespace BattleRules;

namespace {
struct LineCase {
    int a, b, c;
    int expected;
};

class LineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTable, ValueOfThreeCells) {
    const LineCase& line = GetParam();
    EXPECT_EQ(evaluateLineTypes(line.a, line.b, line.c), line.expected) << line.a << "," << line.b << "," << line.c;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTable,
                         ::testing::Values(LineCase{ICON_5ELEMENT, ICON_5ELEMENT, ICON_FIRE, ICON_FIRE},
                                           LineCase{ICON_5ELEMENT, ICON_EARTH, ICON_LIGHTING, 0},
                                           LineCase{ICON_COCOA, ICON_5ELEMENT, ICON_COCOA, 0},
                                           LineCase{ICON_5ELEMENT, ICON_5ELEMENT, ICON_5ELEMENT, ICON_5ELEMENT},
                                           LineCase{ICON_COCOA, ICON_COCOA, ICON_COCOA, ICON_COCOA},
                                           LineCase{ICON_EARTH, ICON_EARTH, ICON_EARTH, ICON_EARTH},
                                           LineCase{ICON_WIND, ICON_5ELEMENT, ICON_WIND, ICON_WIND},
                                           LineCase{ICON_WATER, ICON_WATER, ICON_5ELEMENT, ICON_WATER},
                                           LineCase{ICON_LIGHTING, ICON_5ELEMENT, ICON_5ELEMENT, ICON_LIGHTING},
                                           LineCase{ICON_FIRE, ICON_WATER, ICON_FIRE, 0},
                                           LineCase{ICON_EMPTY, ICON_EARTH, ICON_EARTH, 0},
                                           LineCase{ICON_EMPTY, ICON_EMPTY, ICON_EMPTY, 0},
                                           LineCase{ICON_BLOCKED, ICON_5ELEMENT, ICON_5ELEMENT, 0},
                                           LineCase{ICON_BLOCKED, ICON_BLOCKED, ICON_BLOCKED, 0},
                                           // Values outside the icon types behave as empty cells.
                                           LineCase{9, 9, 9, 0}, LineCase{-1, ICON_EARTH, ICON_EARTH, 0}));

TEST(LineRules, MasksOfTheIconTypes) {
    // The wildcard matches every element and never cocoa; blocked matches nothing of bits 0..8.
    EXPECT_EQ(matchMask(ICON_5ELEMENT) & kCocoaBit, 0u);
    for (int element : {ICON_EARTH, ICON_LIGHTING, ICON_WIND, ICON_FIRE, ICON_WATER})
        EXPECT_NE(matchMask(ICON_5ELEMENT) & matchMask(element), 0u) << element;
    EXPECT_EQ(matchMask(ICON_BLOCKED) & kHintBits, 0u);
    EXPECT_EQ(matchMask(0), 0u);
    EXPECT_EQ(matchMask(12), 0u);
}

TEST(LineRules, BoardOfOneElementCompletesAllEightLines) {
    Cells cells;
    cells.fill(ICON_WATER);
    LineResults results = evaluateBoard(cells);
    for (int line = 0; line < kLineCount; ++line) EXPECT_EQ(results[line], ICON_WATER) << line;
}

TEST(LineRules, BoardResultsFollowLineOrder) {
    // Top row earth through a wildcard; the left column is broken by the earth corner; the
    // anti-diagonal is wind through two wildcards.
    const Cells cells = {ICON_EARTH, ICON_EARTH,    ICON_5ELEMENT,  //
                         ICON_FIRE,  ICON_5ELEMENT, ICON_EMPTY,     //
                         ICON_WIND,  ICON_BLOCKED,  ICON_COCOA};
    const LineResults expected = {ICON_EARTH, 0, 0, 0, 0, 0, 0, ICON_WIND};
    EXPECT_EQ(evaluateBoard(cells), expected);
}

TEST(LineRules, HintsLightCocoaAndWildcardLinesAndMarkTheirCells) {
    const Cells cells = {ICON_COCOA,    ICON_COCOA,    ICON_COCOA,  //
                         ICON_EMPTY,    ICON_5ELEMENT, ICON_EMPTY,  //
                         ICON_5ELEMENT, ICON_EARTH,    ICON_5ELEMENT};
    Hints hints = evaluateHints(cells);
    const std::array<bool, kLineCount> lines = {true, false, true, false, false, false, false, false};
    EXPECT_EQ(hints.lines, lines);
    // Line 6 (0,4,8) is cocoa & wildcard & wildcard: not lit; line 7 (2,4,6) likewise.
    const std::array<bool, kCellCount> cellsLit = {true, true, true, false, false, false, true, true, true};
    EXPECT_EQ(hints.cells, cellsLit);
    // Wildcards around an earth icon make an earth line.
    EXPECT_EQ(evaluateBoard(cells)[2], ICON_EARTH);
}

TEST(LineRules, HintAndValueAgreeOnEveryTripleOfIconTypes) {
    // A line is lit exactly when it is worth something, for every combination of the nine types.
    for (int a = 0; a < kIconTypeCount; ++a)
        for (int b = 0; b < kIconTypeCount; ++b)
            for (int c = 0; c < kIconTypeCount; ++c) {
                const bool lit = isLineLit(matchMask(a), matchMask(b), matchMask(c));
                EXPECT_EQ(lit, evaluateLineTypes(a, b, c) != 0) << a << "," << b << "," << c;
            }
}
}  // namespace

namespace {
TEST(BoardGeometry, CellUnderAPoint) {
    const float cx = 576;  // a 1152-unit-wide screen
    struct Case {
        float x, y;
        int cell;
    };
    // Column left edges 179, 454, 729; row bottoms 998 (top), 728, 458.
    for (const Case& c :
         {Case{cx, 800, 4}, Case{180, 999, 0}, Case{179 + 243, 998 + 243, 0}, Case{179, 1100, -1}, Case{300, 998, -1},
          Case{179 + 244, 1100, -1}, Case{179.9f, 1100, -1}, Case{455, 1241, 1}, Case{729 + 100, 458 + 100, 8},
          Case{300, 600, 6}, Case{760, 900, 5}, Case{cx, 725, -1}, Case{cx, 2000, -1}, Case{-50, 800, -1},
          Case{1e30f, 800, -1}, Case{cx, -1e30f, -1}, Case{INFINITY, NAN, -1}}) {
        EXPECT_EQ(BattleRules::cellAtPoint(c.x, c.y, cx), c.cell) << c.x << "," << c.y;
    }
}

TEST(BoardGeometry, ColumnEdgesAreTheCentrePlusTheOffsetTruncated) {
    // On a screen narrower than the board the left column's edge, 160.5 - 397 = -236.5, becomes
    // -236 (towards zero), not 160 - 397 = -237: half a unit right of it is still on the edge.
    const float cx = 160.5f;
    EXPECT_EQ(BattleRules::cellAtPoint(-235.5f, 800, cx), -1);
    EXPECT_EQ(BattleRules::cellAtPoint(-235, 800, cx), 3);
    EXPECT_EQ(BattleRules::cellAtPoint(-236 + 243.9f, 800, cx), 3);
    EXPECT_EQ(BattleRules::cellAtPoint(-236 + 244, 800, cx), -1);
    // The other columns of the same screen: 38.5 -> 38 and 313.5 -> 313.
    EXPECT_EQ(BattleRules::cellAtPoint(38.9f, 800, cx), -1);
    EXPECT_EQ(BattleRules::cellAtPoint(39, 800, cx), 4);
    EXPECT_EQ(BattleRules::cellAtPoint(313.9f, 800, cx), -1);
    EXPECT_EQ(BattleRules::cellAtPoint(314, 800, cx), 5);
}

TEST(BoardGeometry, EveryCellCentreOfTheBoardLayoutHitsItsOwnBox) {
    // Icons sit about 50 units below their boxes' centres; the boxes' own centres always hit,
    // and so do the icons' own positions.
    const float cx = 640.5f;
    for (int cell = 0; cell < 9; ++cell) {
        const auto& centre = BattleRules::kCellCentres[static_cast<size_t>(cell)];
        EXPECT_EQ(BattleRules::cellAtPoint(cx + float(centre[0]), float(centre[1]), cx), cell);
        const int left = static_cast<int>(cx) + BattleRules::kColumnLeftOffsets[cell % 3];
        const int bottom = BattleRules::kRowBottoms[cell / 3];
        EXPECT_EQ(BattleRules::cellAtPoint(left + 121.5f, bottom + 121.5f, cx), cell);
    }
}
}  // namespace

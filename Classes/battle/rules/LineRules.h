// The board's line rules as plain functions: icon types and their match masks, the eight lines
// of the 3x3 board, which lines light up as hints and what each completed line is worth. The
// board node and the battle layer call these; nothing here touches a node, so the rules can be
// tested and measured alone.
#pragma once

#include <array>
#include <cstdint>

namespace BattleRules {

// Icon types, one numbering for cells, queue icons, line results, damage slots and weaknesses.
enum IconType : int {
    ICON_EMPTY = 0,
    ICON_EARTH = 1,
    ICON_LIGHTING = 2,
    ICON_WIND = 3,
    ICON_5ELEMENT = 4,  // wildcard for the five elements, never for cocoa
    ICON_COCOA = 5,     // a cocoa line grants extra turns
    ICON_BLOCKED = 6,   // never accepts a drop
    ICON_FIRE = 7,
    ICON_WATER = 8,
};
constexpr int kIconTypeCount = 9;
constexpr int kCellCount = 9;
constexpr int kLineCount = 8;

// Only bits 0..8 take part in the hint test.
constexpr uint32_t kHintBits = 0x1FF;
// Three 5element icons: every element bit of the wildcard below bit 9.
constexpr uint32_t kAllElementsBits = 0x1EF;
constexpr uint32_t kCocoaBit = 0x010;

using Cells = std::array<int, kCellCount>;        // icon type per cell, row by row from the top left
using LineResults = std::array<int, kLineCount>;  // 0 or the completed line's type, in line order

// Cells of each line: rows top to bottom, columns left to right, the diagonal, the anti-diagonal.
constexpr std::array<std::array<int, 3>, kLineCount> kLines = {{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8},
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8},
    {0, 4, 8},
    {2, 4, 6},
}};

// The match mask of an icon type; 0 for the empty cell and anything outside 1..8.
constexpr uint32_t matchMask(int type) {
    constexpr uint32_t masks[kIconTypeCount] = {0x000, 0x001, 0x002, 0x004, 0xFEF, 0x010, 0x400, 0x040, 0x080};
    return type >= 1 && type < kIconTypeCount ? masks[type] : 0;
}

// The value of one line from its three cells' masks: 5 cocoa, 4 three wildcards, else the
// element all three share (1, 2, 3, 7, 8), or 0 when the line is not complete.
int evaluateLine(uint32_t maskA, uint32_t maskB, uint32_t maskC);
// The same from three icon types.
int evaluateLineTypes(int typeA, int typeB, int typeC);
// Whether a line shows its highlight (also for three cocoa or three wildcards).
bool isLineLit(uint32_t maskA, uint32_t maskB, uint32_t maskC);

// The eight line results of a board.
LineResults evaluateBoard(const Cells& cells);
// The lines that light up, one flag per line, and the cells they cover.
struct Hints {
    std::array<bool, kLineCount> lines{};
    std::array<bool, kCellCount> cells{};
};
Hints evaluateHints(const Cells& cells);

// --- Board geometry (design units) ----------------------------------------------------------
// Cell centres, row by row from the top left: x relative to the visible centre's x, y absolute.
// The icons sit about 50 units below the centres of their touch boxes.
constexpr std::array<std::array<int, 2>, kCellCount> kCellCentres = {{
    {-275, 1070},
    {0, 1100},
    {275, 1070},
    {-300, 800},
    {0, 800},
    {300, 800},
    {-275, 530},
    {0, 500},
    {275, 530},
}};
// Touch boxes of the cells: 243 units square; columns start at these offsets from the visible
// centre's x, rows (top, middle, bottom) at these heights.
constexpr int kCellBoxSize = 243;
constexpr std::array<int, 3> kColumnLeftOffsets = {-397, -122, 153};
constexpr std::array<int, 3> kRowBottoms = {998, 728, 458};
// The cell (0..8, row by row from the top left) whose box holds the point, or -1. A column's
// left edge is its offset added to `centreX`, truncated towards zero to a whole unit (so on a
// screen of odd width the edges stay whole); the distances into a box are truncated too and
// count from 1 to 243, so a point on a box's left or lower edge hits nothing.
int cellAtPoint(float x, float y, float centreX);

}  // namespace BattleRules

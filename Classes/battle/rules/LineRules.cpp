// Line evaluation over match masks.
#include "battle/rules/LineRules.h"

#include <cmath>

namespace BattleRules {

namespace {
// The left edge of a column's boxes, a whole unit: trunc(cx + offset), in double precision so
// even a far-off centre gives a plain number.
double columnLeftEdge(int column, float centreX) {
    return std::trunc(static_cast<double>(centreX) + kColumnLeftOffsets[static_cast<size_t>(column)]);
}
}  // namespace

// ANDing the masks leaves the bits all three cells share. Earth, earth, wildcard is 0x001 & 0x001
// & 0xFEF = 0x001, so earth; the wildcard lacks 0x010, so it cannot complete a cocoa line.
int evaluateLine(uint32_t maskA, uint32_t maskB, uint32_t maskC) {
    const uint32_t shared = maskA & maskB & maskC;
    if (shared & kCocoaBit) return ICON_COCOA;
    // Must come before the element tests: three wildcards share every element bit and would
    // otherwise count as earth.
    if ((shared & kHintBits) == kAllElementsBits) return ICON_5ELEMENT;
    if (shared & 0x001) return ICON_EARTH;
    if (shared & 0x002) return ICON_LIGHTING;
    if (shared & 0x004) return ICON_WIND;
    if (shared & 0x040) return ICON_FIRE;
    if (shared & 0x080) return ICON_WATER;
    return 0;
}

int evaluateLineTypes(int typeA, int typeB, int typeC) {
    return evaluateLine(matchMask(typeA), matchMask(typeB), matchMask(typeC));
}

// The hint mask matters for blocked cells: they share bit 0x400 with the wildcard, and without it
// a blocked cell between two wildcards would light up.
bool isLineLit(uint32_t maskA, uint32_t maskB, uint32_t maskC) { return (maskA & kHintBits & maskB & maskC) != 0; }

LineResults evaluateBoard(const Cells& cells) {
    LineResults results{};
    for (int line = 0; line < kLineCount; ++line) {
        const auto& c = kLines[line];
        results[line] = evaluateLineTypes(cells[c[0]], cells[c[1]], cells[c[2]]);
    }
    return results;
}

Hints evaluateHints(const Cells& cells) {
    Hints hints;
    for (int line = 0; line < kLineCount; ++line) {
        const auto& c = kLines[line];
        if (!isLineLit(matchMask(cells[c[0]]), matchMask(cells[c[1]]), matchMask(cells[c[2]]))) continue;
        hints.lines[line] = true;
        for (int cell : c) hints.cells[cell] = true;
    }
    return hints;
}

int cellAtPoint(float x, float y, float centreX) {
    // Far-off points (even infinities and NaN) are simply misses.
    auto inside = [](double distance) {
        // With centreX 540 the left column starts at 143: x = 143.9 truncates to distance 0 and
        // misses, 144 gives 1 and hits, 387 gives 244 and misses.
        const double whole = std::trunc(distance);
        return whole >= 1 && whole <= kCellBoxSize;
    };
    int column = -1, row = -1;
    // Columns start 275 units apart and boxes are 243 wide, so a point in the gap between them
    // finds no column.
    for (int c : {1, 2, 0}) {  // middle, right, left
        if (inside(static_cast<double>(x) - columnLeftEdge(c, centreX))) {
            column = c;
            break;
        }
    }
    for (int r = 0; r < 3; ++r) {
        if (inside(static_cast<double>(y) - kRowBottoms[static_cast<size_t>(r)])) {
            row = r;
            break;
        }
    }
    return column < 0 || row < 0 ? -1 : row * 3 + column;
}

}  // namespace BattleRules

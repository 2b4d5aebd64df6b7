// The one layout rule for phones of every shape. Screens and popups are laid out for a 9 : 16
// phone held upright: 1152 units wide at the design height of 2048. Other shapes only change the
// visible width (946 units on a tall 9 : 19.5 phone, 1536 on a 3 : 4 tablet). On a phone narrower
// than a layout, the layout is shown scaled down about the screen's middle, never cut, and keeps
// the same margin free at each side on every phone. Leans on the engine's director for the
// visible area.
#pragma once

namespace engine {
class Node;
}

namespace Layout {

// The width every screen and popup is laid out for.
constexpr float kLayoutWidth = 1152;
// Kept free at each side of the screen by whatever is scaled down to fit.
constexpr float kMargin = 12;
// What a 9 : 16 layout holds inside the margin; a frame filling the whole 9 : 16 width (the popup
// box) reaches into the margin alike on every phone.
constexpr float kContentWidth = kLayoutWidth - 2 * kMargin;

// The phone's visible width in design units.
float visibleWidth();

// The scale that shows something `width` units wide between the margins of a screen
// `visibleWidth` units wide: 1 when it fits, never more. A width of 0 or less gives 1.
float fitScaleFor(float width, float visibleWidth);
// The same on this phone.
float fitScale(float width);
// The scale of a whole screen or popup laid out for a 9 : 16 phone: 1 there and on wider phones.
// Every popup of the family draws at this scale.
float screenScale();

// How a vertical list `width` units wide, of rows `rowHeight` tall, shows in `room` units of the
// screen's height: as many whole rows as fit best (at least one), at a scale that fits both its
// width between the margins and those rows into the room. So a list never ends in the middle of
// a row on any phone.
struct ListFit {
    float scale;  // of the whole list
    int rows;     // whole rows shown; the list's own height is rows * rowHeight
};
ListFit fitList(float width, float rowHeight, float room);

// A node covering the visible area, placed in world coordinates and scaled by `screenScale()`
// about the visible centre: a screen laid out for a 9 : 16 phone adds its pieces under it at
// their 9 : 16 positions (the visible centre is the layout's centre). None when it cannot be made.
engine::Node* createFittedRoot();
// Makes `root` (a node or layer of the screen's own kind) such a fitted root. None does nothing.
void fitToScreen(engine::Node* root);

}  // namespace Layout

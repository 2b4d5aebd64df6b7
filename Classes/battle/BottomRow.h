// The battle machine's bottom row (the two items, the icon queues, the wings): laid out for a 9 : 16
// phone and moved in towards the centre on a narrower screen by the one layout rule's screen scale,
// its items and icons drawn at that scale, so they keep the layout's margin from the edges.
// The battle and the tutorial steps that point at the items share this rule.
#pragma once

#include "app/Layout.h"

namespace BottomRow {

constexpr float kItemDx = 455;  // the items' distance from the screen's middle line
constexpr float kItemY = 324;
constexpr float kItemHalf = 110;  // an item's picture with its frame, half across, at the row's full size
// The icon each queue offers now (the one a player drags): its distance from the middle line, its y.
constexpr float kQueueDx = 125, kQueueY = 150;
// The icons waiting in each queue, drawn smaller: the next one beside the current one, the one
// after it under the item, so none of them covers another or an item.
constexpr float kNextDx = 300, kNextY = 95;
constexpr float kAfterDx = kItemDx, kAfterY = 100;
constexpr float kWaitingScale = 0.5f;

// The factor the row's distances from the middle line are scaled by: 1 on a 9 : 16 phone and wider.
inline float scaleFor(float visibleWidth) { return Layout::fitScaleFor(Layout::kContentWidth, visibleWidth); }

}  // namespace BottomRow

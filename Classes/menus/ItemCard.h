// The card of one item kind, as the item information and the loading overlay show it: the name
// in a band at the top, the rarity bar, the picture on its rarity background, the enhancements
// (icon and description) in a box under the picture, and the side bar with the eight queue
// symbols standing in its circles. Laid out about a node's origin for a 9 : 16 phone; the caller
// places the node at the screen's centre and scales it by the layout rule's screen scale.
// Leans on ItemData, BoxedText, Global's label font and the shared sprite sheets.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class ItemData;

namespace ItemCard {

constexpr int kNameTag = 10;
constexpr int kDescriptionTag = 11;  // the descriptions' labels
constexpr int kSymbolTag = 12;       // the queue symbols
constexpr int kRollBarTag = 13;
constexpr int kEnhancementBoxTag = 14;
// Where the card's pieces stand, from its origin (the screen's centre): the frame the loading
// overlay draws round them keeps clear of the side bar.
const engine::Rect kCardArea(-460, -400, 790, 1290);

// Adds the card of `item` under `card`, already placed and scaled; `nameY` is the name band's
// bottom, from the origin.
void build(engine::Node* card, const ItemData& item, float nameY);

}  // namespace ItemCard

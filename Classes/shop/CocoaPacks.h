// The four cocoa packs as the screens that sell them see them: whether the purchase framework
// knows a pack, its market price text, and buying it. The cocoa itself arrives later through
// the framework's currency event (EventHandler). Leans on IAPStore and platform/iap's Store.
#pragma once

#include <string>

namespace CocoaPacks {

// The framework knows pack `index` (0-3) as an item bought through the market.
bool isSold(int index);
// The market's localised price, "loading" while the framework has none for the pack.
std::string priceText(int index);
// Logs "buy_Coins" with the index and asks the framework to buy the pack. False (logged) for
// an index out of range or a purchase the framework refuses (another one under way, unknown).
bool buy(int index);

}  // namespace CocoaPacks

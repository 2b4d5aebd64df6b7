// The two damage rules of the board battle as plain functions: the damage of a resolved turn
// from its eight line results (combos, regained turns, weakness doubling, combo multiplier in
// single precision) and the direct damage of an active item. The battle layer applies the
// element damage vectors to the enemy; nothing here touches a node.
#pragma once

#include <array>

#include "battle/rules/LineRules.h"

namespace BattleRules {

// Nine sums indexed by icon type; the enemy loses their total.
using DamageVector = std::array<int, kIconTypeCount>;
// Passive bonus per passive enhancement code 0..8, summed over the equipped items.
using PassiveBonus = std::array<int, kIconTypeCount>;

struct TurnDamage {
    DamageVector damage{};
    int combos = 0;         // completed lines this turn
    int regainedTurns = 0;  // cocoa lines x spin recovery
    int total() const;      // what the enemy loses (saturating)
};

// The combo multiplier for a number of completed lines: 1.0 up to one line, then 1.1, 1.25,
// 1.5, 1.75, 2.2, 2.5 and 3.0 for all eight.
float comboMultiplier(int combos);

// Turn damage: each element slot gets (attack + its passive bonus) per line of that element (a
// line of three wildcards counts for all five elements, a cocoa line for slot 5), the slot of
// `weakness` is doubled (0 or a value outside 0..8 doubles nothing that counts), then slots 1..8
// are multiplied by the combo multiplier in single precision and truncated. `spinRecovery` is
// the battle's turns regained per cocoa line.
TurnDamage computeTurnDamage(const LineResults& lines, int weakness, int attack, const PassiveBonus& bonus,
                             int spinRecovery);

// Direct damage of an active item: for active codes 1, 2, 3 (earth, lighting, wind) and 8, 9
// (fire, water in slots 7, 8) the slot gets attack x value, doubled when it is the weakness.
// Other codes give a vector of zeros.
DamageVector computeActiveDamage(int activeType, int activeValue, int attack, int weakness);
// The element slot an active code strikes, or 0 when it deals no damage.
int activeDamageSlot(int activeType);

// Adds one equipped item's passive enhancement to the table; codes outside 0..8 add nothing.
void addPassiveBonus(PassiveBonus& bonus, int passiveType, int passiveValue);

int sumDamage(const DamageVector& damage);

}  // namespace BattleRules

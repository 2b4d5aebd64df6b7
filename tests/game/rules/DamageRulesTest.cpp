// Turn damage (combos, regained turns, weakness, combo multiplier) and active-item damage.
#include <gtest/gtest.h>

#include "battle/rules/DamageRules.h"

using namespace BattleRules;

namespace {
// Every slot is zero, so the tests that pass it see the attack value alone.
const PassiveBonus kNoBonus{};

TEST(TurnDamage, WorkedExampleTwoEarthLinesAndAWildcardLine) {
    const LineResults lines = {ICON_EARTH, ICON_EARTH, ICON_5ELEMENT, 0, 0, 0, 0, 0};
    TurnDamage turn = computeTurnDamage(lines, ICON_EARTH, 10, kNoBonus, 2);
    // The wildcard line counts for each element. Earth has 3 lines x 10 = 30, doubled as the
    // weakness to 60, x 1.25 for three combos = 75. The other four elements have one line each, 10
    // x 1.25 = 12.5, cut to 12. Together that is 75 + 48 = 123.
    const DamageVector expected = {0, 75, 12, 12, 0, 0, 0, 12, 12};
    EXPECT_EQ(turn.damage, expected);
    EXPECT_EQ(turn.combos, 3);
    EXPECT_EQ(turn.regainedTurns, 0);
    EXPECT_EQ(turn.total(), 123);
}

TEST(TurnDamage, EightLinesGiveCombosEightAndTripleDamage) {
    LineResults lines;
    lines.fill(ICON_FIRE);
    TurnDamage turn = computeTurnDamage(lines, 0, 10, kNoBonus, 1);
    EXPECT_EQ(turn.combos, 8);
    EXPECT_FLOAT_EQ(comboMultiplier(8), 3.0f);
    EXPECT_EQ(turn.damage[ICON_FIRE], 240);  // 8 lines x 10 x 3.0
    EXPECT_EQ(turn.total(), 240);
}

TEST(TurnDamage, CocoaLinesRegainTurnsAndStrikeSlotFive) {
    const LineResults lines = {ICON_COCOA, 0, 0, ICON_COCOA, 0, 0, 0, 0};
    TurnDamage turn = computeTurnDamage(lines, 0, 10, kNoBonus, 2);
    // The last argument is the number of turns each cocoa line gives back: 2 lines x 2 turns = 4.
    // The same lines also count as combos and deal damage in their own slot.
    EXPECT_EQ(turn.regainedTurns, 4);
    EXPECT_EQ(turn.combos, 2);
    EXPECT_EQ(turn.damage[ICON_COCOA], 22);  // 2 x 10 x 1.1
}

TEST(TurnDamage, WeaknessOfNoneOrOutOfRangeDoublesNothing) {
    const LineResults lines = {ICON_WIND, 0, 0, 0, 0, 0, 0, 0};
    // 0 means no weakness, and the damage has slots 0 to 8 only, so 12, -3 and 9 must be ignored
    // and not used as an index.
    for (int weakness : {0, 12, -3, 9}) {
        TurnDamage turn = computeTurnDamage(lines, weakness, 10, kNoBonus, 0);
        EXPECT_EQ(turn.damage[ICON_WIND], 10) << "weakness " << weakness;
        EXPECT_EQ(turn.total(), 10) << "weakness " << weakness;
    }
    // The counterpart with a valid weakness: one line of 10 at a multiplier of 1.0 is doubled to
    // 20.
    EXPECT_EQ(computeTurnDamage(lines, ICON_WIND, 10, kNoBonus, 0).damage[ICON_WIND], 20);
}

TEST(TurnDamage, ComboMultiplierTableInSinglePrecision) {
    struct Case {
        int combos;
        float multiplier;
    };
    // Compared exactly, as floats, because the damage is cut to whole numbers and a slightly
    // different factor could change it by one. A count beyond the eight lines, such as 9, gives
    // 1.0.
    for (Case c : {Case{0, 1.0f}, Case{1, 1.0f}, Case{2, 1.1f}, Case{3, 1.25f}, Case{4, 1.5f}, Case{5, 1.75f},
                   Case{6, 2.2f}, Case{7, 2.5f}, Case{8, 3.0f}, Case{9, 1.0f}})
        EXPECT_EQ(comboMultiplier(c.combos), c.multiplier) << c.combos;

    // Six lines, one per element plus a wildcard line that counts once more for each element:
    // attack 7 x 2 lines = 14 per element, x 2.2f = 30.8, truncated to 30.
    const LineResults lines = {ICON_EARTH, ICON_LIGHTING, ICON_WIND, ICON_FIRE, ICON_WATER, ICON_5ELEMENT, 0, 0};
    TurnDamage turn = computeTurnDamage(lines, 0, 7, kNoBonus, 0);
    EXPECT_EQ(turn.combos, 6);
    for (int slot : {ICON_EARTH, ICON_LIGHTING, ICON_WIND, ICON_FIRE, ICON_WATER})
        EXPECT_EQ(turn.damage[slot], 30) << slot;
}

TEST(TurnDamage, PassiveBonusAddsToItsElementPerLine) {
    PassiveBonus bonus{};
    addPassiveBonus(bonus, 1, 5);   // earth +5
    // Bonuses for one slot add up, 5 + 3 = 8, so two items for the same element both count.
    addPassiveBonus(bonus, 1, 3);   // a second item adds up
    addPassiveBonus(bonus, 4, 50);  // the wildcard slot: no damage uses it
    addPassiveBonus(bonus, 9, 99);  // not a passive code: ignored
    addPassiveBonus(bonus, -1, 99);
    const PassiveBonus expectedBonus = {0, 8, 0, 0, 50, 0, 0, 0, 0};
    EXPECT_EQ(bonus, expectedBonus);

    const LineResults lines = {ICON_EARTH, ICON_5ELEMENT, 0, 0, 0, 0, 0, 0};
    TurnDamage turn = computeTurnDamage(lines, 0, 10, bonus, 0);
    EXPECT_EQ(turn.damage[ICON_EARTH], 39);  // (10 + 8) x 2 lines x 1.1 = 39.6
    // The 50 stored for the wildcard slot shows up nowhere: a wildcard line deals its damage
    // through the elements and uses their bonuses.
    EXPECT_EQ(turn.damage[ICON_5ELEMENT], 0);
    // Wind has only the wildcard line and no bonus: 10 x 1.1 = 11.
    EXPECT_EQ(turn.damage[ICON_WIND], 11);
}

TEST(TurnDamage, NoLineDealsNothing) {
    // Three turns per cocoa line are on offer, but with no such line none are regained.
    TurnDamage turn = computeTurnDamage(LineResults{}, ICON_EARTH, 10, kNoBonus, 3);
    EXPECT_EQ(turn.combos, 0);
    EXPECT_EQ(turn.regainedTurns, 0);
    EXPECT_EQ(turn.total(), 0);
}

TEST(TurnDamage, HugeValuesSaturateInsteadOfWrapping) {
    LineResults lines;
    lines.fill(ICON_EARTH);
    TurnDamage turn = computeTurnDamage(lines, ICON_EARTH, 2'000'000'000, kNoBonus, 2'000'000'000);
    // 8 lines x 2,000,000,000 x 2 x 3.0 is 96,000,000,000, far beyond an int, so the slot stops at
    // the largest int value.
    EXPECT_EQ(turn.damage[ICON_EARTH], 2147483647);
    EXPECT_GT(turn.total(), 0);
}

TEST(ActiveDamage, ElementSlotsAndWeaknessDoubling) {
    struct Case {
        int activeType;
        int weakness;
        int slot;
        int damage;
    };
    // Attack 10, item value 3.
    for (Case c : {Case{1, 0, 1, 30}, Case{1, 1, 1, 60}, Case{2, 1, 2, 30}, Case{3, 3, 3, 60}, Case{8, 7, 7, 60},
                   Case{8, 8, 7, 30}, Case{9, 8, 8, 60}, Case{9, 7, 8, 30}}) {
        DamageVector expected{};
        expected[c.slot] = c.damage;
        EXPECT_EQ(computeActiveDamage(c.activeType, 3, 10, c.weakness), expected) << "type " << c.activeType;
    }
}

TEST(ActiveDamage, CodesThatDealNoDamage) {
    // These are the codes around the five that deal damage. 7 is among them although it is a valid
    // slot, because type codes and slots are numbered differently.
    for (int code : {0, 4, 5, 6, 7, 10, 11, 12, -1})
        EXPECT_EQ(sumDamage(computeActiveDamage(code, 3, 10, 1)), 0) << code;
}
}  // namespace

// Turn and active-item damage. Sums are kept in 64 bits and saturate at the 32-bit range, so a
// data file with absurd values gives a huge hit rather than a negative one.
#include "battle/rules/DamageRules.h"

#include <climits>
#include <cstdint>

namespace BattleRules {
namespace {
// The range is tested before the cast because narrowing alone would wrap: 3000000000 would become
// -1294967296, while here it gives 2147483647.
int saturate(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// float x int truncated towards zero, clamped where the float leaves the 32-bit range.
int scaleTruncated(int value, float factor) {
    const float scaled = static_cast<float>(value) * factor;
    // 2147483648.0f is exactly 2^31. INT_MAX has no float of its own and would round up to this
    // value, so the test must be >=; casting a float this large to int is undefined.
    if (scaled >= 2147483648.0f) return INT_MAX;
    if (scaled <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(scaled);
}
}  // namespace

float comboMultiplier(int combos) {
    switch (combos) {
        case 2: return 1.1f;
        case 3: return 1.25f;
        case 4: return 1.5f;
        case 5: return 1.75f;
        case 6: return 2.2f;
        case 7: return 2.5f;
        case 8: return 3.0f;
        default: return 1.0f;
    }
}

int sumDamage(const DamageVector& damage) {
    int64_t total = 0;
    for (int slot : damage) total += slot;
    return saturate(total);
}

int TurnDamage::total() const { return sumDamage(damage); }

// Works in three passes whose order matters: count the lines per slot, turn the counts into
// damage, then scale by the combos. With attack 100, an earth bonus of 20, two earth lines and
// earth as the weakness, slot 1 goes 120 x 2 = 240, doubled to 480, times 1.1 to 528.
TurnDamage computeTurnDamage(const LineResults& lines, int weakness, int attack, const PassiveBonus& bonus,
                             int spinRecovery) {
    TurnDamage turn;
    std::array<int, kIconTypeCount> count{};
    for (int result : lines) {
        switch (result) {
            case ICON_EARTH:
            case ICON_LIGHTING:
            case ICON_WIND:
            case ICON_FIRE:
            case ICON_WATER: ++count[result]; break;
            case ICON_5ELEMENT:
                for (int element : {ICON_EARTH, ICON_LIGHTING, ICON_WIND, ICON_FIRE, ICON_WATER}) ++count[element];
                break;
            case ICON_COCOA: ++count[ICON_COCOA]; break;
            default: break;
        }
        // Counted once per completed line, outside the switch: a wildcard line feeds five slots
        // but is one combo, and a cocoa line raises the multiplier too.
        if (result != 0) ++turn.combos;
    }
    turn.regainedTurns = saturate(static_cast<int64_t>(count[ICON_COCOA]) * spinRecovery);

    for (int slot = 1; slot < kIconTypeCount; ++slot) {
        if (slot == ICON_5ELEMENT) continue;
        // attack is widened before the bonus is added, so the sum cannot overflow an int.
        turn.damage[slot] = saturate((static_cast<int64_t>(attack) + bonus[slot]) * count[slot]);
    }
    // The range check protects the index. A weakness of 0 passes it but only doubles slot 0, which
    // is still zero.
    if (weakness >= 0 && weakness < kIconTypeCount)
        turn.damage[weakness] = saturate(static_cast<int64_t>(turn.damage[weakness]) * 2);

    const float multiplier = comboMultiplier(turn.combos);
    // Each slot is truncated on its own, so the total can fall below the scaled sum: two slots of
    // 15 at 1.1 give 16 + 16 = 32, not 33.
    for (int slot = 1; slot < kIconTypeCount; ++slot) turn.damage[slot] = scaleTruncated(turn.damage[slot], multiplier);
    return turn;
}

int activeDamageSlot(int activeType) {
    switch (activeType) {
        case 1:
        case 2:
        case 3: return activeType;
        case 8:
        // Active codes for fire and water run one above their icon types, since active code 7 is
        // not an element strike.
        case 9: return activeType - 1;
        default: return 0;
    }
}

DamageVector computeActiveDamage(int activeType, int activeValue, int attack, int weakness) {
    DamageVector damage{};
    const int slot = activeDamageSlot(activeType);
    // Must return before the weakness test: slot 0 would equal a weakness of 0 and the hit would
    // land in slot 0, which sumDamage counts.
    if (slot == 0) return damage;
    int64_t hit = static_cast<int64_t>(attack) * activeValue;
    if (slot == weakness) hit *= 2;
    damage[slot] = saturate(hit);
    return damage;
}

void addPassiveBonus(PassiveBonus& bonus, int passiveType, int passiveValue) {
    if (passiveType < 0 || passiveType >= kIconTypeCount) return;
    bonus[passiveType] = saturate(static_cast<int64_t>(bonus[passiveType]) + passiveValue);
}

}  // namespace BattleRules

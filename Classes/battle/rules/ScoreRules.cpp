// The battle score.
#include "battle/rules/ScoreRules.h"

#include <climits>

namespace BattleRules {

int battleScore(int totalCombos, int resolvedTurns) {
    if (resolvedTurns <= 0 || totalCombos < 0) return 0;
    const float score = float(totalCombos) / float(resolvedTurns) * 1000.0f + 100000.0f / (float(resolvedTurns) + 8.0f);
    // float(INT_MAX) rounds up to 2^31, so >= also catches the first value that the cast could not
    // hold.
    return score >= float(INT_MAX) ? INT_MAX : static_cast<int>(score);
}

}  // namespace BattleRules

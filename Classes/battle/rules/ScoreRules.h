// The score of a battle as a plain function of its totals: combos per resolved turn weigh a
// thousand points each, and a quick battle earns up to 100000 / 9 on top. The play layer feeds
// it; the result screen and the leaderboard use what it gives.
#pragma once

namespace BattleRules {

// totalCombos / resolvedTurns x 1000 + 100000 / (resolvedTurns + 8), in single precision and
// truncated; 0 when no turn was resolved (or a count is negative). 10 combos in 5 turns: 9692.
int battleScore(int totalCombos, int resolvedTurns);

}  // namespace BattleRules

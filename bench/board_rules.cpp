// One resolved turn of the board battle: evaluating the eight lines of a board and computing the
// turn's damage from them (target: a few hundred nanoseconds at most). Boards cycle through a
// fixed set of random layouts so the branch predictor sees a realistic mix.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "battle/rules/DamageRules.h"
#include "battle/rules/LineRules.h"

namespace {

std::vector<BattleRules::Cells> boards() {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> type(0, 8);
    std::vector<BattleRules::Cells> out(1024);
    for (auto& cells : out)
        for (int& cell : cells) cell = type(random);
    // A share of full boards, as late in a turn.
    for (size_t i = 0; i < out.size(); i += 8) out[i].fill(BattleRules::ICON_EARTH);
    return out;
}

void BM_EvaluateBoardAndTurnDamage(benchmark::State& state) {
    const std::vector<BattleRules::Cells> all = boards();
    BattleRules::PassiveBonus bonus{};
    BattleRules::addPassiveBonus(bonus, 1, 5);
    size_t i = 0;
    for (auto _ : state) {
        const BattleRules::LineResults lines = BattleRules::evaluateBoard(all[i]);
        BattleRules::TurnDamage turn = BattleRules::computeTurnDamage(lines, BattleRules::ICON_EARTH, 25, bonus, 2);
        benchmark::DoNotOptimize(turn);
        if (++i == all.size()) i = 0;
    }
}
BENCHMARK(BM_EvaluateBoardAndTurnDamage);

void BM_EvaluateHints(benchmark::State& state) {
    const std::vector<BattleRules::Cells> all = boards();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BattleRules::evaluateHints(all[i]));
        if (++i == all.size()) i = 0;
    }
}
BENCHMARK(BM_EvaluateHints);

}  // namespace

BENCHMARK_MAIN();

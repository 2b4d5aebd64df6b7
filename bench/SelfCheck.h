// Benchmarks that check themselves: a benchmark states what its figures must have measured
// (the busy frames it names, the scene it builds, the frames a screen needs), and a check that
// does not hold marks it as failed with the reason and makes the program exit with 1 once every
// benchmark ran, so a figure of the wrong work never passes for the right one.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline bool& aCheckFailed() {
    static bool failed = false;
    return failed;
}

// False (and the benchmark marked failed, with `what` as the reason) when `holds` is false.
inline bool check(benchmark::State& state, bool holds, const std::string& what) {
    if (holds) return true;
    state.SkipWithError(("self-check failed: " + what).c_str());
    aCheckFailed() = true;
    return false;
}

}  // namespace bench

// In place of BENCHMARK_MAIN(): the same, with the exit code of the self-checks.
#define ZV_BENCHMARK_MAIN()                                                       \
    int main(int argc, char** argv) {                                             \
        ::benchmark::Initialize(&argc, argv);                                     \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;       \
        ::benchmark::RunSpecifiedBenchmarks();                                    \
        ::benchmark::Shutdown();                                                  \
        return ::bench::aCheckFailed() ? 1 : 0;                                   \
    }                                                                             \
    int main(int, char**)

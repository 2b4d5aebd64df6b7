// One frame's update of N running nodes, each with an action (a back-and-forth slide for ever)
// and an interval callback (every 0.1 s), as a busy screen has them: what the scheduler and the
// action manager cost per node and per frame (target: at most 50 ns a node at 10,000 nodes), and
// that the cost grows linearly from 1,000 to 100,000 nodes. Leans on the director's frame loop
// without a renderer, so only the updates are measured.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

constexpr double kFrame = 1.0 / 60;
uint64_t ticks = 0;

enum Load { kActionAndTimer, kActionOnly, kTimerOnly };

engine::Scene* buildScene(int count, Load load) {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        if (load != kTimerOnly) {
            auto* slide = engine::MoveBy::create(1, engine::Vec2(10, 0));
            node->runAction(engine::RepeatForever::create(engine::Sequence::create(slide, slide->reverse())));
        }
        if (load != kActionOnly) node->schedule([](float) { ++ticks; }, 0.1f, "tick");
    }
    // A few frames first, so that every timer and action is past its first step.
    for (int i = 0; i < 10; ++i) director->mainLoop(kFrame);
    return scene;
}

void runFrames(benchmark::State& state, Load load) {
    const int count = static_cast<int>(state.range(0));
    buildScene(count, load);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrame);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ticks);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per node (shown with an SI prefix: 25n is 25 ns a node).
    state.counters["per_node"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
    engine::AutoreleasePool::current().drain();
}

void BM_NodeUpdate(benchmark::State& state) { runFrames(state, kActionAndTimer); }
void BM_NodeUpdateActionOnly(benchmark::State& state) { runFrames(state, kActionOnly); }
void BM_NodeUpdateTimerOnly(benchmark::State& state) { runFrames(state, kTimerOnly); }

BENCHMARK(BM_NodeUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeUpdateActionOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeUpdateTimerOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Changing a label's text: shaping, layout and quads from the glyph atlas, as a countdown or a
// score does every frame (target: at most 20 us a change). Glyphs are warm, as they are after
// the first frame of a screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/render/Renderer.h"

namespace {

std::vector<std::string> countdownTexts() {
    std::vector<std::string> texts;
    for (int s = 0; s < 600; ++s) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 23 - s / 3600, 59 - (s / 60) % 60, 59 - s % 60);
        texts.emplace_back(buf);
    }
    return texts;
}

void runSetString(benchmark::State& state, engine::Label* label, const std::vector<std::string>& texts) {
    label->retain();
    for (const auto& t : texts) label->setString(t);  // warm the glyph cache
    size_t i = 0;
    for (auto _ : state) {
        label->setString(texts[i]);
        benchmark::DoNotOptimize(label->getContentSize());
        if (++i == texts.size()) i = 0;
    }
    state.counters["quads"] = static_cast<double>(label->getQuadCount());
    label->release();
    engine::AutoreleasePool::current().drain();
}

void BM_CountdownLabel(benchmark::State& state) {
    runSetString(state, engine::Label::createWithTTF("00:00:00", "bradybun.ttf", 60), countdownTexts());
}
BENCHMARK(BM_CountdownLabel);

void BM_ScoreLabelWithStrokeAndShadow(benchmark::State& state) {
    auto* label = engine::Label::createWithTTF("0", "RadioLand.ttf", 60);
    label->enableStroke(engine::Color3B::black(), 2);
    label->enableShadow(engine::Size(3, -3), 1, 8);
    std::vector<std::string> texts;
    for (int i = 0; i < 500; ++i) texts.push_back("- " + std::to_string(i * 37));
    runSetString(state, label, texts);
}
BENCHMARK(BM_ScoreLabelWithStrokeAndShadow);

void BM_WrappedSentence(benchmark::State& state) {
    auto* label = engine::Label::createWithTTF("", "bradybun.ttf", 50, engine::Size(400, 200),
                                               engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i) texts.push_back("Burns the enemy for " + std::to_string(i) + " turns");
    runSetString(state, label, texts);
}
BENCHMARK(BM_WrappedSentence);

void BM_ThaiLabel(benchmark::State& state) {
    auto* label = engine::Label::createWithTTF("", "Thonburi", 50);
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i)
        texts.push_back("\u0E40\u0E2B\u0E25\u0E37\u0E2D\u0E17\u0E35\u0E48 " + std::to_string(i));
    runSetString(state, label, texts);
}
BENCHMARK(BM_ThaiLabel);

// Thai wrapped in a box: the dictionary finds the word breaks on every change.
void BM_ThaiWrapped(benchmark::State& state) {
    auto* label = engine::Label::createWithTTF("", "Thonburi", 50, engine::Size(300, 0));
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i) {
        texts.push_back(
            "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E22\u0E34\u0E19"
            "\u0E14\u0E35\u0E15\u0E49\u0E2D\u0E19\u0E23\u0E31\u0E1A " +
            std::to_string(i));
    }
    runSetString(state, label, texts);
}
BENCHMARK(BM_ThaiWrapped);

// A countdown changed and drawn every frame, on the null renderer and on GLES2 (software).
void BM_CountdownLabelChangedAndDrawn(benchmark::State& state, const char* backend) {
    auto renderer = engine::createHeadlessRenderer(backend);
    if (!renderer) {
        state.SkipWithError("renderer not available");
        return;
    }
    auto metrics = engine::DisplayMetrics::forFixedHeight(engine::Size(1280, 720), 2048);
    auto* label = engine::Label::createWithTTF("00:00:00", "bradybun.ttf", 60);
    label->retain();
    label->setPosition(400, 300);
    auto texts = countdownTexts();
    size_t i = 0;
    for (auto _ : state) {
        label->setString(texts[i]);
        renderer->beginFrame(metrics);
        label->visit(*renderer, engine::AffineTransform::identity(), true);
        renderer->endFrame();
        if (++i == texts.size()) i = 0;
    }
    state.counters["drawCalls"] = renderer->getLastFrameStats().drawCalls;
    label->release();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK_CAPTURE(BM_CountdownLabelChangedAndDrawn, null, "null");
BENCHMARK_CAPTURE(BM_CountdownLabelChangedAndDrawn, gles2, "gles2");

// Making a label, as a screen does dozens of times when it is built.
void BM_CreateLabel(benchmark::State& state) {
    for (auto _ : state) {
        auto* label = engine::Label::createWithTTF("Mission 12", "bradybun.ttf", 72);
        benchmark::DoNotOptimize(label);
        engine::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_CreateLabel);

}  // namespace

BENCHMARK_MAIN();

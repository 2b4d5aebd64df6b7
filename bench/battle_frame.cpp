// A battle frame while a turn of all eight lines resolves with every effect playing: the last
// line flashes ending, the hit bursts, the "- n" number, the backdrop's shake, the enemy's fall,
// the combo counter and the full-screen cut-in (aim: at most 2 ms of CPU a frame on the null
// renderer, at most 60 draw calls). Also a quiet frame of the same battle while the player
// waits, for comparison. Stage 4 (the first past the tutorial's) on a 720 x 1280 phone, the player past the tutorial with two
// wildcard items, the board filled by touches as a player fills it. Uses the build's generated
// resources and a settings store of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "GameDatas.h"
#include "SelfCheck.h"
#include "app/DisplaySetup.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "battle/AnimationLayer.h"
#include "battle/ChessBoard.h"
#include "battle/GameLayer.h"
#include "battle/GameSceneTTT.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Armature.h"
#include "platform/host/RecordingHost.h"
#include "profile/PlayerInfo.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// After the countdown ends: eight lines take 2.4 s, the damage lands then, the cut-in follows
// at 2.5 s; the window holds the bursts, the number, the shake, the fall and the cut-in.
constexpr double kWindowStart = 2.45, kWindowEnd = 3.25;
// Stages 1 to 3 run the tutorial, whose steps steer the drops.
constexpr int kStage = 4;

class Battle {
public:
    Battle() {
        store_ = std::filesystem::temp_directory_path() / ("zv_bench_battle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(store_);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZV_BINARY_DIR) + "/Resources");
        files->setSearchResolutionsOrder({"1024", "."});
        engine::UserDefault::reopenAt(store_.string());
        engine::Clock::setVirtual(1798113600);
        auto* settings = engine::UserDefault::getInstance();
        settings->setBoolForKey(SettingsKeys::kIsNewUser, false);
        settings->setIntegerForKey(SettingsKeys::kStageNumber, 12);
        // Right: item 38, left: item 36, whose queues open with lighting and wildcards only.
        settings->setStringForKey(SettingsKeys::kEquipedItems, "38,36");
        GameData::loadData();
        PlayerInfo::purgeSharedPlayerInfo();
        host_ = platform::host::RecordingHost::install();
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(720, 1280));
        DisplaySetup::apply(4096);
    }
    ~Battle() {
        engine::Director::getInstance()->reset();
        platform::host::setBackend(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(store_, ignored);
    }

    static void frames(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

    // A new battle of stage 4 with all nine cells filled so that every line is complete, the
    // countdown ended by two taps; returns once the resolution has begun.
    GameSceneTTT* startResolution() {
        auto* director = engine::Director::getInstance();
        Global::nextLevel = kStage;
        Screens::show(ScreenId::Battle);
        frames(1.2);
        auto* battle = dynamic_cast<GameSceneTTT*>(director->getRunningScene());
        if (!battle) return nullptr;
        GameLayer* game = battle->getGameLayer();
        ChessBoard* board = game->getChessBoard();
        auto& touches = director->getTouchDispatcher();
        // A drop replaces what a cell held, so nine drops of lighting and wildcards (both items
        // open with lighting, wildcard, lighting, lighting) complete all eight lines.
        constexpr int L = GameLayer::kTagLeftCurrent, R = GameLayer::kTagRightCurrent;
        const struct {
            int queueTag;
            int cell;
        } drops[] = {{L, 0}, {R, 1}, {L, 2}, {R, 3}, {L, 4}, {R, 5}, {L, 6}, {R, 7}, {R, 8}};
        for (const auto& drop : drops) {
            engine::Node* icon = game->getChildByTag(drop.queueTag);
            if (!icon) return nullptr;
            const engine::Vec2 from = game->convertToWorldSpace(icon->getPosition());
            const engine::Vec2 to = board->convertToWorldSpace(board->getCellPosition(drop.cell));
            touches.touchBegan(1, from);
            touches.touchMoved(1, to);
            touches.touchEnded(1, to);
            frames(0.15);  // the next icon slides into its place in 0.1 s
        }
        const float cx = director->getVisibleSize().width / 2;
        for (int tap = 0; tap < 2; ++tap) {
            touches.touchBegan(1, engine::Vec2(cx, 950));
            touches.touchEnded(1, engine::Vec2(cx, 950));
            frames(0.05);
        }
        frames(0.1);
        return battle;
    }

private:
    std::filesystem::path store_;
    std::shared_ptr<platform::host::RecordingHost> host_;
};

Battle& battle() {
    static Battle instance;
    return instance;
}

// The skeletal effects on the effects layer (hit bursts and the cut-in), counted at the window's
// start to show the frames measured are the busy ones.
int playingEffects(GameSceneTTT* scene) {
    int count = 0;
    for (engine::Node* child : scene->getAnimationLayer()->getChildren())
        count += dynamic_cast<engine::Armature*>(child) != nullptr;
    return count;
}

void resolutionFrames(benchmark::State& state, engine::Renderer* renderer) {
    battle();
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer);
    double t = 0;
    uint64_t frames = 0, drawCalls = 0, maxDrawCalls = 0, quads = 0;
    int combos = 0, fewestEffects = 1 << 30;
    GameSceneTTT* scene = nullptr;
    for (auto _ : state) {
        if (t == 0 || t > kWindowEnd) {
            state.PauseTiming();
            scene = battle().startResolution();
            if (!bench::check(state, scene != nullptr, "the battle could not be built")) break;
            Battle::frames(kWindowStart);
            combos = scene->getGameLayer()->getTotalCombos();
            if (!bench::check(state, combos == 8, "the turn resolved " + std::to_string(combos) + " lines, not 8"))
                break;
            t = kWindowStart;
            engine::AutoreleasePool::current().drain();
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
        t += kFrame;
        const engine::FrameStats stats = renderer->getLastFrameStats();
        ++frames;
        drawCalls += stats.drawCalls;
        quads += stats.quads;
        if (stats.drawCalls > maxDrawCalls) maxDrawCalls = stats.drawCalls;
        fewestEffects = std::min(fewestEffects, playingEffects(scene));
    }
    bench::check(state, fewestEffects > 0, "a frame of the window played no effect");
    state.counters["lines"] = combos;
    state.counters["fewestEffects"] = fewestEffects;
    state.counters["drawCalls"] = frames ? double(drawCalls) / double(frames) : 0;
    state.counters["maxDrawCalls"] = double(maxDrawCalls);
    state.counters["quads"] = frames ? double(quads) / double(frames) : 0;
    director->setRenderer(nullptr);
}

void BM_ResolutionFrameNullRenderer(benchmark::State& state) {
    auto renderer = engine::createHeadlessRenderer("null");
    resolutionFrames(state, renderer.get());
}
BENCHMARK(BM_ResolutionFrameNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_ResolutionFrameGles2(benchmark::State& state) {
    auto renderer = engine::createHeadlessRenderer("gles2");
    if (!renderer) {
        state.SkipWithError("no EGL context on this machine");
        return;
    }
    resolutionFrames(state, renderer.get());
}
BENCHMARK(BM_ResolutionFrameGles2)->Unit(benchmark::kMillisecond);

// The same battle while the player looks at the board (queues, glows and lights running).
void BM_WaitingFrameNullRenderer(benchmark::State& state) {
    battle();
    auto renderer = engine::createHeadlessRenderer("null");
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    Global::nextLevel = kStage;
    Screens::show(ScreenId::Battle);
    Battle::frames(2);
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["drawCalls"] = renderer->getLastFrameStats().drawCalls;
    director->setRenderer(nullptr);
}
BENCHMARK(BM_WaitingFrameNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

ZV_BENCHMARK_MAIN();

// The hub with every stage reached (40 normal, 30 hard): building the stage-selection scene
// (target: at most 30 ms), with the sheets already loaded as on every return to the hub and with
// cold caches as on the first entry of a run, and a frame while a finger drags the list up and
// down, drawn
// by the null renderer (what the game's code and the engine spend) and by GLES2 on Mesa's
// software rasteriser. Uses the build's generated resources and a settings store of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "GameDatas.h"
#include "PhoneScreen.h"
#include "SelfCheck.h"
#include "app/DisplaySetup.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "menus/MissionTableLayer.h"
#include "menus/StageSelectScene.h"
#include "platform/host/RecordingHost.h"
#include "profile/PlayerInfo.h"
#include "fixtures/LogCapture.h"
#include "text/StaticData.h"

namespace {

// A phone with every stage reached, past the tutorial and today's bonus.
class Hub : public bench::PhoneScreen {
public:
    Hub() : PhoneScreen("hub") {
        engine::Clock::setVirtual(1798113600);
        auto* settings = engine::UserDefault::getInstance();
        settings->setBoolForKey(SettingsKeys::kIsNewUser, false);
        settings->setIntegerForKey(SettingsKeys::kStageNumber, 40);
        settings->setIntegerForKey(SettingsKeys::kStageNumber2, 30);
        settings->setIntegerForKey(SettingsKeys::kLastLoginBonusTime, 1798113600);
        GameData::loadData();
        PlayerInfo::purgeSharedPlayerInfo();
    }
};

Hub& hub() {
    static Hub instance;
    return instance;
}

void BM_BuildStageSelect(benchmark::State& state) {
    hub();
    for (auto _ : state) {
        engine::Scene* scene = Screens::build(ScreenId::StageSelect);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildStageSelect)->Unit(benchmark::kMillisecond);

// The first entry of a run: the sprite sheets and their textures are read and decoded too.
// Checked: every frame the hub asks for is found, so the scene timed is the whole one.
void BM_BuildStageSelectColdCaches(benchmark::State& state) {
    hub();
    fixtures::LogCapture log;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        state.ResumeTiming();
        engine::Scene* scene = Screens::build(ScreenId::StageSelect);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!bench::check(state, scene != nullptr, "the hub could not be built")) break;
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    const int missing = log.countStartingWith("SpriteFrameCache:") + log.countStartingWith("Sprite: no sprite frame") +
                        log.countStartingWith("TextureCache:");
    bench::check(state, missing == 0,
                 std::to_string(missing) + " picture(s) or frame(s) of the hub missing, such as: " + log.all().substr(0, 300));
}
BENCHMARK(BM_BuildStageSelectColdCaches)->Unit(benchmark::kMillisecond);

// The part of a cold entry that is the twelve shared sheets alone.
void BM_LoadGameSheetsCold(benchmark::State& state) {
    hub();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Node* holder = engine::Node::create();
        state.ResumeTiming();
        Global::loadGameSprite(holder);
        state.PauseTiming();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameSheetsCold)->Unit(benchmark::kMillisecond);

// One frame of the hub while the list is dragged a little further each frame, back and forth.
void scrollFrames(benchmark::State& state, engine::Renderer* renderer) {
    hub();
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer);
    Screens::show(ScreenId::StageSelect);
    director->mainLoop(1.0 / 60);
    auto& touches = director->getTouchDispatcher();
    const engine::Vec2 start(director->getVisibleSize().width / 2, 1000);
    touches.touchBegan(1, start);
    float y = start.y, step = 12;
    for (auto _ : state) {
        y += step;
        if (y > 1700 || y < 500) step = -step;
        touches.touchMoved(1, engine::Vec2(start.x, y));
        director->mainLoop(1.0 / 60);
    }
    auto* hubScene = dynamic_cast<StageSelectScene*>(director->getRunningScene());
    state.counters["rows"] = hubScene ? static_cast<double>(hubScene->getList(false)->rowCount()) : 0;
    touches.touchEnded(1, engine::Vec2(start.x, y));
    director->mainLoop(1.0 / 60);
    director->setRenderer(nullptr);
}

void BM_ScrollListNullRenderer(benchmark::State& state) {
    auto renderer = engine::createHeadlessRenderer("null");
    scrollFrames(state, renderer.get());
}
BENCHMARK(BM_ScrollListNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_ScrollListGles2(benchmark::State& state) {
    auto renderer = engine::createHeadlessRenderer("gles2");
    if (!renderer) {
        state.SkipWithError("no EGL context on this machine");
        return;
    }
    scrollFrames(state, renderer.get());
}
BENCHMARK(BM_ScrollListGles2)->Unit(benchmark::kMillisecond);

}  // namespace

ZV_BENCHMARK_MAIN();

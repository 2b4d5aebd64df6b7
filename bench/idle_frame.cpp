// A frame of a screen in which nothing changes: the language screen and the hub, built on the
// generated resources as a player meets them, drawn with the null renderer and with GLES2 on
// EGL. Reported per frame: time, heap allocations made on the main thread (C and C++ both, as
// the engine's allocation hook counts them; target with the null renderer: 0, with GLES2 the GL
// driver's own), draw calls, vertex uploads and quads. Checked: the screen named is the one
// running and it draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "GameDatas.h"
#include "SelfCheck.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "app/DisplaySetup.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/AllocationCount.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "menus/StageSelectScene.h"
#include "platform/host/RecordingHost.h"
#include "profile/PlayerInfo.h"
#include "text/LanguageScene.h"
#include "text/StaticData.h"

namespace {

constexpr int kPhoneMaxTextureSize = 4096;

struct IdleScreen {
    const char* className;  // the running scene's, once it is shown
    std::function<engine::Scene*()> build;
};

const IdleScreen kLanguage{"LanguageScene", [] { return LanguageScene::scene(); }};
// The hub of a player past the tutorial with every ranked stage open, today's bonus taken: its
// rows' ranking buttons wiggle now and then.
const IdleScreen kHub{"StageSelectScene", [] {
                          auto* settings = engine::UserDefault::getInstance();
                          settings->setBoolForKey(SettingsKeys::kIsNewUser, false);
                          settings->setIntegerForKey(SettingsKeys::kStageNumber, 40);
                          settings->setIntegerForKey(SettingsKeys::kStageNumber2, 30);
                          settings->setIntegerForKey(SettingsKeys::kLastLoginBonusTime, 1'700'000'000);
                          PlayerInfo::purgeSharedPlayerInfo();
                          return Screens::build(ScreenId::StageSelect);
                      }};

void BM_IdleFrame(benchmark::State& state, const char* kind, const IdleScreen& screen) {
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(kind);
    if (!renderer) {
        state.SkipWithError("no such renderer on this machine");
        return;
    }
    char pattern[] = "/tmp/zv-bench-idle-XXXXXX";
    const char* dataDir = mkdtemp(pattern);
    engine::Clock::setVirtual(1'700'000'000);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZV_BINARY_DIR) + "/Resources");
    if (dataDir) {
        files->setWritablePath(dataDir);
        engine::UserDefault::reopenAt(dataDir);
    }
    GameData::loadData();
    auto* director = engine::Director::getInstance();
    director->setMaxTextureSize(kPhoneMaxTextureSize);
    director->setFrameSize(engine::Size(720, 1280));
    DisplaySetup::apply(kPhoneMaxTextureSize);
    director->setRenderer(renderer.get());
    // As at launch: the network client's frame hook is in place.
    engine::HttpClient::getInstance()->setTimeoutForConnect(30);
    auto host = platform::host::RecordingHost::install();
    director->runWithScene(screen.build());
    for (int i = 0; i < 10; ++i) director->mainLoop(1.0 / 60);
    engine::Scene* running = director->getRunningScene();
    bench::check(state, running && std::string(running->getClassName()) == screen.className,
                 std::string("the running scene is not ") + screen.className);

    uint64_t allocations = 0, worst = 0;
    for (auto _ : state) {
        const uint64_t before = engine::allocations::count();
        director->mainLoop(1.0 / 60);
        const uint64_t made = engine::allocations::count() - before;
        allocations += made;
        worst = std::max(worst, made);
    }
    const engine::FrameStats& stats = renderer->getLastFrameStats();
    bench::check(state, stats.drawCalls > 0, "the screen drew nothing");
    state.counters["allocs_per_frame"] = state.iterations() ? double(allocations) / double(state.iterations()) : 0.0;
    state.counters["allocs_worst"] = double(worst);
    state.counters["draws"] = stats.drawCalls;
    state.counters["uploads"] = stats.vertexUploads;
    state.counters["quads"] = stats.quads;

    director->setRenderer(nullptr);
    director->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::current().drain();
    platform::host::setBackend(nullptr);
}
BENCHMARK_CAPTURE(BM_IdleFrame, language_null, "null", kLanguage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleFrame, language_gles2, "gles2", kLanguage)->Unit(benchmark::kMicrosecond);
// Long enough for the ranking buttons' wiggles (every 2 to 9 s) to come in the frames measured.
BENCHMARK_CAPTURE(BM_IdleFrame, hub_null, "null", kHub)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK_CAPTURE(BM_IdleFrame, hub_gles2, "gles2", kHub)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

ZV_BENCHMARK_MAIN();

// A frame of a screen in which nothing changes: the language screen, built on the generated
// resources as a player meets it, drawn with the null renderer and with GLES2 on EGL. Reported
// per frame: time, heap allocations made on the main thread (target: 0; a replaced global
// operator new counts them), draw calls, vertex uploads and quads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "GameDatas.h"
#include "app/DisplaySetup.h"
#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "text/LanguageScene.h"
#include "text/StaticData.h"

namespace {

thread_local bool counting = false;
thread_local size_t allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kPhoneMaxTextureSize = 4096;

void BM_IdleFrame(benchmark::State& state, const char* kind) {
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
    director->runWithScene(LanguageScene::scene());
    for (int i = 0; i < 10; ++i) director->mainLoop(1.0 / 60);

    allocations = 0;
    counting = true;
    for (auto _ : state) director->mainLoop(1.0 / 60);
    counting = false;
    const engine::FrameStats& stats = renderer->getLastFrameStats();
    state.counters["allocs_per_frame"] = state.iterations() ? double(allocations) / double(state.iterations()) : 0.0;
    state.counters["draws"] = stats.drawCalls;
    state.counters["uploads"] = stats.vertexUploads;
    state.counters["quads"] = stats.quads;

    director->setRenderer(nullptr);
    director->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK_CAPTURE(BM_IdleFrame, null, "null")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleFrame, gles2, "gles2")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

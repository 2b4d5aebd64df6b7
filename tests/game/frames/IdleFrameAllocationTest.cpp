// A frame in which nothing changes allocates nothing: the language screen, built on the real
// resources with the network client in place as at launch, runs a few hundred frames while a
// replaced global operator new counts every allocation made on the main thread. Any count
// above zero fails, with the renderer it happened on. This executable holds only this test, as
// the replaced allocator applies to the whole program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "fixtures/ScreenFixture.h"
#include "text/LanguageScene.h"

namespace {

// Counting is armed on one thread at a time; other threads (the network worker) allocate freely.
thread_local bool counting = false;
thread_local size_t allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting) ++allocations;
    std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kIdleFrames = 300;

class IdleFrameAllocationTest : public screentest::ScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IdleFrameAllocationTest, TheLanguageScreenAllocatesNothingOnceBuilt) {
    std::unique_ptr<engine::Renderer> renderer = engine::createHeadlessRenderer(GetParam());
    if (!renderer) {
        if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no " << GetParam() << " renderer on this machine";
        FAIL() << "no " << GetParam() << " renderer on this machine";
    }
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    // The launch sets the client's time-outs, which puts its frame hook in place.
    engine::HttpClient::getInstance()->setTimeoutForConnect(30);
    director->runWithScene(LanguageScene::scene());
    // The first frames may build what stays: glyph pages, uploads, the renderer's buffers.
    for (int i = 0; i < 10; ++i) director->mainLoop(1.0 / 60);
    ASSERT_GT(renderer->getLastFrameStats().quads, 0u) << "the screen drew nothing";

    allocations = 0;
    counting = true;
    for (int i = 0; i < kIdleFrames; ++i) director->mainLoop(1.0 / 60);
    counting = false;
    const size_t counted = allocations;

    director->setRenderer(nullptr);
    director->reset();
    EXPECT_EQ(counted, 0u) << counted << " allocation(s) in " << kIdleFrames << " idle frames with the " << GetParam()
                           << " renderer";
}

INSTANTIATE_TEST_SUITE_P(Renderers, IdleFrameAllocationTest, ::testing::Values("null", "gles2"),
                         [](const auto& tested) { return std::string(tested.param); });

}  // namespace

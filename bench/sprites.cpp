// 10,000 sprites of one atlas, each moved every frame, drawn through our renderer (null and
// GLES2 on EGL) and, as the peer, the same work through SDL2's own SDL_Renderer
// (SDL_RenderCopyEx per sprite into an offscreen target). Reported per frame: CPU time, draw
// calls, quads; per sprite: seconds (CPU time is the benchmark thread's: with Mesa's software
// GL that includes its vertex work, not its rasteriser threads). The peer, run last, reports how
// many times our null and GLES2 frames fit in its own CPU time per frame (above 1: we are faster). Frames are 320x180 pixels with 8x8-pixel sprites, so
// the GL rasteriser (software, llvmpipe) costs little next to the per-sprite work measured.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "engine/backend/EglHeadless.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 320, kHeight = 180;
constexpr int kAtlasSide = 256, kCell = 32;  // an 8x8 grid of frames

struct Mover {
    Sprite* sprite;
    float vx, vy;
};

// The shared scene: one root, 10,000 sprites on frames of one atlas, each with its own velocity.
class SpriteField {
public:
    SpriteField() {
        std::vector<uint8_t> pixels(size_t(kAtlasSide) * kAtlasSide * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37) & 255);
        atlas_ = Texture2D::createWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, kAtlasSide, kAtlasSide);
        atlas_->retain();
        root_ = Node::create();
        root_->retain();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), v(-2, 2);
        for (int i = 0; i < kSprites; ++i) {
            int cell = i % 64;
            Sprite* s = Sprite::createWithTexture(
                atlas_, Rect(float(cell % 8 * kCell), float(cell / 8 * kCell), kCell, kCell), false);
            s->setScale(0.25f);  // 8x8 pixels on screen
            s->setPosition(Vec2(x(random), y(random)));
            root_->addChild(s);
            movers_.push_back({s, v(random), v(random)});
        }
        AutoreleasePool::current().drain();
        metrics_.frameSize = metrics_.designSize = metrics_.visibleSize = Size(kWidth, kHeight);
        metrics_.scale = 1;
    }
    ~SpriteField() {
        root_->release();
        atlas_->release();
    }

    // Moves every sprite (bouncing off the edges) and draws the frame.
    void frame(Renderer& renderer) {
        for (auto& m : movers_) {
            Vec2 p = m.sprite->getPosition();
            if (p.x + m.vx < 0 || p.x + m.vx > kWidth) m.vx = -m.vx;
            if (p.y + m.vy < 0 || p.y + m.vy > kHeight) m.vy = -m.vy;
            m.sprite->setPosition(Vec2(p.x + m.vx, p.y + m.vy));
        }
        renderer.beginFrame(metrics_);
        root_->visit(renderer, AffineTransform::identity(), false);
        renderer.endFrame();
    }

private:
    Texture2D* atlas_;
    Node* root_;
    std::vector<Mover> movers_;
    DisplayMetrics metrics_;
};

// CPU seconds per frame of the last run of each of our backends, for the peer's ratios.
double gNullFrameCpu = 0, gGles2FrameCpu = 0;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the frames of one benchmark and gives its CPU seconds per frame.
template <typename Frame> double timedFrames(benchmark::State& state, Frame frame) {
    double start = threadCpuSeconds();
    for (auto _ : state) frame();
    return state.iterations() ? (threadCpuSeconds() - start) / double(state.iterations()) : 0;
}

void report(benchmark::State& state, const Renderer& renderer) {
    const FrameStats& stats = renderer.getLastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["s_per_sprite"] =
        benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Sprites_Null(benchmark::State& state) {
    SpriteField field;
    auto renderer = createHeadlessRenderer("null");
    gNullFrameCpu = timedFrames(state, [&] { field.frame(*renderer); });
    report(state, *renderer);
}
BENCHMARK(BM_Sprites_Null)->Unit(benchmark::kMicrosecond);

void BM_Sprites_GLES2(benchmark::State& state) {
    auto renderer = createHeadlessRenderer("gles2");
    if (!renderer) {
        state.SkipWithError("no OpenGL ES 2 through EGL");
        return;
    }
    SpriteField field;
    gGles2FrameCpu = timedFrames(state, [&] { field.frame(*renderer); });
    report(state, *renderer);
}
BENCHMARK(BM_Sprites_GLES2)->Unit(benchmark::kMicrosecond);

// The peer: SDL2's renderer (its GLES2 driver on an offscreen window when there is one, else its
// software renderer) drawing the same moving sprites, one SDL_RenderCopyEx each, into a
// target texture.
void BM_Sprites_SDLRenderer(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Its GLES2 driver, like ours, when the machine has one.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Surface* surface = nullptr;
    if (!sdl) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    state.SetLabel(info.name ? info.name : "?");
    SDL_Texture* atlas =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kAtlasSide, kAtlasSide);
    std::vector<uint8_t> pixels(size_t(kAtlasSide) * kAtlasSide * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37) & 255);
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), kAtlasSide * 4);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (target) SDL_SetRenderTarget(sdl, target);

    struct Body {
        float x, y, vx, vy;
        SDL_Rect src;
    };
    std::vector<Body> bodies;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), v(-2, 2);
    for (int i = 0; i < kSprites; ++i) {
        int cell = i % 64;
        bodies.push_back(
            {x(random), y(random), v(random), v(random), {cell % 8 * kCell, cell / 8 * kCell, kCell, kCell}});
    }
    double start = threadCpuSeconds();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (auto& b : bodies) {
            if (b.x + b.vx < 0 || b.x + b.vx > kWidth) b.vx = -b.vx;
            if (b.y + b.vy < 0 || b.y + b.vy > kHeight) b.vy = -b.vy;
            b.x += b.vx;
            b.y += b.vy;
            SDL_FRect dst{b.x - 4, b.y - 4, 8, 8};
            SDL_RenderCopyExF(sdl, atlas, &b.src, &dst, 0.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl);
    }
    double peerFrameCpu = state.iterations() ? (threadCpuSeconds() - start) / double(state.iterations()) : 0;
    // Only the backends that ran before in this run (a filter may have left one out).
    if (gNullFrameCpu > 0) state.counters["x_null"] = peerFrameCpu / gNullFrameCpu;
    if (gGles2FrameCpu > 0) state.counters["x_gles2"] = peerFrameCpu / gGles2FrameCpu;
    state.counters["s_per_sprite"] =
        benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (target) SDL_DestroyTexture(target);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Sprites_SDLRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

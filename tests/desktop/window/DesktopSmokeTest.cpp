// The desktop window end to end: it opens with a GLES2 context, feeds the director its frame
// size, draws the running scene every frame through the GL renderer, turns a mouse click into
// one touch at the right design point and Escape into the back key, follows a resize, and
// stops after the frames asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/backend/DesktopWindow.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class Probe : public Layer {
public:
    static Probe* create() {
        auto* p = new Probe();
        return createWithInit(p, p->init());
    }
    bool onTouchBegan(Touch* touch) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void onTouchEnded(Touch* touch) override { ended.push_back(touch->getLocation()); }
    void keyBackClicked() override { ++backs; }
    std::vector<Vec2> began, ended;
    int backs = 0;
};

TEST(DesktopWindow, OpensDrawsTakesInputAndQuits) {
    auto* director = Director::getInstance();
    director->reset();
    Probe* probe = nullptr;
    std::vector<FrameStats> stats;
    Size frameAtLaunch;
    float widthAtClick = 0;
    uint64_t framesBefore = director->getTotalFrames();

    DesktopOptions options;
    options.windowSize = Size(640, 360);
    options.frames = 30;
    options.vsync = false;
    int code = runDesktop(options, [&] {
        frameAtLaunch = director->getFrameSize();
        director->setDesignResolutionFixedHeight(2048);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{30, 60, 90, 255}));
        std::vector<uint8_t> white(16 * 16 * 4, 255);
        Sprite* sprite = Sprite::createWithTexture(
            Texture2D::createWithData(white.data(), Texture2D::PixelFormat::RGBA8888, 16, 16));
        sprite->setPosition(Vec2(500, 500));
        scene->addChild(sprite);
        probe = Probe::create();
        probe->setTouchEnabled(true);
        probe->setKeypadEnabled(true);
        probe->retain();
        scene->addChild(probe);
        director->runWithScene(scene);
        // Every frame: note what the GL renderer drew in the last one; on frame 5 click at the
        // window's centre and press Escape, through SDL's event queue as a user would.
        scene->schedule(
            [&](float) {
                if (Renderer* r = director->getRenderer()) stats.push_back(r->getLastFrameStats());
                if (stats.size() == 5) {
                    widthAtClick = director->getVisibleSize().width;
                    SDL_Event e{};
                    e.type = SDL_MOUSEBUTTONDOWN;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.x = 320;
                    e.button.y = 90;  // a quarter from the top
                    SDL_PushEvent(&e);
                    e.type = SDL_MOUSEBUTTONUP;
                    SDL_PushEvent(&e);
                    SDL_Event k{};
                    k.type = SDL_KEYDOWN;
                    k.key.keysym.sym = SDLK_ESCAPE;
                    SDL_PushEvent(&k);
                }
                // Later, a resize: the frame size and the design width follow it.
                if (stats.size() == 12) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 400);
            },
            0, "probe");
        return true;
    });
    ASSERT_EQ(code, 0) << "no window or GL context (is an X server or SDL's offscreen driver available?)";
    EXPECT_EQ(director->getTotalFrames() - framesBefore, 30u);
    EXPECT_GT(frameAtLaunch.width, 0);
    EXPECT_FLOAT_EQ(frameAtLaunch.width / frameAtLaunch.height, 640.0f / 360.0f);
    ASSERT_GT(stats.size(), 10u);
    // A colour layer and a sprite: two draw calls of one quad each, every frame.
    EXPECT_EQ(stats.back().drawCalls, 2u);
    EXPECT_EQ(stats.back().quads, 2u);

    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(probe->began.size(), 1u);
    ASSERT_EQ(probe->ended.size(), 1u);
    // The window's centre column, a quarter down: design x = half the width, y = 3/4 of 2048.
    EXPECT_NEAR(probe->began[0].x, widthAtClick / 2, 8);
    EXPECT_NEAR(probe->began[0].y, 2048 * 0.75f, 8);
    EXPECT_EQ(probe->backs, 1);
    EXPECT_EQ(director->getFrameSize(), Size(400, 400));
    EXPECT_EQ(director->getVisibleSize(), Size(2048, 2048));
    probe->release();
    director->reset();
}

// The window opens as a phone held upright, shrunk to the screen when the screen is smaller
// (the test's virtual screen is 1600 x 900, or unknown on the offscreen driver).
TEST(DesktopWindow, OpensAsAPortraitPhoneThatFitsTheScreen) {
    auto* director = Director::getInstance();
    director->reset();
    DesktopOptions options;
    options.frames = 2;
    options.vsync = false;
    Size frameAtLaunch;
    SDL_Rect usable{};
    int code = runDesktop(options, [&] {
        frameAtLaunch = director->getFrameSize();
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
        director->runWithScene(Scene::create());
        return true;
    });
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(frameAtLaunch.width / frameAtLaunch.height, 576.0f / 1024.0f, 0.01f);
    if (usable.h > 0) {
        EXPECT_LE(frameAtLaunch.height, usable.h);
    }
    director->reset();
}

TEST(DesktopWindow, AWindowTooLargeForTheScreenKeepsItsShape) {
    struct Case {
        Size wanted, usable, expected;
    };
    for (const Case& c : {
             Case{{576, 1024}, {2560, 1440}, {576, 1024}},  // fits: unchanged, never grown
             Case{{576, 1024}, {1600, 900}, {455, 810}},    // 90% of the height
             Case{{576, 1024}, {500, 2000}, {450, 800}},    // 90% of the width
             Case{{576, 1024}, {0, 0}, {576, 1024}},        // unknown screen
         }) {
        EXPECT_EQ(fitWindowToScreen(c.wanted, c.usable), c.expected) << c.usable.width << "x" << c.usable.height;
    }
}

}  // namespace

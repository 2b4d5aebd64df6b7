// The phone's engine view on a real GL context: the first surface launches the one application
// and draws its picture; the context is then lost and a new one made current, as a phone does
// after the screen was off, and the second surface brings the same picture back (the texture
// uploads again on the new context) without a second application. Touches arrive in design
// units, the back key and pause/resume reach the game. The contexts are EGL pbuffers on Mesa's
// surfaceless platform, standing in for the host's window surface (its default framebuffer).
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <vector>

#include "engine/backend/AndroidGlue.h"
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {

constexpr int kWidth = 64, kHeight = 128;  // a 1024 x 2048 design screen, 1/16 pixel per unit

// A window-like surface: a pbuffer whose default framebuffer the renderer draws into.
class SurfaceContext {
public:
    bool create() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return false;
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
            return false;
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_STENCIL_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return false;
        const EGLint size[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, size);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, version);
        return surface_ != EGL_NO_SURFACE && context_ != EGL_NO_CONTEXT &&
               eglMakeCurrent(display_, surface_, surface_, context_);
    }
    // The context goes with everything made on it, as when a phone drops it.
    void lose() {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        context_ = EGL_NO_CONTEXT;
        surface_ = EGL_NO_SURFACE;
    }
    ~SurfaceContext() { lose(); }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

struct Recorder : engine::TouchHandler, engine::KeypadHandler {
    bool onTouchBegan(engine::Touch* touch) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void onTouchEnded(engine::Touch* touch) override { ended.push_back(touch->getLocation()); }
    void onTouchCancelled(engine::Touch*) override { ++cancelled; }
    void keyBackClicked() override { ++backs; }
    std::vector<engine::Vec2> began, ended;
    int cancelled = 0, backs = 0;
};

// The game's stand-in: one full-screen sprite of a green texture, and a record of the input.
class PictureApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        auto* director = engine::Director::getInstance();
        director->setDesignResolutionFixedHeight(2048);
        std::vector<uint8_t> pixels(2 * 2 * 4, 0);
        for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 3] = 255;
        texture = engine::Texture2D::createWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 2, 2);
        texture->retain();
        auto* sprite = engine::Sprite::createWithTexture(texture);
        const engine::Size visible = director->getVisibleSize();
        sprite->setScaleX(visible.width / 2);
        sprite->setScaleY(visible.height / 2);
        sprite->setPosition(visible.width / 2, visible.height / 2);
        auto* scene = engine::Scene::create();
        scene->addChild(sprite);
        director->runWithScene(scene);
        director->getTouchDispatcher().addTargetedHandler(&input, 0, true);
        director->getKeypadDispatcher().addHandler(&input);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    int launches = 0, backgrounds = 0, foregrounds = 0;
    engine::Texture2D* texture = nullptr;
    Recorder input;
};

// The centre pixel of the last frame, RGBA; empty when nothing could be read.
std::vector<uint8_t> centrePixel() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!renderer || !renderer->readPixels(rgba, w, h) || w != kWidth || h != kHeight) return {};
    const size_t at = (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    return {rgba.begin() + long(at), rgba.begin() + long(at) + 4};
}

void frame() {
    engine::Clock::advance(1.0 / 60);
    engine::android::renderFrame();
}

TEST(AndroidGlueTest, ALostContextComesBackWithItsPicturesAndTheSameGame) {
    auto first = std::make_unique<SurfaceContext>();
    if (!first->create()) GTEST_SKIP() << "no EGL pbuffer context on this machine";

    PictureApp* app = nullptr;
    engine::android::setApplicationFactory([&app]() -> engine::Application* { return app = new PictureApp(); });
    ASSERT_TRUE(engine::android::surfaceCreated(kWidth, kHeight));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->launches, 1);
    EXPECT_STREQ(engine::android::rendererName(), "gles2");
    EXPECT_EQ(engine::Director::getInstance()->getVisibleSize(), engine::Size(1024, 2048));
    frame();
    const std::vector<uint8_t> green{0, 255, 0, 255};
    EXPECT_EQ(centrePixel(), green);
    const uint32_t firstContext = app->texture->getBackendContext();
    EXPECT_NE(firstContext, 0u);

    int foregroundEvents = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &foregroundEvents, engine::Application::kComeToForegroundEvent, [&](engine::Ref*) { ++foregroundEvents; });

    // The phone drops the context; the host makes a new one and creates its surface again.
    first->lose();
    SurfaceContext second;
    ASSERT_TRUE(second.create());
    ASSERT_TRUE(engine::android::surfaceCreated(kWidth, kHeight));
    EXPECT_EQ(engine::android::applicationsCreated(), 1);
    EXPECT_EQ(app->launches, 1);
    EXPECT_EQ(foregroundEvents, 1);
    frame();
    EXPECT_EQ(centrePixel(), green) << "the texture uploads again on the new context";
    EXPECT_NE(app->texture->getBackendContext(), firstContext);

    // Surface pixels (top left origin) to design units (bottom left), 16 units per pixel.
    engine::android::touchBegan(3, 16, 32);
    engine::android::touchEnded(3, 48, 96);
    ASSERT_EQ(app->input.began.size(), 1u);
    EXPECT_EQ(app->input.began[0], engine::Vec2(256, 1536));
    ASSERT_EQ(app->input.ended.size(), 1u);
    EXPECT_EQ(app->input.ended[0], engine::Vec2(768, 512));
    engine::android::touchBegan(4, 1, 1);
    engine::android::touchCancelled(4, 1, 1);
    EXPECT_EQ(app->input.cancelled, 1);

    EXPECT_TRUE(engine::android::keyDown(engine::android::kKeyCodeBack));
    EXPECT_FALSE(engine::android::keyDown(82));  // the menu key stays with the host
    EXPECT_EQ(app->input.backs, 1);

    engine::android::resume();  // no pause before it: nothing
    engine::android::pause();
    engine::android::pause();
    engine::android::resume();
    EXPECT_EQ(app->backgrounds, 1);
    EXPECT_EQ(app->foregrounds, 1);
    EXPECT_EQ(foregroundEvents, 2);

    engine::NotificationCenter::getInstance()->removeAllObservers(&foregroundEvents);
    engine::Director::getInstance()->getTouchDispatcher().removeHandler(&app->input);
    engine::Director::getInstance()->getKeypadDispatcher().removeHandler(&app->input);
}

}  // namespace

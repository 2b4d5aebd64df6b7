// The engine's GL view on a phone: surface creation (first launch, or a lost context coming
// back), the frame callback, touches, the back key and pause/resume, as the host's renderer and
// view report them. The host owns the GL context and swaps buffers itself, so the renderer here
// only draws into the default framebuffer of whatever context is current; with none current
// (a JVM test, a host without GL) the null renderer stands in and the game runs all the same.
// Leans on EGL (to ask which context is current), the GLES2 and null renderers, the director,
// the application class, the shader cache, the notification centre and engine::Clock.
#include "engine/backend/AndroidGlue.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderCache.h"
#include "render/gles2/GLES2Renderer.h"
#include "render/gles2/GLResources.h"

namespace engine::android {
namespace {

// The longest step one frame may take: a stall (the host busy, a debugger) must not
// fast-forward the battle's countdowns.
constexpr double kMaxFrameDelta = 0.25;

// Draws into the host surface's default framebuffer; the host swaps it after the callback.
class SurfaceRenderer : public gles2::GLES2Renderer {
public:
    explicit SurfaceRenderer(uint32_t id) : GLES2Renderer(id) {}

protected:
    bool prepareTarget(const DisplayMetrics& metrics) override {
        if (metrics.frameSize.width <= 0 || metrics.frameSize.height <= 0) return false;
        gles2::setCurrentContext(contextId());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
};

struct Glue {
    ApplicationFactory factory;
    // Kept for the life of the process: the host never tears the library down, and destroying
    // the game from a static destructor at exit would run it after the engine's own statics.
    Application* application = nullptr;
    std::unique_ptr<Renderer> renderer;
    int applications = 0;
    int surfaces = 0;
    bool launched = false;
    bool paused = false;
    double lastFrame = 0;
};

Glue& glue() {
    // Never destroyed, for the same reason as the application object.
    static Glue* state = new Glue();
    return *state;
}

// A renderer for the context current now: GLES2 when the host made one current, else null.
std::unique_ptr<Renderer> rendererForCurrentContext() {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        // A new context number: every texture and program made on the lost context is seen as
        // not uploaded and goes up again at its next use.
        auto gl = std::make_unique<SurfaceRenderer>(gles2::newContextId());
        if (gl->isReady()) return gl;
        log("android: the GL context is not usable; drawing nothing");
    }
    return std::make_unique<NullRenderer>();
}

void installRenderer() {
    Glue& g = glue();
    auto* director = Director::getInstance();
    // The director must not hold the old renderer while it goes.
    director->setRenderer(nullptr);
    g.renderer = rendererForCurrentContext();
    director->setRenderer(g.renderer.get());
}

Vec2 design(float x, float y) { return Director::getInstance()->convertToDesign(Vec2(x, y)); }

bool firstLaunch(int width, int height) {
    Glue& g = glue();
    if (!g.factory) {
        log("android: no application factory registered; nothing to launch");
        return false;
    }
    auto* director = Director::getInstance();
    director->setFrameSize(Size(float(width), float(height)));
    installRenderer();
    g.application = g.factory();
    if (!g.application) {
        log("android: the application factory made nothing");
        return false;
    }
    ++g.applications;
    if (!g.application->applicationDidFinishLaunching()) {
        log("android: the application did not launch");
        return false;
    }
    g.launched = true;
    director->startAnimation();
    g.lastFrame = Clock::monotonic();
    log("android: launched on a %dx%d surface, %s renderer", width, height, g.renderer->getName());
    return true;
}

void contextRestored(int width, int height) {
    Glue& g = glue();
    installRenderer();
    ShaderCache::getInstance()->reloadDefaultShaders();
    Director::getInstance()->setFrameSize(Size(float(width), float(height)));
    NotificationCenter::getInstance()->postNotification(Application::kComeToForegroundEvent);
    // The time spent without a surface is not game time.
    g.lastFrame = Clock::monotonic();
    log("android: surface created again (%dx%d), %s renderer", width, height, g.renderer->getName());
}

}  // namespace

void setApplicationFactory(ApplicationFactory factory) { glue().factory = std::move(factory); }
bool hasApplicationFactory() { return bool(glue().factory); }

bool surfaceCreated(int width, int height) {
    Glue& g = glue();
    if (width <= 0 || height <= 0) {
        log("android: surface of %dx%d pixels ignored", width, height);
        return false;
    }
    ++g.surfaces;
    // A launch that failed leaves no application to restore; a later surface tries again only
    // when none was made.
    if (g.application) {
        if (!g.launched) return false;
        contextRestored(width, height);
        return true;
    }
    return firstLaunch(width, height);
}

void surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("android: surface of %dx%d pixels ignored", width, height);
        return;
    }
    Director::getInstance()->setFrameSize(Size(float(width), float(height)));
}

void renderFrame() {
    Glue& g = glue();
    auto* director = Director::getInstance();
    if (!g.launched || director->hasEnded()) return;
    const double now = Clock::monotonic();
    const double dt = std::clamp(now - g.lastFrame, 0.0, kMaxFrameDelta);
    g.lastFrame = now;
    director->mainLoop(dt);
}

void touchBegan(int id, float x, float y) {
    if (glue().launched) Director::getInstance()->getTouchDispatcher().touchBegan(id, design(x, y));
}
void touchMoved(int id, float x, float y) {
    if (glue().launched) Director::getInstance()->getTouchDispatcher().touchMoved(id, design(x, y));
}
void touchEnded(int id, float x, float y) {
    if (glue().launched) Director::getInstance()->getTouchDispatcher().touchEnded(id, design(x, y));
}
void touchCancelled(int id, float x, float y) {
    if (glue().launched) Director::getInstance()->getTouchDispatcher().touchCancelled(id, design(x, y));
}

bool keyDown(int keyCode) {
    if (keyCode != kKeyCodeBack || !glue().launched) return false;
    Director::getInstance()->getKeypadDispatcher().dispatchBack();
    return true;
}

void pause() {
    Glue& g = glue();
    if (!g.launched || g.paused) return;
    g.paused = true;
    g.application->enterBackground();
}

void resume() {
    Glue& g = glue();
    if (!g.launched || !g.paused) return;
    g.paused = false;
    g.application->enterForeground();
    g.lastFrame = Clock::monotonic();
}

int applicationsCreated() { return glue().applications; }
int surfacesCreated() { return glue().surfaces; }
const char* rendererName() { return glue().renderer ? glue().renderer->getName() : ""; }
bool isLaunched() { return glue().launched; }
bool isPaused() { return glue().paused; }

}  // namespace engine::android

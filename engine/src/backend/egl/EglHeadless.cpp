// Headless renderers: the null one, and GLES2 on an EGL surfaceless context (Mesa) drawing into
// a framebuffer object with a colour and a stencil renderbuffer, rebuilt when the frame size
// changes. Screenshots read that framebuffer back.
#include "engine/backend/EglHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "render/gles2/GLES2Renderer.h"
#include "render/gles2/GLResources.h"

namespace engine {
namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// Owns one context on a display it shares with the rest of the process. The members change from
// their "none" values only as the steps of create succeed, so the destructor can clean up after a
// create that stopped halfway.
class EglContext {
public:
    bool create() {
        // An extension function, so it is looked up at run time. With no such function display_
        // stays EGL_NO_DISPLAY and the check below reports it.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The surfaceless platform takes no native display: null, not EGL_DEFAULT_DISPLAY, whose
        // type is an integer on some EGLs.
        if (getPlatformDisplay) display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
        if (display_ == EGL_NO_DISPLAY) {
            log("EGL: no surfaceless display (Mesa's EGL_MESA_platform_surfaceless is needed)");
            return false;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display_, &major, &minor)) {
            log("EGL: initialisation failed (0x%x)", eglGetError());
            // Marks the display as unusable again, so the destructor makes no EGL calls on it.
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            log("EGL: no OpenGL ES API");
            return false;
        }
        // No surface is ever made (drawing goes to a framebuffer object), so any surface type will do.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_DONT_CARE,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as
        // well.
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
            // Fewer colour bits still draw (the framebuffer object has its own 8-bit storage).
            const EGLint anyES2[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_NONE};
            if (!eglChooseConfig(display_, anyES2, &config, 1, &count) || count < 1) {
                log("EGL: no OpenGL ES 2 configuration");
                return false;
            }
        }
        // Without the version attribute EGL would create an OpenGL ES 1 context.
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            log("EGL: cannot create an OpenGL ES 2 context (0x%x)", eglGetError());
            return false;
        }
        return makeCurrent();
    }

    // GL calls act on whichever context is current in the thread, and another renderer may have
    // changed that since the last frame. The early return spares the switch when nothing changed.
    bool makeCurrent() {
        if (eglGetCurrentContext() == context_) return true;
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            log("EGL: cannot make the context current (0x%x)", eglGetError());
            return false;
        }
        return true;
    }

    ~EglContext() {
        if (display_ == EGL_NO_DISPLAY) return;
        // Let go first: a context that is still current is only marked for deletion by
        // eglDestroyContext.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // The display is left initialised: terminating it would pull it from under any other
        // context made on it in this process (EGL displays are shared per platform).
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

class EglHeadlessRenderer : public gles2::GLES2Renderer {
public:
    static std::unique_ptr<EglHeadlessRenderer> create() {
        auto egl = std::make_unique<EglContext>();
        if (!egl->create()) return nullptr;
        // The EGL context is current by now, and its new number is announced before the
        // GLES2Renderer base is constructed, so the two agree from the start.
        uint32_t id = gles2::newContextId();
        gles2::setCurrentContext(id);
        std::unique_ptr<EglHeadlessRenderer> renderer(new EglHeadlessRenderer(std::move(egl), id));
        // Dropping the renderer here runs its destructor, which also releases the context it took
        // over.
        if (!renderer->isReady()) return nullptr;
        return renderer;
    }

    // GL objects must go in this body: egl_ is destroyed right after it, before the base class
    // destructor runs, and by then there is no context to delete them in. If the context can't be
    // made current the deletions are skipped, since they would act on some other context.
    ~EglHeadlessRenderer() override {
        if (egl_->makeCurrent()) {
            gles2::setCurrentContext(contextId());
            destroyTarget();
            releaseGL();
        }
        // Cleared only when it is still this renderer's number; another renderer's stays in place.
        if (gles2::currentContext() == contextId()) gles2::setCurrentContext(0);
    }

protected:
    bool prepareTarget(const DisplayMetrics& metrics) override {
        if (!egl_->makeCurrent()) return false;
        gles2::setCurrentContext(contextId());
        // Fractions are cut off, so a frame 0.5 pixels wide counts as 0 and is refused below.
        int w = int(metrics.frameSize.width), h = int(metrics.frameSize.height);
        if (w <= 0 || h <= 0) {
            log("EGL: frame of %dx%d pixels; nothing drawn", w, h);
            return false;
        }
        // The target is kept from frame to frame while the size stays the same. width_ and height_
        // are set only once the framebuffer is complete, and a failed build leaves framebuffer_ at
        // 0, so the next call tries again.
        if (w != width_ || h != height_ || !framebuffer_) {
            destroyTarget();
            glGenFramebuffers(1, &framebuffer_);
            glGenRenderbuffers(1, &colour_);
            glGenRenderbuffers(1, &stencil_);
            glBindRenderbuffer(GL_RENDERBUFFER, colour_);
            // GL_RGBA8_OES: full 8-bit channels (RGBA4 would lose the pictures' detail).
            glRenderbufferStorage(GL_RENDERBUFFER, 0x8058, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
            // Same size as the colour storage: OpenGL ES 2 requires all attachments of a
            // framebuffer to have equal dimensions.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
            GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            if (status != GL_FRAMEBUFFER_COMPLETE) {
                log("EGL: offscreen framebuffer of %dx%d incomplete (0x%x)", w, h, status);
                destroyTarget();
                return false;
            }
            width_ = w;
            height_ = h;
        }
        // Bound on every call, also for a kept target, because something else may have been bound
        // in between.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }

private:
    EglHeadlessRenderer(std::unique_ptr<EglContext> egl, uint32_t id) : GLES2Renderer(id), egl_(std::move(egl)) {}

    // Needs this renderer's context current; both callers see to that. Zeroing the names and sizes
    // makes a repeated call harmless and forces a rebuild at the next prepareTarget.
    void destroyTarget() {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (stencil_) glDeleteRenderbuffers(1, &stencil_);
        framebuffer_ = colour_ = stencil_ = 0;
        width_ = height_ = 0;
    }

    std::unique_ptr<EglContext> egl_;
    GLuint framebuffer_ = 0, colour_ = 0, stencil_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace

// Returns null for an unknown kind as well as for a GLES2 setup that failed, so callers must check
// the result.
std::unique_ptr<Renderer> createHeadlessRenderer(const std::string& kind) {
    if (kind == "null") return std::make_unique<NullRenderer>();
    if (kind == "gles2") {
        auto renderer = EglHeadlessRenderer::create();
        if (!renderer) log("headless: no OpenGL ES 2 through EGL; no pictures can be drawn");
        return renderer;
    }
    log("headless: unknown renderer \"%s\" (null or gles2)", kind.c_str());
    return nullptr;
}

// Saves the last drawn frame. The checks run from the lasting cause (a renderer without pixels) to
// the passing one (no frame yet), so `error` tells the two apart.
bool saveScreenshot(Renderer& renderer, const std::string& path, std::string& error) {
    if (!renderer.drawsPixels()) {
        error = "the " + std::string(renderer.getName()) + " renderer draws no pictures (use --renderer gles2)";
        return false;
    }
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!renderer.readPixels(pixels, width, height)) {
        error = "no frame has been drawn yet";
        return false;
    }
    // Image is given back with release(), not delete. No return stands between the two, so it is
    // released on failure too; saving is skipped when the pixels are not accepted.
    auto* image = new Image();
    bool ok = image->initWithRawData(pixels.data(), width, height) && image->saveToFile(path);
    image->release();
    if (!ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// For callers that need only yes or no: the reason goes to the log instead.
bool saveScreenshot(Renderer& renderer, const std::string& path) {
    std::string error;
    if (saveScreenshot(renderer, path, error)) return true;
    log("screenshot: %s", error.c_str());
    return false;
}

}  // namespace engine

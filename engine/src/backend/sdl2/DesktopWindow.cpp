// The SDL2 desktop window: window and GLES2 context, event translation (mouse -> one touch,
// Escape -> back, text input), resize -> frame size, minimise -> background, and the paced loop.
// Part of the desktop module (DesktopModule.h).
#include "engine/backend/DesktopWindow.h"

#include <SDL.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/backend/FrameReport.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "backend/DesktopModule.h"
#include "render/gles2/GLES2Renderer.h"
#include "render/gles2/GLResources.h"

namespace engine {
namespace {

// The mouse acts as a single finger, so press, move, release and cancel must all carry this same
// id.
constexpr int kMouseTouchId = 0;

// Draws into the window's own framebuffer. It borrows window and context, which Desktop owns and
// must keep alive until this object is gone.
class WindowRenderer : public gles2::GLES2Renderer {
public:
    WindowRenderer(SDL_Window* window, SDL_GLContext context, uint32_t id)
        : GLES2Renderer(id), window_(window), context_(context) {}
    ~WindowRenderer() override {
        // GL objects can be deleted only while their context is current. If that fails, the GL
        // calls are skipped rather than sent to whatever context is current.
        if (SDL_GL_MakeCurrent(window_, context_) == 0) {
            gles2::setCurrentContext(contextId());
            releaseGL();
        }
        gles2::setCurrentContext(0);
    }

protected:
    bool prepareTarget(const DisplayMetrics& metrics) override {
        if (SDL_GL_MakeCurrent(window_, context_) != 0) {
            log("desktop: cannot make the GL context current: %s", SDL_GetError());
            return false;
        }
        // A frame without area has nothing to draw into, so it is refused before any GL call.
        if (metrics.frameSize.width <= 0 || metrics.frameSize.height <= 0) return false;
        // Framebuffer 0 is the window's back buffer; drawing to a texture may have left another
        // one bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    void presentFrame() override { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// The size in real pixels, which is what the director gets as its frame size.
Size drawableSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return Size(float(w), float(h));
}

// Window points to frame pixels (they differ on high-density screens).
Vec2 toFramePixels(SDL_Window* window, int x, int y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Size frame = drawableSize(window);
    // With a window 800 points wide and a drawable of 1600 pixels, x = 100 becomes 200. A side of
    // zero gives the factor 1 instead of a division by zero.
    float sx = ww > 0 ? frame.width / float(ww) : 1, sy = wh > 0 ? frame.height / float(wh) : 1;
    return Vec2(float(x) * sx, float(y) * sy);
}

// Owns SDL's video part, the window, the context and the renderer. Call open once and go on to run
// only if it returned true. After a failed open the destructor still frees whatever had been
// created, since each member is tested on its own.
class Desktop {
public:
    ~Desktop() {
        // The order is the reverse of creation: the renderer needs the context to release its GL
        // objects, and the context needs its window.
        renderer_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool open(const DesktopOptions& options) {
        // Mesa's GLX gives no OpenGL ES context under Xvfb; EGL does, on X11 and everywhere else.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("desktop: SDL video: %s", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Size size = options.windowSize;
        SDL_Rect usable{};
        // The usable bounds leave out areas such as a task bar. If SDL can't tell them, the
        // requested size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            size = fitWindowToScreen(size, Size(float(usable.w), float(usable.h)));
        // Cutting to whole numbers could leave 0, so each side is kept at 1 or more.
        int w = std::max(1, int(size.width)), h = std::max(1, int(size.height));
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log("desktop: cannot open a window: %s", SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            log("desktop: no OpenGL ES 2 context: %s", SDL_GetError());
            return false;
        }
        // The swap interval belongs to the current context, which SDL_GL_CreateContext has just
        // set. vsync_ is true only if vsync was both asked for and granted; it is switched off
        // explicitly otherwise, as the driver's default may be on.
        vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!options.vsync) SDL_GL_SetSwapInterval(0);
        // Vsync paces the loop by itself only on a screen of about 60 Hz; a faster one (or an
        // unknown rate) is paced to the director's frame interval as well.
        SDL_DisplayMode mode{};
        // At 60 Hz the swap alone sets the pace. At 144 Hz, or with a rate of 0 for unknown, this
        // is false and run sleeps as well. The limit of 61 leaves room for rates reported slightly
        // above 60.
        vsyncPaces_ =
            vsync_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 && mode.refresh_rate <= 61;
        uint32_t id = gles2::newContextId();
        renderer_ = std::make_unique<WindowRenderer>(window_, context_, id);
        if (!renderer_->isReady()) return false;
        auto* director = Director::getInstance();
        director->setFrameSize(drawableSize(window_));
        // The director gets a plain pointer while renderer_ keeps the ownership; run takes the
        // pointer back when its loop ends.
        director->setRenderer(renderer_.get());
        log("desktop: window %dx%d, %s, vsync %s", w, h, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            vsync_ ? "on" : "off");
        // From here on SDL sends SDL_TEXTINPUT events, the source of typed characters in
        // pumpEvents.
        SDL_StartTextInput();
        return true;
    }

    // Each turn handles the waiting events, runs one frame with the measured time and then sleeps
    // if vsync doesn't set the pace. A maxFrames of 0 or less means no limit.
    int run(long maxFrames, FrameReport& report) {
        auto* director = Director::getInstance();
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        uint64_t last = SDL_GetPerformanceCounter();
        long frames = 0;
        while (!quit_ && !director->hasEnded()) {
            pumpEvents();
            // Tested again so that no further frame is drawn once the window has been closed.
            if (quit_) break;
            uint64_t now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / double(frequency);
            last = now;
            // A stall (debugger, dragged window) must not fast-forward the game.
            dt = std::min(dt, 0.25);
            report.frameBegins();
            director->mainLoop(dt);
            report.frameEnds(renderer_.get());
            ++frames;
            if (maxFrames > 0 && frames >= maxFrames) break;
            // A minimised window sleeps here too, since swapping its buffers may no longer wait
            // for the screen.
            if (!vsyncPaces_ || minimised_) pace(now, frequency, director->getAnimationInterval());
        }
        log("desktop: %ld frame(s) drawn", frames);
        report.finish();
        director->setRenderer(nullptr);
        return 0;
    }

private:
    // Sleeps until one frame interval after `frameStart`.
    static void pace(uint64_t frameStart, uint64_t frequency, double interval) {
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(frequency);
        // `spent` covers the whole frame, drawing and swap included. With an interval of 16.7 ms
        // and 5 ms spent, 11.7 ms remain and the delay is cut to 11. A rest of up to 1 ms is not
        // slept at all.
        double rest = interval - spent;
        if (rest > 0.001) SDL_Delay(Uint32(rest * 1000));
    }

    void pumpEvents() {
        auto* director = Director::getInstance();
        SDL_Event event;
        // Empties the queue before the frame, so all input that has arrived by then takes effect
        // in it.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_WINDOWEVENT: windowEvent(event.window); break;
                case SDL_MOUSEBUTTONDOWN:
                    // mouseDown_ keeps the touch calls paired: a press begins a touch only if none
                    // is down, and a release ends one only if it is. Other buttons do nothing.
                    if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                        mouseDown_ = true;
                        director->getTouchDispatcher().touchBegan(kMouseTouchId,
                                                                  design(event.button.x, event.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Moving without the button held is no touch, as a finger can't hover.
                    if (mouseDown_)
                        director->getTouchDispatcher().touchMoved(kMouseTouchId,
                                                                  design(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                        mouseDown_ = false;
                        director->getTouchDispatcher().touchEnded(kMouseTouchId,
                                                                  design(event.button.x, event.button.y));
                    }
                    break;
                case SDL_KEYDOWN: keyDown(event.key); break;
                case SDL_TEXTINPUT: director->getTextInputDispatcher().insertText(event.text.text); break;
                default: break;
            }
        }
    }

    // Goes from window points to frame pixels, then to the game's design units. All mouse
    // positions pass through here.
    Vec2 design(int x, int y) const { return Director::getInstance()->convertToDesign(toFramePixels(window_, x, y)); }

    // Handles only keys with a function of their own. Characters come through SDL_TEXTINPUT, which
    // respects keyboard layout and input methods; inserting them here as well would double them.
    void keyDown(const SDL_KeyboardEvent& key) {
        auto* director = Director::getInstance();
        switch (key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                // A held key repeats its event. Back reacts to the first one only, so one long
                // press doesn't go back several times, while Backspace and Enter below do repeat.
                if (!key.repeat) director->getKeypadDispatcher().dispatchBack();
                break;
            case SDLK_BACKSPACE: director->getTextInputDispatcher().deleteBackward(); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: director->getTextInputDispatcher().returnPressed(); break;
            default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& window) {
        auto* director = Director::getInstance();
        switch (window.event) {
            // The drawable is measured anew because the event carries window points, not pixels.
            case SDL_WINDOWEVENT_SIZE_CHANGED: director->setFrameSize(drawableSize(window_)); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // minimised_ makes background and foreground calls alternate. SDL also reports
                // RESTORED when a maximised window returns to its normal size, and without the
                // flag that would bring the application to the foreground without a background
                // call before it.
                if (!minimised_) {
                    minimised_ = true;
                    if (auto* app = Application::getInstance()) app->enterBackground();
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (minimised_) {
                    minimised_ = false;
                    if (auto* app = Application::getInstance()) app->enterForeground();
                }
                break;
            case SDL_WINDOWEVENT_LEAVE:
                // A drag that leaves the window ends there, so no touch stays down for ever.
                if (mouseDown_) {
                    // Clearing the flag makes a later release of the button a no-op, so the touch
                    // isn't ended a second time after the cancel.
                    mouseDown_ = false;
                    int x = 0, y = 0;
                    // The leave event carries no position, so the last known one is asked for.
                    SDL_GetMouseState(&x, &y);
                    director->getTouchDispatcher().touchCancelled(kMouseTouchId, design(x, y));
                }
                break;
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<WindowRenderer> renderer_;
    bool sdlStarted_ = false;
    bool vsync_ = false;
    bool vsyncPaces_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace

}  // namespace engine

// Opens the report and the window, launches the application, then runs the loop. Returns 0 after a
// normal run, 1 if the launch reports failure and 2 if the report or the window can't be opened.
// Both pointers must be valid; the function behind `launch` may be empty.
extern "C" int zv_desktop_run(const engine::DesktopOptions* options, const std::function<bool()>* launch) {
    engine::FrameReport report;
    std::string error;
    if (!options->reportFrames.empty() && !report.open(options->reportFrames, error)) {
        engine::log("desktop: %s", error.c_str());
        return 2;
    }
    // A local object, so its destructor closes the window on every way out of this function.
    engine::Desktop desktop;
    if (!desktop.open(*options)) return 2;
    // Launching comes after open, so the application starts with the renderer and the frame size
    // already set on the director. An empty function skips this step.
    if (*launch && !(*launch)()) {
        engine::log("desktop: the application did not launch");
        return 1;
    }
    return desktop.run(options->frames, report);
}

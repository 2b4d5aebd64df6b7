// The page's side of the game (see WebPage.h): the WebGL context and renderer, the frame loop the
// browser drives, and the browser's input turned into the engine's touches, back key, text and
// lifecycle. Leans on emscripten's html5 API, the GLES2 renderer, the director and the
// application class.
#include "engine/backend/WebPage.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/SceneDump.h"
#include "engine/input/Touch.h"
#include "render/gles2/GLES2Renderer.h"
#include "render/gles2/GLResources.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// The mouse is one touch; a finger's id is the browser's identifier moved past it.
constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerId = 1;

class PageRenderer : public gles2::GLES2Renderer {
public:
    PageRenderer(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, uint32_t id) : GLES2Renderer(id), context_(context) {}

protected:
    bool prepareTarget(const DisplayMetrics& metrics) override {
        if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) return false;
        if (metrics.frameSize.width <= 0 || metrics.frameSize.height <= 0) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    // The browser shows the canvas once the frame's callback returns.

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
};

struct Page {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<PageRenderer> renderer;
    double lastFrameMs = 0;
    int frameWide = 0, frameHigh = 0;
    bool mouseDown = false;
    bool textFocused = false;
    bool hidden = false;
    bool firstFrameShown = false;
};

Page& page() {
    static Page* const instance = new Page();  // lives as long as the page
    return *instance;
}

// The canvas's drawing buffer follows its size on the page times the device pixel ratio, so a
// phone's screen gets one frame pixel per screen pixel.
void followCanvasSize() {
    double cssWide = 0, cssHigh = 0;
    emscripten_get_element_css_size(kCanvas, &cssWide, &cssHigh);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int wide = std::max(1, int(std::lround(cssWide * ratio)));
    const int high = std::max(1, int(std::lround(cssHigh * ratio)));
    Page& p = page();
    if (wide == p.frameWide && high == p.frameHigh) return;
    p.frameWide = wide;
    p.frameHigh = high;
    emscripten_set_canvas_element_size(kCanvas, wide, high);
    Director::getInstance()->setFrameSize(Size(float(wide), float(high)));
}

// A point on the canvas in CSS pixels, to the design point the game sees.
Vec2 design(double cssX, double cssY) {
    const double ratio = emscripten_get_device_pixel_ratio();
    return Director::getInstance()->convertToDesign(Vec2(float(cssX * ratio), float(cssY * ratio)));
}

// The hidden input that carries typing (and a phone's keyboard): focused while a text field of
// the game has the focus. Each input event's text goes to the game and the input is emptied,
// so it never holds more than the last keystroke.
EM_JS(void, zv_page_set_text_focus, (int focused), {
    let input = document.getElementById("zv-text");
    if (!input) {
        input = document.createElement("input");
        input.id = "zv-text";
        input.type = "text";
        input.autocomplete = "off";
        input.setAttribute("autocapitalize", "off");
        input.setAttribute("aria-hidden", "true");
        input.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;";
        document.body.appendChild(input);
        input.addEventListener("beforeinput", (event) => {
            if (event.inputType === "deleteContentBackward") {
                _zv_page_delete_backward();
                event.preventDefault();
            }
        });
        input.addEventListener("input", () => {
            if (input.value.length) {
                const size = lengthBytesUTF8(input.value) + 1;
                const text = _malloc(size);
                stringToUTF8(input.value, text, size);
                _zv_page_insert_text(text);
                _free(text);
            }
            input.value = "";
        });
        input.addEventListener("keydown", (event) => {
            if (event.key === "Enter") {
                _zv_page_return_pressed();
                event.preventDefault();
            } else if (event.key === "Backspace" && !input.value.length) {
                _zv_page_delete_backward();
                event.preventDefault();
            }
        });
    }
    if (focused) input.focus({preventScroll : true});
    else input.blur();
})

// The browser's back goes to the game as the back key, and the page stays: one history entry
// of our own is kept on top to be popped.
EM_JS(void, zv_page_watch_history_back, (), {
    history.pushState({zolvara : true}, "");
    window.addEventListener("popstate", () => {
        history.pushState({zolvara : true}, "");
        _zv_page_back();
    });
})

// The page learns when the first frame is on the canvas (milliseconds after navigation).
EM_JS(void, zv_page_first_frame, (double ms), {
    Module.zvFirstFrameMs = ms;
    console.log("web: first frame " + ms.toFixed(1) + " ms after navigation");
    if (Module.onFirstFrame) Module.onFirstFrame();
})

// Called after every input event (still inside the browser's handler, so a phone lets the
// keyboard open) and every frame: the hidden input follows the game's text focus.
void followTextFocus() {
    const bool focused = Director::getInstance()->getTextInputDispatcher().getFocus() != nullptr;
    Page& p = page();
    if (focused == p.textFocused) return;
    p.textFocused = focused;
    zv_page_set_text_focus(focused ? 1 : 0);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    auto& touches = Director::getInstance()->getTouchDispatcher();
    Page& p = page();
    const Vec2 at = design(event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            p.mouseDown = true;
            touches.touchBegan(kMouseTouchId, at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (p.mouseDown) touches.touchMoved(kMouseTouchId, at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!p.mouseDown) return EM_FALSE;
            p.mouseDown = false;
            touches.touchEnded(kMouseTouchId, at);
            break;
        default: return EM_FALSE;
    }
    followTextFocus();
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    auto& touches = Director::getInstance()->getTouchDispatcher();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        const int id = kFirstFingerId + int(point.identifier);
        const Vec2 at = design(point.targetX, point.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: touches.touchBegan(id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: touches.touchMoved(id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: touches.touchEnded(id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: touches.touchCancelled(id, at); break;
            default: break;
        }
    }
    followTextFocus();
    // Handled: the browser neither scrolls nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (std::string(event->key) != "Escape" || event->repeat) return EM_FALSE;
    Director::getInstance()->getKeypadDispatcher().dispatchBack();
    followTextFocus();
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page& p = page();
    if (bool(event->hidden) == p.hidden) return EM_FALSE;
    p.hidden = event->hidden;
    if (auto* app = Application::getInstance()) {
        if (p.hidden)
            app->enterBackground();
        else
            app->enterForeground();
    }
    // Back from the background, the time away must not fast-forward the game.
    p.lastFrameMs = emscripten_get_now();
    return EM_FALSE;
}

void frame() {
    Page& p = page();
    auto* director = Director::getInstance();
    if (director->hasEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    followCanvasSize();
    const double now = emscripten_get_now();
    // A stall (a background tab, a debugger) must not fast-forward the game.
    const double dt = std::min((now - p.lastFrameMs) / 1000.0, 0.25);
    p.lastFrameMs = now;
    director->mainLoop(dt);
    followTextFocus();
    if (!p.firstFrameShown) {
        p.firstFrameShown = true;
        zv_page_first_frame(emscripten_get_now());
    }
}

}  // namespace

int runWebPage(const std::function<bool()>& launch) {
    Page& p = page();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE;  // the clipping nodes draw through the stencil
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;  // WebGL 1 is OpenGL ES 2
    p.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (p.context <= 0 || emscripten_webgl_make_context_current(p.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        log("web: no WebGL on this page");
        return 2;
    }
    p.renderer = std::make_unique<PageRenderer>(p.context, gles2::newContextId());
    if (!p.renderer->isReady()) return 2;
    followCanvasSize();
    auto* director = Director::getInstance();
    director->setRenderer(p.renderer.get());
    log("web: canvas %dx%d, %s", p.frameWide, p.frameHigh, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!launch()) {
        log("web: the application did not launch");
        return 1;
    }

    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    // Moves and the release are followed beyond the canvas, so a drag that leaves it still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    zv_page_watch_history_back();

    p.lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}

}  // namespace engine

// The hidden input's and the history's events (called from the page's script above).
extern "C" {
EMSCRIPTEN_KEEPALIVE void zv_page_insert_text(const char* utf8) {
    engine::Director::getInstance()->getTextInputDispatcher().insertText(utf8);
}
EMSCRIPTEN_KEEPALIVE void zv_page_delete_backward() {
    engine::Director::getInstance()->getTextInputDispatcher().deleteBackward();
}
EMSCRIPTEN_KEEPALIVE void zv_page_return_pressed() {
    engine::Director::getInstance()->getTextInputDispatcher().returnPressed();
    engine::followTextFocus();
}
EMSCRIPTEN_KEEPALIVE void zv_page_back() {
    engine::Director::getInstance()->getKeypadDispatcher().dispatchBack();
}
// The running scene as the headless driver's dump-scene writes it (the page's tests read it).
EMSCRIPTEN_KEEPALIVE const char* zv_page_dump_scene() {
    static std::string dump;
    dump = engine::dumpSceneJson();
    return dump.c_str();
}
}

// The phone's side of the engine's GL view: what the host's renderer and view call, in plain C++
// (the exported JNI functions that forward here live beside the phone library's own source).
// The host creates its rendering surface, then calls one frame per vsync, and hands touches,
// keys and pause/resume over; every call comes on the host's renderer thread, which is the
// engine's main thread. Leans on engine::Director, engine::Application and engine::Clock; the
// renderer is GLES2 on the GL context current at surface creation, or null when none is current.
#pragma once

#include <functional>

namespace engine {
class Application;
}

namespace engine::android {

// Makes the one application object of the process; the game registers it before the first
// surface. The glue keeps what it returns for the life of the process (never destroyed).
using ApplicationFactory = std::function<Application*()>;
void setApplicationFactory(ApplicationFactory factory);
bool hasApplicationFactory();

// The host's surface was created, `width` x `height` pixels. The first time: frame size,
// renderer, the application object from the factory, its launch, and the loop starts. Later
// (the GL context was lost): a renderer on the new context (textures and programs upload again
// by themselves), the standard shaders rebuilt, the come-to-foreground event posted; no new
// application object. False when the first launch failed (no factory, bad size, launch false).
bool surfaceCreated(int width, int height);
// The surface's size changed (rotation, split screen): the new frame size in pixels.
void surfaceChanged(int width, int height);
// One frame of the host's render callback: Director::mainLoop with the time since the last
// frame on engine::Clock's monotonic seconds (held to 0 .. 0.25 s, so a stall does not
// fast-forward the game). Nothing before launch or after the director ended.
void renderFrame();

// A finger `id` at a point in surface pixels (top left origin), to design units.
void touchBegan(int id, float x, float y);
void touchMoved(int id, float x, float y);
void touchEnded(int id, float x, float y);
void touchCancelled(int id, float x, float y);

// The host's key codes the engine takes.
constexpr int kKeyCodeBack = 4;
// A key pressed: the back key goes to the back-key handlers and is taken (true); other keys
// are left to the host (false).
bool keyDown(int keyCode);

// The activity paused / resumed: the application's background and foreground handlers. A
// resume with no pause before it (the host resumes once before its first surface) does nothing.
void pause();
void resume();

// --- State, for the host's diagnostics and tests ---------------------------------------------
// How many application objects the factory made (1 after launch, for ever).
int applicationsCreated();
// How many surfaces were created so far (first one included).
int surfacesCreated();
// "gles2" or "null": the renderer the last surface got; "" before the first.
const char* rendererName();
bool isLaunched();
bool isPaused();

}  // namespace engine::android

// The game in a browser page (a WebAssembly build): WebGL on the page's canvas, which fills the
// page held upright at the screen's device pixel ratio and follows its size; mouse and touch
// (each finger with its own id) as touches; Escape and the browser's back as the back key; the
// page hidden or shown as the application going to the background or coming back; the focused
// text field typed through a hidden input, so a phone's own keyboard comes up; fullscreen when
// the page asks for it. Frames are driven by the browser (requestAnimationFrame) on the one
// thread a page has.
#pragma once

#include <functional>

namespace engine {

// Makes the GL context and renderer, hands the frame size to the director, calls `launch` (the
// application's start; false stops) and gives the frames to the browser. Returns at once; the
// page then runs until it is closed. 1 when launching failed, 2 when there is no WebGL.
int runWebPage(const std::function<bool()>& launch);

}  // namespace engine

// The desktop run: an SDL2 window with an OpenGL ES 2 context (through EGL, which also works
// under Xvfb), the GLES2 renderer, and the platform side of input: the left mouse button as one
// touch, Escape (and the Android back key SDL reports) as the back key, typed text, Backspace
// and Return to the focused text field. The window's drawable size in pixels is the director's
// frame size, also after a resize; minimising sends the application to the background.
// Frames are paced by vsync, or by sleeping to the director's frame interval without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct DesktopOptions {
    // Window points (pixels at 1x): a phone held upright, as every screen is laid out for one.
    // Shrunk, shape kept, when the screen it opens on is smaller (fitWindowToScreen); resizable.
    Size windowSize{576, 1024};
    std::string title;
    // Stop after this many frames (0: run until the window is closed or the director ends).
    long frames = 0;
    bool vsync = true;
    std::string dataDir;       // --data-dir DIR: the writable directory (empty: the program's default)
    std::string resourcesDir;  // --resources DIR: the resource root (empty: the program's default)
    std::string reportFrames;  // --report-frames FILE: a line per frame and a summary (FrameReport.h)
};

// Parses the desktop program's arguments: --frames N (a whole number from 1 to 1000000000),
// --data-dir DIR, --resources DIR and --report-frames FILE (never an empty word); a flag the window does not know goes
// to the layer that registered it (DriverFlags.h). False with an error text otherwise.
bool parseDesktopArguments(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

// The size a window of `wanted` points opens at on a screen whose usable area is `usable`: the
// same shape, shrunk until a tenth of the area is left over for the window's own frame when it
// would not fit, never grown. A size of 0 means unknown and keeps `wanted`.
Size fitWindowToScreen(const Size& wanted, const Size& usable);

// Opens the window and its context, hands the frame size and the renderer to the director,
// calls `launch` (the application's start: design resolution, first scene; false stops the
// run), and runs the loop. Returns 0 on a normal end, 1 when launching failed, 2 when no
// window or GL context could be made.
int runDesktop(const DesktopOptions& options, const std::function<bool()>& launch);

}  // namespace engine

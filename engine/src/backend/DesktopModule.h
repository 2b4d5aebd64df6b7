// The desktop's window and sound (SDL2, SDL2_mixer and the many libraries behind them: X11,
// Wayland, PulseAudio, JACK, FluidSynth, ...) are built as a module of their own,
// libzv_desktop.so, and loaded the first time a window or the mixer is wanted. A headless run
// and the phone library never load them: every library a process loads at start costs it time,
// and every library in its global scope makes each later symbol look-up longer (Mesa's EGL
// driver, loaded by a headless GLES2 run, looks up tens of thousands). The module resolves the
// engine's symbols against the program, which exports them for it. Internal to the engine.
#pragma once

#include <functional>

namespace engine {
class AudioBackend;
struct DesktopOptions;
}  // namespace engine

// What the module defines (C names, looked up by name after loading it).
extern "C" {
// runDesktop's work: opens the window, launches, runs the loop.
int zv_desktop_run(const engine::DesktopOptions* options, const std::function<bool()>* launch);
// A mixer backend (the caller owns it), or none when the audio device or the mixer can't be opened.
engine::AudioBackend* zv_desktop_make_mixer();
}

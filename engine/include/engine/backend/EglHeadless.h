// Renderers for runs without a window: "null" (nothing drawn, everything counted) and "gles2"
// (OpenGL ES 2 through EGL on Mesa's surfaceless platform, drawing into an offscreen
// framebuffer sized to each frame; software rendering, no X server), and saving the last frame
// as a PNG. Used by the headless driver, the pixel tests and the benchmarks.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Renderer;

// "null" or "gles2"; none (and a log line) for another name or when no EGL context can be made.
std::unique_ptr<Renderer> createHeadlessRenderer(const std::string& kind);

// Writes the renderer's last finished frame as an RGBA PNG at a full path. False with `error`
// set when the renderer draws no pixels (null), no frame was drawn yet, or the file cannot be written.
bool saveScreenshot(Renderer& renderer, const std::string& path, std::string& error);
bool saveScreenshot(Renderer& renderer, const std::string& path);

}  // namespace engine

// The renderer interface the scene graph draws into. Backends (GLES2, null) implement it.
#pragma once

namespace engine {

struct DisplayMetrics;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame for a screen of these metrics (clears, sets the projection).
    virtual void beginFrame(const DisplayMetrics& metrics) = 0;
    // Flushes what is batched and finishes the frame.
    virtual void endFrame() = 0;
};

}  // namespace engine

// The OpenGL ES 2 renderer: uploads the frame's quads into one vertex buffer, draws the shared
// batches from their offsets in it with one glDrawElements each, clips with
// the stencil buffer (one bit per nested mask), and reads the finished frame back. It draws into
// whatever framebuffer its owner provides: the window's (desktop) or an offscreen one (headless).
// Internal; made by the EGL headless backend and the SDL2 window.
#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine::gles2 {

class GLES2Renderer : public Renderer {
public:
    // Call with the context current: sets up buffers and the standard GL state.
    explicit GLES2Renderer(uint32_t contextId);
    ~GLES2Renderer() override;
    const char* getName() const override { return "gles2"; }
    bool drawsPixels() const override { return true; }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void finish() override;
    bool isReady() const { return ready_; }

protected:
    // Makes the context current and binds the framebuffer the frame goes to (sized for `metrics`).
    virtual bool prepareTarget(const DisplayMetrics& metrics) = 0;
    // Shows the frame (swaps buffers for a window; nothing offscreen).
    virtual void presentFrame() {}

    void onBeginFrame(const DisplayMetrics& metrics) override;
    void onEndFrame() override;
    void uploadQuads(const Quad* quads, size_t count) override;
    void drawBatch(const Batch& batch) override;
    void onClip(ClipStep step, int level, const std::vector<ClipState>& clips) override;
    // A picture not decoded yet starts decoding on a worker thread while the rest of the frame is
    // recorded and the batches before it are drawn (compiling their programs, for one).
    void onBatchTexture(Texture2D& texture) override;

    uint32_t contextId() const { return contextId_; }
    void releaseGL();

private:
    void applyClipState(int level, const std::vector<ClipState>& clips);
    void setBlend(const BlendFunc& blend);

    uint32_t contextId_;
    bool ready_ = false;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    float mvp_[16] = {};
    uint64_t mvpRevision_ = 0;
    BlendFunc blend_{0xffffffffu, 0xffffffffu};
    int targetWidth_ = 0, targetHeight_ = 0;
    bool frameValid_ = false;
};

}  // namespace engine::gles2

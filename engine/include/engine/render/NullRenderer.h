// The null renderer: no GL. It batches and counts exactly as the GL renderer does (draw calls,
// quads, clips) and keeps what the last frame drew, so tests and fast headless runs can check
// drawing without a GPU.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    // One draw call as recorded: its texture (may be none), program, blend, quads and the clip
    // depth it was drawn at (0: unclipped), and whether it only marked a stencil mask.
    struct DrawRecord {
        const Texture2D* texture;
        const GLProgram* program;
        BlendFunc blend;
        std::vector<Quad> quads;
        int clipDepth;
        bool mask;
    };

    NullRenderer() = default;
    const char* getName() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    // Keeps a copy of every draw call of the current and last frame (off by default: costs time).
    void setRecording(bool on) { recording_ = on; }
    // The draw calls of the last finished frame (when recording).
    const std::vector<DrawRecord>& getLastFrameDraws() const { return lastDraws_; }

protected:
    void onBeginFrame(const DisplayMetrics& metrics) override;
    void onEndFrame() override;
    void drawBatch(const Batch& batch) override;
    void onClip(ClipStep step, int level, const std::vector<ClipState>& clips) override;

private:
    bool recording_ = false;
    std::vector<DrawRecord> draws_, lastDraws_;
};

}  // namespace engine

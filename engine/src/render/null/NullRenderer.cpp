// The null renderer: the shared batching with nothing behind it but an optional record of
// each draw call (see NullRenderer.h).
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::onBeginFrame(const DisplayMetrics&) { draws_.clear(); }

void NullRenderer::onEndFrame() {
    lastDraws_.swap(draws_);
    draws_.clear();
}

void NullRenderer::drawBatch(const Batch& batch) {
    if (!recording_) return;
    const auto& clips = clipStates();
    bool mask = !clips.empty() && clips.back().drawingMask;
    draws_.push_back(DrawRecord{batch.texture, batch.program, batch.blend,
                                std::vector<Quad>(batch.quads, batch.quads + batch.count),
                                static_cast<int>(clips.size()), mask});
}

void NullRenderer::onClip(ClipStep, int, const std::vector<ClipState>&) {}

}  // namespace engine

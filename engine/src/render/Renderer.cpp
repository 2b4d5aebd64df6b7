// The shared half of every renderer: the frame's quads and the batches over them (merged while
// texture, program and blend stay the same), the stack of stencil clips, the record of the frame
// drawn at its end, and the per-frame counts. Backends only turn the upload, a batch or a clip
// step into GPU work (or, for the null backend, into nothing).
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// 16-bit indices reach 65536 vertices: 16384 quads is the most one draw call can take.
constexpr size_t kMaxQuadsPerDraw = 16384;

}  // namespace

// clips_ never outgrows its reservation because beginClipMask refuses a clip beyond kMaxClipDepth.
// quads_ may grow and move during a frame, which is why a Command stores the index of its first
// quad and not a pointer.
Renderer::Renderer() {
    quads_.reserve(1024);
    commands_.reserve(64);
    clips_.reserve(kMaxClipDepth);
    drawnClips_.reserve(kMaxClipDepth);
}

// Commands and the open batch hold separate references, so both sets are given back.
// requestedProgram_ is a plain pointer used for comparison and owns nothing.
Renderer::~Renderer() {
    releaseRecorded();
    if (batchTexture_) batchTexture_->release();
    if (batchProgram_) batchProgram_->release();
}

void Renderer::beginFrame(const DisplayMetrics& metrics) {
    metrics_ = metrics;
    frame_ = FrameStats{};
    // What a frame left unfinished is dropped, never drawn into this one.
    releaseRecorded();
    quads_.clear();
    // Has to drop to 0 together with the quads: the pending count is quads_.size() - batchFirst_
    // in size_t and would wrap around if the start lay beyond the end.
    batchFirst_ = 0;
    if (!clips_.empty()) {
        log("renderer: %zu clip(s) left open by the last frame; closing them", clips_.size());
        clips_.clear();
    }
    drawnClips_.clear();
    onBeginFrame(metrics);
}

// The order matters: the last batch and the missing clip ends must be in the record before it is
// replayed, and the counts are copied last so that they include the vertex upload.
void Renderer::endFrame() {
    flush();
    while (!clips_.empty()) {
        log("renderer: a clip was not closed before the end of the frame");
        endClip();
    }
    // Forget the batch key, so nothing stays held between frames.
    assignRetained(batchTexture_, static_cast<Texture2D*>(nullptr));
    assignRetained(batchProgram_, static_cast<GLProgram*>(nullptr));
    requestedProgram_ = nullptr;
    // Textures and programs are still alive here although the batch key was just dropped, because
    // flush retained them once more for each recorded draw.
    drawRecorded();
    onEndFrame();
    lastFrame_ = frame_;
    ++frameCount_;
}

void Renderer::drawRecorded() {
    // All batches share this one upload and find their part through the first index, so it must
    // come before any drawBatch.
    if (!quads_.empty()) {
        uploadQuads(quads_.data(), quads_.size());
        ++frame_.vertexUploads;
    }
    // The replay rebuilds the clip stack step by step, so each backend call sees the clips as they
    // stood at that point of the frame. clips_ itself is already empty by now.
    drawnClips_.clear();
    for (const Command& c : commands_) {
        if (c.kind == Command::Kind::Draw) {
            drawBatch(Batch{c.texture, c.program, c.blend, quads_.data() + c.first, c.first, c.count});
            continue;
        }
        switch (c.step) {
            case ClipStep::BeginMask: {
                ClipState state;
                state.alphaThreshold = c.alphaThreshold;
                state.drawingMask = true;
                drawnClips_.push_back(state);
                onClip(c.step, static_cast<int>(drawnClips_.size()), drawnClips_);
                break;
            }
            case ClipStep::BeginContent:
                // back() has an element here and at End: beginClipContent and endClip record a
                // step only while a clip is open, and the replay pushes and pops in the recorded
                // order.
                drawnClips_.back().drawingMask = false;
                drawnClips_.back().inverted = c.inverted;
                onClip(c.step, static_cast<int>(drawnClips_.size()), drawnClips_);
                break;
            case ClipStep::End:
                // Called before the pop, so the depth passed still counts the clip being closed:
                // ending the inner of two nested clips reports 2, not 1.
                onClip(c.step, static_cast<int>(drawnClips_.size()), drawnClips_);
                drawnClips_.pop_back();
                break;
        }
    }
    releaseRecorded();
}

void Renderer::releaseRecorded() {
    for (const Command& c : commands_) {
        if (c.texture) c.texture->release();
        if (c.program) c.program->release();
    }
    commands_.clear();
}

// An explicit program wins. The result can still be null when the cache has no such standard
// program; flush then skips the batch.
GLProgram* Renderer::resolveProgram(Texture2D* texture, GLProgram* program) const {
    if (program) return program;
    using Standard = ShaderCache::Standard;
    const Standard id = !texture                                                   ? Standard::PositionColor
                        : texture->getPixelFormat() == Texture2D::PixelFormat::A8 ? Standard::PositionTextureA8Color
                                                                                   : Standard::PositionTextureColor;
    return ShaderCache::getInstance()->getStandardProgram(id);
}

// The returned pointer leads into quads_ and holds only until the next allocation, which may move
// the storage. The caller fills all `count` quads. A count above kMaxQuadsPerDraw is not split
// here; submitQuads cuts its input first.
Quad* Renderer::allocateQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, size_t count) {
    if (count == 0) return nullptr;
    // The merge test compares what the caller asked for; the standard program is looked up
    // only when a new batch starts, so a run of sprites costs one comparison each.
    size_t pending = quads_.size() - batchFirst_;
    if (pending == 0 || texture != batchTexture_ || program != requestedProgram_ || !(blend == batchBlend_) ||
        pending + count > kMaxQuadsPerDraw) {
        // Must run before the key changes, since it records the pending quads under the old
        // texture, program and blend. With 16000 quads pending, 384 more still fit the limit of
        // 16384, while 500 more end the batch here.
        flush();
        assignRetained(batchTexture_, texture);
        // Keeps the caller's argument, null included. Comparing null with the resolved
        // batchProgram_ instead would start a new batch at every call.
        requestedProgram_ = program;
        assignRetained(batchProgram_, resolveProgram(texture, program));
        batchBlend_ = blend;
        if (texture) onBatchTexture(*texture);
    }
    size_t at = quads_.size();
    quads_.resize(at + count);
    frame_.quads += static_cast<uint32_t>(count);
    return quads_.data() + at;
}

void Renderer::submitQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                           size_t count) {
    while (count > 0) {
        // 40000 quads go out as 16384, 16384 and 7232.
        size_t part = std::min(count, kMaxQuadsPerDraw);
        Quad* out = allocateQuads(texture, program, blend, part);
        std::memcpy(static_cast<void*>(out), quads, part * sizeof(Quad));
        quads += part;
        count -= part;
    }
}

void Renderer::flush() {
    size_t count = quads_.size() - batchFirst_;
    if (count == 0) return;
    if (!batchProgram_) {
        log("renderer: no program for a batch of %zu quad(s); skipped", count);
        // Cuts the skipped quads off the end, so they are not uploaded and the next allocation
        // sees nothing pending and looks the program up again.
        quads_.resize(batchFirst_);
        return;
    }
    // These references belong to the command and are returned by releaseRecorded, so the caller
    // may let go of a texture before the frame is drawn.
    if (batchTexture_) batchTexture_->retain();
    batchProgram_->retain();
    commands_.push_back(Command{Command::Kind::Draw, batchTexture_, batchProgram_, batchBlend_, batchFirst_, count,
                                ClipStep::BeginMask, 1, false});
    ++frame_.drawCalls;
    batchFirst_ = quads_.size();
}

// Callers flush first; otherwise quads submitted before the clip step would be recorded, and
// drawn, after it.
void Renderer::recordClip(ClipStep step, float alphaThreshold, bool inverted) {
    commands_.push_back(
        Command{Command::Kind::Clip, nullptr, nullptr, BlendFunc{}, 0, 0, step, alphaThreshold, inverted});
}

// On false nothing was pushed, so the caller must not pair it with endClip, which would close the
// enclosing clip instead.
bool Renderer::beginClipMask(float alphaThreshold) {
    if (static_cast<int>(clips_.size()) >= kMaxClipDepth) {
        log("renderer: more than %d nested clips; the clip is ignored", kMaxClipDepth);
        return false;
    }
    flush();
    ClipState state;
    state.alphaThreshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    state.drawingMask = true;
    clips_.push_back(state);
    ++frame_.clips;
    recordClip(ClipStep::BeginMask, state.alphaThreshold, false);
    return true;
}

void Renderer::beginClipContent(bool inverted) {
    // drawingMask goes false once content begins, so a second call for the same clip is refused as
    // well.
    if (clips_.empty() || !clips_.back().drawingMask) {
        log("renderer: clip content begun without a mask");
        return;
    }
    flush();
    clips_.back().drawingMask = false;
    clips_.back().inverted = inverted;
    recordClip(ClipStep::BeginContent, clips_.back().alphaThreshold, inverted);
}

void Renderer::endClip() {
    if (clips_.empty()) {
        log("renderer: endClip without a clip");
        return;
    }
    flush();
    recordClip(ClipStep::End, clips_.back().alphaThreshold, clips_.back().inverted);
    clips_.pop_back();
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
    return false;
}

}  // namespace engine

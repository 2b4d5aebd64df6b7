// The renderer the scene graph draws into: nodes hand it textured, coloured quads in world
// design units, and it merges consecutive quads that share a texture, a program and a blend
// function into one draw call. It also owns stencil clipping (nested masks), per-frame counts of
// draw calls and quads, and reading back the finished frame for screenshots.
//
// A frame is recorded first and drawn at its end: every quad of the frame goes into one buffer,
// uploaded to the GPU once, and each batch is drawn from its offset in it, with the clip steps
// replayed between the batches in the order they were asked for.
//
// Backends (render/gles2: OpenGL ES 2; render/null: nothing drawn, everything counted) derive
// from it and implement the protected hooks; the batching itself is shared, so the null backend
// counts exactly the draw calls the GL one makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DisplayMetrics.h"

namespace engine {

class Texture2D;
class GLProgram;

// Blend factors, with the numbers GL uses, so a BlendFunc goes to the GPU as it is.
namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;
    // Textures are kept with premultiplied alpha, so this is the normal "over" blend.
    static constexpr BlendFunc alphaPremultiplied() { return {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}; }
    // Light effects: the source is added to what is there.
    static constexpr BlendFunc additive() { return {blend::ONE, blend::ONE}; }
    static constexpr BlendFunc disable() { return {blend::ONE, blend::ZERO}; }
};

// One corner of a quad: world position (design units), colour (premultiplied by its alpha when
// the texture is), texture coordinate (0-1, v = 0 at the top row of the image).
struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
};

// Corners in this order; the two triangles are (bl, br, tl) and (tl, br, tr).
struct Quad {
    Vertex bl, br, tl, tr;
};

struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t clips = 0;          // stencil masks drawn
    uint32_t vertexUploads = 0;  // buffers of quads handed to the backend (one a frame that drew any)
    uint32_t textureUploads = 0;  // textures whose pixels went to the GPU (none on the null backend)
    constexpr bool operator==(const FrameStats&) const = default;
};

class Renderer {
public:
    static constexpr int kMaxClipDepth = 8;  // one stencil bit per nested mask

    virtual ~Renderer();
    // "gles2" or "null".
    virtual const char* getName() const = 0;
    // Whether pixels really exist (screenshots, pixel reads).
    virtual bool drawsPixels() const = 0;

    // Starts a frame for a screen of these metrics: clears it, sets the projection from design
    // units to the frame's pixels, resets the frame's counts.
    virtual void beginFrame(const DisplayMetrics& metrics);
    // Draws the recorded frame (one vertex upload, then the batches and clip steps in order) and
    // finishes it; its counts become getLastFrameStats().
    virtual void endFrame();
    // Waits until the frames finished so far are really drawn (a GL driver may still be drawing
    // them on its own threads when endFrame returns).
    virtual void finish() {}
    // Colour the frame is cleared to (default opaque black).
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    // --- Quads -----------------------------------------------------------------------------
    // Room for `count` quads at the end of the batch, to be filled in by the caller before the
    // next renderer call. A change of texture, program or blend function ends the current batch
    // (one draw call) first. `texture` none: untextured quads; `program` none: the standard
    // program for the texture's format (position-colour when there is no texture). The pointer
    // stays valid until the next renderer call.
    Quad* allocateQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, size_t count);
    // Copies `count` quads into the batch (same merging as allocateQuads).
    void submitQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads, size_t count);
    // Ends the batch being gathered (it becomes a draw call if it holds anything), so that what
    // follows never merges with it.
    void flush();

    // --- Stencil clipping ------------------------------------------------------------------
    // Everything drawn between beginClipMask and beginClipContent only marks the mask (nothing
    // reaches the screen). `alphaThreshold` 1: whole quads mark; below 1: only texels whose alpha
    // is above it. False (and nothing changes) when kMaxClipDepth masks are already open.
    bool beginClipMask(float alphaThreshold);
    // What follows is drawn only inside the mask (outside it when `inverted`) and inside every
    // enclosing mask.
    void beginClipContent(bool inverted);
    // Closes the innermost mask; drawing is clipped by the enclosing ones again.
    void endClip();
    int getClipDepth() const { return static_cast<int>(clips_.size()); }

    // --- Counts and pictures ---------------------------------------------------------------
    // The frame being drawn so far.
    const FrameStats& getFrameStats() const { return frame_; }
    // The last finished frame.
    const FrameStats& getLastFrameStats() const { return lastFrame_; }
    uint64_t getFrameCount() const { return frameCount_; }
    // The metrics of the current (or last) frame.
    const DisplayMetrics& getMetrics() const { return metrics_; }
    // The pixels of the last finished frame, RGBA8, top row first. False when none exist.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

protected:
    Renderer();

    struct Batch {
        Texture2D* texture;
        GLProgram* program;  // never none: the standard program was substituted
        BlendFunc blend;
        const Quad* quads;  // the batch's quads, inside the frame's buffer
        size_t first;       // index of its first quad in the frame's buffer
        size_t count;
    };
    enum class ClipStep { BeginMask, BeginContent, End };
    struct ClipState {
        float alphaThreshold = 1;
        bool inverted = false;
        bool drawingMask = false;
    };

    // Backend hooks, all called while the frame is drawn at its end: onBeginFrame (from
    // beginFrame) prepares the target; uploadQuads hands over the frame's quads once, before any
    // batch; drawBatch makes one draw call; onClip changes the stencil state for clip level
    // `level` (1 = outermost); onEndFrame finishes.
    virtual void onBeginFrame(const DisplayMetrics& metrics) = 0;
    virtual void onEndFrame() = 0;
    virtual void uploadQuads(const Quad* quads, size_t count) {}
    virtual void drawBatch(const Batch& batch) = 0;
    virtual void onClip(ClipStep step, int level, const std::vector<ClipState>& clips) = 0;
    // The clips in force for the batch or clip step being drawn.
    const std::vector<ClipState>& clipStates() const { return drawnClips_; }
    // A backend counts each texture whose pixels it handed to the GPU while drawing the frame.
    void countTextureUpload() { ++frame_.textureUploads; }
    // Called while the frame is recorded, as a batch that draws from `texture` begins: a backend
    // that needs the pixels may start getting them ready before the frame is drawn.
    virtual void onBatchTexture(Texture2D& texture) {}

private:
    // One recorded step of the frame: a batch (its texture and program retained, so a node
    // dropped during the walk cannot free them before the frame is drawn) or a clip step.
    struct Command {
        enum class Kind { Draw, Clip } kind;
        Texture2D* texture;
        GLProgram* program;
        BlendFunc blend;
        size_t first, count;
        ClipStep step;
        float alphaThreshold;
        bool inverted;
    };

    GLProgram* resolveProgram(Texture2D* texture, GLProgram* program) const;
    void recordClip(ClipStep step, float alphaThreshold, bool inverted);
    void drawRecorded();
    void releaseRecorded();

    std::vector<Quad> quads_;  // every quad of the frame so far
    std::vector<Command> commands_;
    // The batch being gathered: its first quad, and its key (texture and program retained).
    size_t batchFirst_ = 0;
    Texture2D* batchTexture_ = nullptr;
    GLProgram* batchProgram_ = nullptr;
    GLProgram* requestedProgram_ = nullptr;  // as asked (none: the standard one)
    BlendFunc batchBlend_;
    std::vector<ClipState> clips_;       // as recorded so far
    std::vector<ClipState> drawnClips_;  // as the frame is drawn
    FrameStats frame_, lastFrame_;
    uint64_t frameCount_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    DisplayMetrics metrics_;
};

}  // namespace engine

// The GLES2 renderer (see GLES2Renderer.h).
#include "render/gles2/GLES2Renderer.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "render/gles2/GLResources.h"

namespace engine::gles2 {
namespace {

constexpr size_t kMaxQuads = 16384;
// A picture file's texture that no frame drew for this long gives its GPU memory back.
constexpr uint64_t kIdleTextureFrames = 120;  // 2 s at 60 frames a second
constexpr uint64_t kIdleTextureCheckFrames = 30;

}  // namespace

GLES2Renderer::GLES2Renderer(uint32_t contextId) : contextId_(contextId) {
    setCurrentContext(contextId_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The index pattern of every quad is fixed: upload it once for the largest batch.
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        auto base = uint16_t(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = base;
        i[1] = uint16_t(base + 1);
        i[2] = uint16_t(base + 2);
        i[3] = uint16_t(base + 2);
        i[4] = uint16_t(base + 1);
        i[5] = uint16_t(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture > 0 && Texture2D::getMaxTextureSize() == 0) Texture2D::setMaxTextureSize(maxTexture);
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) log("GLES2Renderer: GL setup failed");
}

GLES2Renderer::~GLES2Renderer() = default;

void GLES2Renderer::releaseGL() {
    if (currentContext() != contextId_) return;
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    vertexBuffer_ = indexBuffer_ = 0;
}

void GLES2Renderer::onBeginFrame(const DisplayMetrics& metrics) {
    frameValid_ = prepareTarget(metrics);
    if (!frameValid_) return;
    setCurrentContext(contextId_);
    targetWidth_ = int(metrics.frameSize.width);
    targetHeight_ = int(metrics.frameSize.height);
    glViewport(0, 0, targetWidth_, targetHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glEnable(GL_BLEND);
    blend_ = BlendFunc{0xffffffffu, 0xffffffffu};
    const Color4F& c = getClearColor();
    glClearColor(c.r, c.g, c.b, c.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Design units to clip space: x' = x * scale * 2 / width - 1 (likewise y); column-major.
    float scale = metrics.scale > 0 ? metrics.scale : 1;
    float m[16] = {};
    m[0] = targetWidth_ > 0 ? 2 * scale / float(targetWidth_) : 0;
    m[5] = targetHeight_ > 0 ? 2 * scale / float(targetHeight_) : 0;
    m[10] = 1;
    m[12] = -1 - metrics.visibleOrigin.x * m[0];
    m[13] = -1 - metrics.visibleOrigin.y * m[5];
    m[15] = 1;
    if (std::memcmp(m, mvp_, sizeof m) != 0) {
        std::memcpy(mvp_, m, sizeof m);
        ++mvpRevision_;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void GLES2Renderer::onEndFrame() {
    if (!frameValid_) return;
    glFlush();
    presentFrame();
    // Now and then, the pictures no frame drew for a while (a screen left behind) leave the GPU.
    const uint64_t frame = getFrameCount() + 1;
    if (frame % kIdleTextureCheckFrames == 0 && frame > kIdleTextureFrames)
        releaseIdleTextures(frame - kIdleTextureFrames);
}

void GLES2Renderer::finish() {
    if (frameValid_ && currentContext() == contextId_) glFinish();
}

void GLES2Renderer::onBatchTexture(Texture2D& texture) {
    const bool uploaded = texture.getBackendName() != 0 && texture.getBackendContext() == contextId_ &&
                          texture.getUploadedRevision() == texture.getRevision();
    if (!uploaded && !texture.hasPixels()) texture.decodeAhead();
}

void GLES2Renderer::setBlend(const BlendFunc& blend) {
    if (blend == blend_) return;
    glBlendFunc(blend.src, blend.dst);
    blend_ = blend;
}

void GLES2Renderer::uploadQuads(const Quad* quads, size_t count) {
    if (!frameValid_) return;
    // A new store every frame: the driver need not wait for the last frame's draws to finish.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Quad)), quads, GL_STREAM_DRAW);
}

void GLES2Renderer::drawBatch(const Batch& batch) {
    if (!frameValid_) return;
    GLProgram* program = batch.program;
    const auto& clips = clipStates();
    // Inside a mask with a threshold, texels at or below it must leave no mark: draw them with
    // the alpha-testing program instead of the node's own.
    if (!clips.empty() && clips.back().drawingMask && clips.back().alphaThreshold < 1 && batch.texture) {
        if (GLProgram* test =
                ShaderCache::getInstance()->getStandardProgram(ShaderCache::Standard::PositionTextureAlphaTest)) {
            test->setUniform1f(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, clips.back().alphaThreshold);
            program = test;
        }
    }
    if (batch.texture) program->applyTexelSize(batch.texture->getPixelsWide(), batch.texture->getPixelsHigh());
    if (!useProgram(*program, mvp_, mvpRevision_)) return;
    if (batch.texture) {
        batch.texture->setLastDrawnFrame(getFrameCount() + 1);
        bool uploaded = false;
        bindTexture(*batch.texture, &uploaded);
        if (uploaded) countTextureUpload();
    }
    setBlend(batch.blend);

    // The batch's quads start `first` quads into the frame's buffer; the fixed index pattern
    // counts from there.
    const size_t base = batch.first * sizeof(Quad);
    auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    // A program with a second coordinate (two-texture effects) reads the first one again;
    // other programs leave it off, so the vertex stage fetches nothing it does not use.
    if (program->getVertexSource().find(GLProgram::ATTRIBUTE_NAME_TEX_COORD2) != std::string::npos) {
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD2);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD2, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, u)));
    } else {
        glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD2);
    }
    glDrawElements(GL_TRIANGLES, GLsizei(batch.count * 6), GL_UNSIGNED_SHORT, nullptr);
}

void GLES2Renderer::applyClipState(int level, const std::vector<ClipState>& clips) {
    if (level <= 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    const ClipState& state = clips[size_t(level) - 1];
    GLuint bit = 1u << (level - 1);
    if (state.drawingMask) {
        // The test never passes, so nothing reaches the colour buffer and every fragment that
        // survives the alpha test sets this level's bit.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(bit);
        glStencilFunc(GL_NEVER, GLint(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        return;
    }
    // Content: every level up to this one must agree (bit set inside, clear when inverted).
    GLuint mask = (bit << 1) - 1, ref = 0;
    for (int i = 0; i < level; ++i)
        if (!clips[size_t(i)].inverted) ref |= 1u << i;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GLES2Renderer::onClip(ClipStep step, int level, const std::vector<ClipState>& clips) {
    if (!frameValid_) return;
    GLuint bit = 1u << (level - 1);
    switch (step) {
        case ClipStep::BeginMask:
            // Start this level's bit from nothing (the clear obeys the stencil write mask).
            glEnable(GL_STENCIL_TEST);
            glStencilMask(bit);
            glClear(GL_STENCIL_BUFFER_BIT);
            applyClipState(level, clips);
            break;
        case ClipStep::BeginContent: applyClipState(level, clips); break;
        case ClipStep::End:
            glStencilMask(bit);
            glClear(GL_STENCIL_BUFFER_BIT);
            applyClipState(level - 1, clips);
            break;
    }
}

bool GLES2Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
    if (!frameValid_ || targetWidth_ <= 0 || targetHeight_ <= 0 || getFrameCount() == 0) return false;
    setCurrentContext(contextId_);
    std::vector<uint8_t> raw(size_t(targetWidth_) * targetHeight_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        log("GLES2Renderer: reading the frame failed");
        return false;
    }
    // GL's rows start at the bottom; pictures start at the top.
    rgba.resize(raw.size());
    size_t stride = size_t(targetWidth_) * 4;
    for (int y = 0; y < targetHeight_; ++y)
        std::memcpy(rgba.data() + size_t(y) * stride, raw.data() + size_t(targetHeight_ - 1 - y) * stride, stride);
    width = targetWidth_;
    height = targetHeight_;
    return true;
}

}  // namespace engine::gles2

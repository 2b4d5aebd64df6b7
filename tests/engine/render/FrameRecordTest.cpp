// A frame is recorded and drawn at its end: one upload of all its quads, then every batch from
// its offset and every clip step, in the order the tree asked for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Writes down what the backend is asked to do, one line a step.
class StepRenderer : public Renderer {
public:
    // Emptied when a frame begins, so after endFrame() it holds the steps of that frame alone.
    std::vector<std::string> steps;
    const char* getName() const override { return "steps"; }
    bool drawsPixels() const override { return false; }

protected:
    void onBeginFrame(const DisplayMetrics&) override { steps.clear(); }
    void onEndFrame() override { steps.push_back("end"); }
    // Keeps the address of the uploaded block so that drawBatch() can check where its quads lie.
    // The pointer is only compared, and the quads are not read through it.
    void uploadQuads(const Quad* quads, size_t count) override {
        steps.push_back("upload " + std::to_string(count));
        uploaded_ = quads;
    }
    // Writes offset, count and target: "draw 3+1 mask" is one quad, starting at index 3, drawn
    // into a clip's mask. The target comes from the innermost clip, or is "screen" when there is
    // none. A batch whose quads do not lie at its offset in the upload gets a suffix, which makes
    // the comparison of steps fail.
    void drawBatch(const Batch& batch) override {
        const auto& clips = clipStates();
        std::string where = clips.empty() ? "screen" : clips.back().drawingMask ? "mask" : "content";
        steps.push_back("draw " + std::to_string(batch.first) + "+" + std::to_string(batch.count) + " " + where +
                        (batch.quads == uploaded_ + batch.first ? "" : " (not from the upload)"));
    }
    void onClip(ClipStep step, int level, const std::vector<ClipState>&) override {
        const char* name = step == ClipStep::BeginMask ? "mask" : step == ClipStep::BeginContent ? "content" : "end";
        steps.push_back(std::string("clip ") + name + " " + std::to_string(level));
    }

private:
    const Quad* uploaded_ = nullptr;
};

Texture2D* solid() {
    std::vector<uint8_t> bytes(4 * 4 * 4, 255);
    return Texture2D::createWithData(bytes.data(), Texture2D::PixelFormat::RGBA8888, 4, 4);
}

TEST(FrameRecord, OneUploadThenBatchesAndClipStepsInTreeOrder) {
    // The scale is kept in the shared Director, so it is set here and not inherited from a test
    // that ran earlier.
    Director::getInstance()->setContentScaleFactor(1);
    Texture2D* a = solid();
    Texture2D* b = solid();
    Node* root = Node::create();
    root->addChild(Sprite::createWithTexture(a));
    root->addChild(Sprite::createWithTexture(a));
    root->addChild(Sprite::createWithTexture(b));
    // The stencil is a sprite too and takes a quad of its own, recorded before those of the clip's
    // children.
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(a));
    clip->addChild(Sprite::createWithTexture(b));
    root->addChild(clip);
    root->addChild(Sprite::createWithTexture(a));

    StepRenderer renderer;
    DisplayMetrics metrics;
    metrics.frameSize = metrics.designSize = metrics.visibleSize = Size(64, 64);
    renderer.beginFrame(metrics);
    root->visit(renderer, AffineTransform::identity(), false);
    EXPECT_TRUE(renderer.steps.empty()) << "nothing reaches the backend before the frame ends";
    renderer.endFrame();

    // The quads in order are: 0 and 1 with texture a, 2 with b, 3 the stencil, 4 the clipped
    // child, 5 the last sprite. Only the first two can merge.
    const std::vector<std::string> expected = {
        "upload 6",       "draw 0+2 screen",  "draw 2+1 screen", "clip mask 1",     "draw 3+1 mask",
        "clip content 1", "draw 4+1 content", "clip end 1",      "draw 5+1 screen", "end",
    };
    EXPECT_EQ(renderer.steps, expected);
    const FrameStats& stats = renderer.getLastFrameStats();
    EXPECT_EQ(stats.vertexUploads, 1u);
    // The mask's draw counts like any other, which gives five.
    EXPECT_EQ(stats.drawCalls, 5u);
    EXPECT_EQ(stats.quads, 6u);
    // One clipping node counts once, though it causes three clip steps.
    EXPECT_EQ(stats.clips, 1u);

    // A frame that draws nothing uploads nothing.
    renderer.beginFrame(metrics);
    // Without a visit the backend is not even asked for an upload of zero quads; the end of the
    // frame is its only step.
    renderer.endFrame();
    EXPECT_EQ(renderer.steps, std::vector<std::string>{"end"});
    EXPECT_EQ(renderer.getLastFrameStats().vertexUploads, 0u);
}

}  // namespace

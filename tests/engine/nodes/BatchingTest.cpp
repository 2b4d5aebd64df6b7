// How node trees become draw calls on the null renderer: quads of one texture, program and
// blend merge; any change of the three starts a new call; counts are per frame.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Makes an opaque white texture, four bytes of 255 a pixel. Each call gives a new texture object,
// so two of equal size and content still count as different textures when quads are batched.
Texture2D* solid(int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * h * 4, 255);
    return Texture2D::createWithData(bytes.data(), Texture2D::PixelFormat::RGBA8888, w, h);
}

// Draws `root` as one complete frame, without a director or a scene. The counts are read after
// endFrame() and returned by value, so a caller can keep them while the same renderer draws
// another frame.
FrameStats drawOnce(NullRenderer& renderer, Node* root) {
    DisplayMetrics metrics;
    metrics.frameSize = metrics.designSize = metrics.visibleSize = Size(100, 100);
    metrics.scale = 1;
    renderer.beginFrame(metrics);
    root->visit(renderer, AffineTransform::identity(), false);
    renderer.endFrame();
    return renderer.getLastFrameStats();
}

TEST(Batching, DrawCallsFollowTextureProgramAndBlendChanges) {
    Texture2D* a = solid(4, 4);
    Texture2D* b = solid(4, 4);
    // The steps below give either this program or nullptr. Sprites given nullptr are expected to
    // share a program with each other, and not with this one.
    GLProgram* other = ShaderCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST);
    struct Step {
        Texture2D* texture;
        GLProgram* program;
        BlendFunc blend;
    };
    const BlendFunc normal = BlendFunc::alphaPremultiplied(), add = BlendFunc::additive();
    // Quads are drawn in tree order, so only neighbours can merge. In "A B A" the last sprite
    // cannot join the first across B, which makes three calls from two textures. In "blend change"
    // the runs are normal, add add, normal: four quads in three calls.
    struct Case {
        const char* name;
        std::vector<Step> sprites;
        uint32_t drawCalls;
    } cases[] = {
        {"one texture", {{a, nullptr, normal}, {a, nullptr, normal}, {a, nullptr, normal}, {a, nullptr, normal}}, 1},
        {"A B A", {{a, nullptr, normal}, {b, nullptr, normal}, {a, nullptr, normal}}, 3},
        {"A A B B", {{a, nullptr, normal}, {a, nullptr, normal}, {b, nullptr, normal}, {b, nullptr, normal}}, 2},
        {"blend change", {{a, nullptr, normal}, {a, nullptr, add}, {a, nullptr, add}, {a, nullptr, normal}}, 3},
        {"program change", {{a, nullptr, normal}, {a, other, normal}, {a, nullptr, normal}}, 3},
    };
    for (const auto& c : cases) {
        Node* root = Node::create();
        for (const auto& s : c.sprites) {
            Sprite* sprite = Sprite::createWithTexture(s.texture);
            sprite->setGLProgram(s.program);
            sprite->setBlendFunc(s.blend);
            root->addChild(sprite);
        }
        NullRenderer renderer;
        FrameStats stats = drawOnce(renderer, root);
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.name;
        // Merging lowers the number of calls and not of quads: each sprite still adds one.
        EXPECT_EQ(stats.quads, c.sprites.size()) << c.name;
    }
}

TEST(Batching, ManySpritesOfOneAtlasAreOneCallAcrossNodesAndDepths) {
    Texture2D* atlas = solid(64, 64);
    Node* root = Node::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas);
    root->addChild(batch);
    for (int i = 0; i < 500; ++i) {
        // i % 8 picks one of eight 8 x 8 cells along a single row, at x 0 to 56, so the quads
        // differ in texture coordinates while sharing the atlas.
        Sprite* sprite = Sprite::createWithTexture(atlas, Rect(float(i % 8) * 8, 0, 8, 8));
        // Positions run up to (499, 499), far outside the 100 x 100 frame. The 500 quads expected
        // below therefore include sprites that lie off screen.
        sprite->setPosition(Vec2(float(i), float(i)));
        batch->addChild(sprite, i % 3 - 1);  // children in front of and behind their parent
    }
    NullRenderer renderer;
    FrameStats stats = drawOnce(renderer, root);
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.quads, 500u);
    // Counts start again every frame.
    EXPECT_EQ(drawOnce(renderer, root), stats);
}

// Three children are offered and one stays. The second sprite's texture has the same size and
// pixels as the atlas, so the refusal goes by the texture object and not by its content; a plain
// node is turned away too.
TEST(Batching, BatchNodeRefusesSpritesOfAnotherTexture) {
    Texture2D* atlas = solid(8, 8);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas);
    batch->addChild(Sprite::createWithTexture(atlas));
    batch->addChild(Sprite::createWithTexture(solid(8, 8)));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
}

TEST(Batching, NothingIsDrawnForInvisibleOrTransparentNodes) {
    Texture2D* atlas = solid(8, 8);
    Node* root = Node::create();
    Sprite* hidden = Sprite::createWithTexture(atlas);
    hidden->setVisible(false);
    Sprite* clear = Sprite::createWithTexture(atlas);
    clear->setOpacity(0);
    root->addChild(hidden);
    root->addChild(clear);
    root->addChild(Sprite::create());  // empty: no texture, no rectangle
    root->addChild(LayerColor::create(Color4B{0, 0, 0, 0}, 10, 10));
    NullRenderer renderer;
    // The whole record is compared with an empty one, so a stray quad or upload fails the test
    // just as a draw call would.
    EXPECT_EQ(drawOnce(renderer, root), FrameStats{});
}

TEST(Batching, ColourLayersBatchWithEachOtherButNotWithSprites) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 10, 10));
    root->addChild(LayerColor::create(Color4B{0, 255, 0, 128}, 10, 10));
    root->addChild(Sprite::createWithTexture(solid(2, 2)));
    NullRenderer renderer;
    // Recording is switched on before the frame, because the test looks at that frame's draws
    // afterwards.
    renderer.setRecording(true);
    FrameStats stats = drawOnce(renderer, root);
    // The two layers share one call although their colours differ, as colour is held in the
    // vertices; the textured sprite needs the second call.
    EXPECT_EQ(stats.drawCalls, 2u);
    // An ASSERT, since the lines below index into the list and must not run if it is short.
    ASSERT_EQ(renderer.getLastFrameDraws().size(), 2u);
    const auto& layers = renderer.getLastFrameDraws()[0];
    EXPECT_EQ(layers.texture, nullptr);
    EXPECT_EQ(layers.program, ShaderCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR));
    // The half-transparent green is premultiplied.
    EXPECT_EQ(layers.quads[1].bl.color, (Color4B{0, 128, 0, 128}));
}

// The inner rectangle cuts the 30 x 30 frame into nine cells of 10 x 10. At 90 x 60 the middle
// column is 70 wide and the middle row 40 high, so no cell collapses: nine quads plus the plain
// sprite's one make ten.
TEST(Batching, NineSliceIsOneCallWithItsNeighbours) {
    Texture2D* atlas = solid(30, 30);
    Node* root = Node::create();
    root->addChild(Sprite::createWithTexture(atlas));
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(atlas, Rect(0, 0, 30, 30)),
                                                            Rect(10, 10, 10, 10));
    ASSERT_NE(box, nullptr);
    box->setPreferredSize(Size(90, 60));
    root->addChild(box);
    NullRenderer renderer;
    FrameStats stats = drawOnce(renderer, root);
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.quads, 10u);
}

}  // namespace

// Nine-slice sprites, stencil clipping and colour layers drawn on the GLES2 backend.
#include <gtest/gtest.h>

#include "PixelFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using zvtest::near;
using zvtest::Pixel;

namespace {

constexpr uint32_t R = 0xff0000ff, G = 0x00ff00ff, B = 0x0000ffff, W = 0xffffffff, E = 0x808080ff, C = 0x202020ff;

// 6x6: 2x2 corners red (top left), green (top right), blue (bottom left), white (bottom
// right); grey edges; a dark centre. Rows top first.
const std::vector<uint32_t> kNine = {
    R, R, E, E, G, G,  //
    R, R, E, E, G, G,  //
    E, E, C, C, E, E,  //
    E, E, C, C, E, E,  //
    B, B, E, E, W, W,  //
    B, B, E, E, W, W,  //
};

Pixel rgb(uint32_t c) { return Pixel{int(c >> 24), int((c >> 16) & 255), int((c >> 8) & 255), 255}; }

// The same picture stored as an atlas would store it rotated: a quarter turn clockwise.
std::vector<uint32_t> turnedClockwise(const std::vector<uint32_t>& image, int w, int h) {
    std::vector<uint32_t> sheet(image.size());
    for (int iy = 0; iy < h; ++iy)
        for (int ix = 0; ix < w; ++ix) sheet[size_t(ix) * h + size_t(h - 1 - iy)] = image[size_t(iy) * w + ix];
    return sheet;
}

class NodePixels : public zvtest::PixelTest {};

TEST_F(NodePixels, NineSliceCornersKeepTheirPixelsAtAnySize) {
    Texture2D* upright = zvtest::textureFromRows(6, 6, kNine);
    Texture2D* turned = zvtest::textureFromRows(6, 6, turnedClockwise(kNine, 6, 6));
    struct Case {
        const char* name;
        bool rotated;
        Size size;
    } cases[] = {
        {"wide", false, {40, 12}},  {"tall", false, {8, 50}},          {"large", false, {60, 60}},
        {"natural", false, {6, 6}}, {"rotated frame", true, {30, 20}},
    };
    for (const auto& c : cases) {
        SpriteFrame* frame = SpriteFrame::createWithTextureInPixels(c.rotated ? turned : upright, Rect(0, 0, 6, 6),
                                                                    c.rotated, Vec2(), Size(6, 6));
        Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(frame, Rect(2, 2, 2, 2));
        ASSERT_NE(box, nullptr);
        box->setPreferredSize(c.size);
        box->setAnchorPoint(Vec2(0, 0));
        box->setPosition(Vec2(2, 2));
        drawFrame(box);
        int x0 = 2, y0 = 2, x1 = 2 + int(c.size.width) - 1, y1 = 2 + int(c.size.height) - 1;
        // Every pixel of each 2x2 corner is the corner's colour...
        for (int d = 0; d < 4; ++d) {
            int dx = d % 2, dy = d / 2;
            EXPECT_TRUE(near(at(x0 + dx, y1 - dy), rgb(R), 0)) << c.name << " top left";
            EXPECT_TRUE(near(at(x1 - dx, y1 - dy), rgb(G), 0)) << c.name << " top right";
            EXPECT_TRUE(near(at(x0 + dx, y0 + dy), rgb(B), 0)) << c.name << " bottom left";
            EXPECT_TRUE(near(at(x1 - dx, y0 + dy), rgb(W), 0)) << c.name << " bottom right";
        }
        // ...and the corners end there: the next pixels are edge and centre.
        EXPECT_TRUE(near(at(x0 + 2, y1), rgb(E), 0)) << c.name;
        EXPECT_TRUE(near(at(x0, y1 - 2), rgb(E), 0)) << c.name;
        EXPECT_TRUE(near(at(x0 + 2, y0 + 2), rgb(C), 0)) << c.name;
        EXPECT_TRUE(near(at(x1 + 1, y1 + 1), Pixel{0, 0, 0, 255}, 0)) << c.name << " nothing outside";
    }
}

TEST_F(NodePixels, NineSliceSmallerThanItsCornersShrinksThem) {
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTextureInPixels(zvtest::textureFromRows(6, 6, kNine), Rect(0, 0, 6, 6), false, Vec2(),
                                               Size(6, 6)),
        Rect(2, 2, 2, 2));
    box->setPreferredSize(Size(16, 2));  // two corners (4) do not fit in 2 high
    box->setAnchorPoint(Vec2(0, 0));
    box->setScale(4);
    drawFrame(box);
    // 64 x 8 pixels: each corner is 8 wide (2 units x 4) and 4 high (half its height x 4).
    EXPECT_TRUE(near(at(1, 6), rgb(R), 0));
    EXPECT_TRUE(near(at(1, 1), rgb(B), 0));
    EXPECT_TRUE(near(at(10, 6), rgb(E), 0));
    EXPECT_TRUE(near(at(62, 1), rgb(W), 0));
    EXPECT_TRUE(near(at(1, 9), Pixel{0, 0, 0, 255}, 0));
}

TEST_F(NodePixels, NineSliceTakesColourAndOpacity) {
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTextureInPixels(zvtest::textureFromRows(6, 6, kNine), Rect(0, 0, 6, 6), false, Vec2(),
                                               Size(6, 6)),
        Rect(2, 2, 2, 2));
    box->setPreferredSize(Size(20, 20));
    box->setAnchorPoint(Vec2(0, 0));
    box->setColor(Color3B{100, 100, 100});
    box->setOpacity(128);
    drawFrame(box);
    // White corner x (100/255) x half, over black.
    EXPECT_TRUE(near(at(19, 0), Pixel{50, 50, 50, 255}, 2));
}

// A 64x16 strip whose four columns have alpha 0, 85, 170, 255 (16 pixels each) clips a full
// red square; the strip sits at y 24..40.
class Clipping : public zvtest::PixelTest {
protected:
    Node* clipped(float threshold, bool inverted) {
        Sprite* stencil =
            Sprite::createWithTexture(zvtest::textureFromRows(4, 1, {0xffffff00, 0xffffff55, 0xffffffaa, 0xffffffff}));
        stencil->setAnchorPoint(Vec2(0, 0));
        stencil->setScale(16, 16);
        stencil->setPosition(Vec2(0, 24));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 64, 64));
        return clip;
    }
    bool red(int x, int y) const { return at(x, y).r == 255 && at(x, y).g == 0; }
    bool black(int x, int y) const { return at(x, y).r == 0 && at(x, y).g == 0 && at(x, y).b == 0; }
};

TEST_F(Clipping, AlphaThresholdDecidesWhichTexelsClip) {
    struct Case {
        float threshold;
        bool inverted;
        bool shown[4];  // the strip's four columns
        bool outside;   // above and below the strip
    } cases[] = {
        {1.0f, false, {true, true, true, true}, false},    // whole quad
        {0.5f, false, {false, false, true, true}, false},  // alpha above a half
        {0.0f, false, {false, true, true, true}, false},   // any alpha
        {0.5f, true, {true, true, false, false}, true},    // the rest of the screen
    };
    for (const auto& c : cases) {
        drawFrame(clipped(c.threshold, c.inverted));
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(red(col * 16 + 8, 32), c.shown[col])
                << "threshold " << c.threshold << " inverted " << c.inverted << " column " << col;
        EXPECT_EQ(red(8, 10), c.outside) << "threshold " << c.threshold;
        EXPECT_EQ(red(40, 50), c.outside) << "threshold " << c.threshold;
        if (!c.outside) {
            EXPECT_TRUE(black(40, 50));
        }
    }
}

TEST_F(Clipping, NestedClipsIntersectAndUnwind) {
    // Outer: x < 40 (a solid 40x64 stencil); inner: x >= 24. Only 24..40 is red; a square
    // drawn after both clips ended is unclipped.
    auto solidStencil = [](float x, float width) {
        Sprite* s = Sprite::createWithTexture(zvtest::textureFromRows(1, 1, {0xffffffff}));
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(width, 64);
        s->setPosition(Vec2(x, 0));
        return s;
    };
    Node* root = Node::create();
    ClippingNode* outer = ClippingNode::create(solidStencil(0, 40));
    ClippingNode* inner = ClippingNode::create(solidStencil(24, 40));
    inner->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 64, 64));
    outer->addChild(inner);
    root->addChild(outer);
    LayerColor* after = LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
    after->setPosition(Vec2(56, 56));
    root->addChild(after);
    drawFrame(root);
    EXPECT_TRUE(black(10, 10));
    EXPECT_TRUE(red(30, 10));
    EXPECT_TRUE(black(50, 10));
    EXPECT_EQ(at(60, 60).b, 255);
    EXPECT_EQ(renderer_->getLastFrameStats().clips, 2u);
}

TEST_F(NodePixels, GradientRunsFromStartToEnd) {
    // Default direction: top to bottom; start white at the top, end black at the bottom.
    LayerGradient* gradient = LayerGradient::create(Color4B{255, 255, 255, 255}, Color4B{0, 0, 0, 255});
    gradient->changeWidthAndHeight(64, 64);
    drawFrame(gradient);
    EXPECT_GT(at(32, 62).r, 240);
    EXPECT_NEAR(at(32, 32).r, 128, 6);
    EXPECT_LT(at(32, 1).r, 15);
    // A left-to-right vector turns it.
    gradient->setVector(Vec2(1, 0));
    drawFrame(gradient);
    EXPECT_LT(at(62, 32).r, 15);  // the end, black, is on the right
    EXPECT_GT(at(1, 32).r, 240);
}

}  // namespace

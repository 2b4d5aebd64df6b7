// The game's grayscale and outline programs: what they draw (on the GLES2 backend), how they
// are cached, and what an unknown kind does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Shader.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/PixelFixture.h"
#include "fixtures/LogCapture.h"

using namespace engine;
using Ovantis::Shader;
using zvtest::near;
using zvtest::Pixel;

namespace {

constexpr uint32_t T = 0x00000000, RED = 0xff0000ff;

class ShaderPixels : public zvtest::PixelTest {
protected:
    void SetUp() override {
        ShaderCache::getInstance()->purge();
        zvtest::PixelTest::SetUp();
    }
    void TearDown() override { ShaderCache::getInstance()->purge(); }

    // The texture drawn texel for texel at `scale` pixels each, bottom left at the origin.
    Sprite* spriteOf(int w, int h, const std::vector<uint32_t>& rows, float scale) {
        Sprite* sprite = Sprite::createWithTexture(zvtest::textureFromRows(w, h, rows));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(scale);
        return sprite;
    }
};

TEST_F(ShaderPixels, GrayscaleWeighsTheChannels) {
    Sprite* sprite = spriteOf(1, 1, {0x6496c8ff}, 8);  // (100, 150, 200)
    Shader::setShader(sprite, Shader::GRAYSCALE);
    drawFrame(sprite);
    int g = int(0.3 * 100 + 0.59 * 150 + 0.11 * 200 + 0.5);  // 140
    EXPECT_TRUE(near(at(4, 4), Pixel{g, g, g, 255}, 2));
}

TEST_F(ShaderPixels, OutlineMarksTransparentTexelsNextToOpaqueOnes) {
    // 3x3, 8 pixels a texel: a half-opaque red texel in the top row's middle, the rest clear.
    // The half-opaque texel (alpha 128, just over a half) keeps its own colour; the transparent
    // texel below it, whose only opaque neighbour is that one, turns black; the corners too
    // (the diagonal counts); nothing else changes.
    Sprite* sprite = spriteOf(3, 3, {T, 0xff000080, T, T, T, T, T, T, T}, 8);
    Shader::setShader(sprite, Shader::OUTLINE);
    ASSERT_EQ(sprite->getGLProgram(), ShaderCache::getInstance()->getGLProgram("ovantis_outline"));
    drawFrame(sprite);
    EXPECT_TRUE(near(at(12, 20), Pixel{128, 0, 0, 255}, 2)) << "alpha 128 keeps its colour";
    EXPECT_TRUE(near(at(12, 12), Pixel{0, 0, 0, 255}, 0)) << "below";
    EXPECT_TRUE(near(at(4, 12), Pixel{0, 0, 0, 255}, 0)) << "diagonal";
    EXPECT_TRUE(near(at(12, 4), Pixel{0, 0, 0, 255}, 0)) << "two away: clear, over black";
}

TEST_F(ShaderPixels, OutlineIgnoresNeighboursAtOrBelowHalfAlpha) {
    // Neighbour alpha 127 (under a half): the transparent texel stays transparent, drawn over a
    // white backdrop so black would show.
    Sprite* back = spriteOf(1, 1, {0xffffffff}, 64);
    Sprite* sprite = spriteOf(3, 3, {T, 0xff00007f, T, T, T, T, T, T, T}, 8.0f / 64);  // in the 64x units
    back->addChild(sprite);
    Shader::setShader(sprite, Shader::OUTLINE);
    drawFrame(back);
    EXPECT_TRUE(near(at(12, 12), Pixel{255, 255, 255, 255}, 0));
}

TEST_F(ShaderPixels, OutlineTexelSizeFollowsEachNodesOwnTexture) {
    fixtures::LogCapture log;
    // Two textures of different widths share the cached program and are drawn in one frame,
    // on a white backdrop (1 unit = 64 pixels) so black shows. Each has one opaque texel at
    // column 0; the outline beside it is one texel of its own texture wide.
    Sprite* back = spriteOf(1, 1, {0xffffffff}, 64);
    std::vector<uint32_t> narrowRows(16, T), wideRows(64, T);
    narrowRows[1 * 4 + 0] = RED;  // 4 x 4 at 8 pixels a texel, row 1
    wideRows[3 * 8 + 0] = RED;    // 8 x 8 at 4 pixels a texel, row 3, from x = 32
    Sprite* narrow = spriteOf(4, 4, narrowRows, 8.0f / 64);
    Sprite* wide = spriteOf(8, 8, wideRows, 4.0f / 64);
    wide->setPosition(Vec2(0.5f, 0));
    back->addChild(narrow);
    back->addChild(wide);
    Shader::setShader(narrow, Shader::OUTLINE);  // built here, for the 4-wide texture
    Shader::setShader(wide, Shader::OUTLINE);
    EXPECT_EQ(narrow->getGLProgram(), wide->getGLProgram());
    EXPECT_EQ(log.countStartingWith("Texture size 4, 4, 0.250000, 0.250000"), 1);
    EXPECT_EQ(log.countStartingWith("Texture size"), 1);
    drawFrame(back);
    const int narrowY = (4 - 1 - 1) * 8 + 4, wideY = (8 - 1 - 3) * 4 + 2;
    EXPECT_TRUE(near(at(0 * 8 + 4, narrowY), Pixel{255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(1 * 8 + 4, narrowY), Pixel{0, 0, 0, 255}, 0)) << "next to the narrow texel";
    EXPECT_TRUE(near(at(2 * 8 + 4, narrowY), Pixel{255, 255, 255, 255}, 0)) << "two narrow texels away";
    EXPECT_TRUE(near(at(32 + 0 * 4 + 2, wideY), Pixel{255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(32 + 1 * 4 + 2, wideY), Pixel{0, 0, 0, 255}, 0)) << "next to the wide texel";
    EXPECT_TRUE(near(at(32 + 2 * 4 + 2, wideY), Pixel{255, 255, 255, 255}, 0)) << "two wide texels away";
}

TEST_F(ShaderPixels, OutlineOnANodeWithoutATextureDrawsNothingAndDividesByNothing) {
    fixtures::LogCapture log;
    Sprite* bare = Sprite::create();
    Shader::setShader(bare, Shader::OUTLINE);
    EXPECT_TRUE(log.contains("no texel size"));
    drawFrame(bare);
    GLProgram::UniformValue texel;
    EXPECT_FALSE(bare->getGLProgram()->getUniform("pixel_size", texel));
}

TEST_F(ShaderPixels, OutlinedLabelHasABlackBorderAndKeepsItsColour) {
    fixtures::LogCapture log;
    Sprite* back = spriteOf(1, 1, {0xffffffff}, 64);
    Label* label = Label::createWithTTF("I", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B{252, 170, 10});
    label->setPosition(Vec2(0.5f, 0.5f));  // the middle of the white backdrop (1 unit = 64 px)
    label->setScale(1.0f / 64);
    back->addChild(label);
    Shader::setShader(label, Shader::OUTLINE);
    EXPECT_EQ(label->getGLProgram(), ShaderCache::getInstance()->getGLProgram("ovantis_outline"));
    EXPECT_EQ(log.countStartingWith("Texture size"), 1);
    drawFrame(back);
    // Along the middle row, from the left: white backdrop, then the black border, then the
    // label's own colour.
    int x = 0;
    while (x < kSize && at(x, 32).r == 255 && at(x, 32).g == 255) ++x;
    ASSERT_LT(x, kSize) << "no label drawn";
    EXPECT_TRUE(near(at(x, 32), Pixel{0, 0, 0, 255}, 40)) << "border at x " << x;
    int inside = x;
    while (inside < kSize && at(inside, 32).r < 128) ++inside;
    ASSERT_LT(inside, kSize);
    EXPECT_TRUE(near(at(inside + 1, 32), Pixel{252, 170, 10, 255}, 40)) << "fill at x " << inside + 1;
}

TEST(ShaderCacheNames, KindsAndNames) {
    ShaderCache::getInstance()->purge();
    GLProgram* gray = Shader::getShader(Shader::GRAYSCALE);
    GLProgram* outline = Shader::getShader(Shader::OUTLINE);
    GLProgram* multi = Shader::getShader(Shader::MULTITEXTURE);
    ASSERT_NE(gray, nullptr);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(ShaderCache::getInstance()->getGLProgram("ovantis_grayscale"), gray);
    EXPECT_EQ(ShaderCache::getInstance()->getGLProgram("ovantis_outline"), outline);
    EXPECT_EQ(ShaderCache::getInstance()->getGLProgram("ovantis_multitexture"), multi);
    EXPECT_EQ(Shader::getShader(Shader::GRAYSCALE), gray) << "built once";
    GLProgram::UniformValue value;
    EXPECT_FALSE(outline->getUniform("pixel_size", value)) << "getShader sets no texel size";
    ASSERT_TRUE(multi->getUniform("u_texture2", value));
    EXPECT_EQ(value.i, 1);

    auto bound = [](GLProgram* p, const std::string& name) {
        for (const auto& [n, i] : p->getAttributeBindings())
            if (n == name) return int(i);
        return -1;
    };
    EXPECT_EQ(bound(gray, "a_position"), 0);
    EXPECT_EQ(bound(gray, "a_color"), 1);
    EXPECT_EQ(bound(gray, "a_texCoord"), 2);
    EXPECT_EQ(bound(multi, "a_texCoord2"), 3);

    // On a sprite the two-texture kind lives under another name, without the second binding.
    Sprite* sprite = Sprite::createWithTexture(zvtest::textureFromRows(1, 1, {RED}));
    Shader::setShader(sprite, Shader::MULTITEXTURE);
    GLProgram* lightmap = ShaderCache::getInstance()->getGLProgram("ovantis_lightmap");
    ASSERT_NE(lightmap, nullptr);
    EXPECT_NE(lightmap, multi);
    EXPECT_EQ(sprite->getGLProgram(), lightmap);
    EXPECT_EQ(bound(lightmap, "a_texCoord2"), -1);
    ShaderCache::getInstance()->purge();
}

TEST(ShaderCacheNames, UnknownKindGivesNothingAndChangesNothing) {
    ShaderCache::getInstance()->purge();
    size_t before = ShaderCache::getInstance()->getProgramCount();
    EXPECT_EQ(Shader::getShader(static_cast<Shader::SHADER>(3)), nullptr);
    Sprite* sprite = Sprite::createWithTexture(zvtest::textureFromRows(1, 1, {RED}));
    Shader::setShader(sprite, Shader::GRAYSCALE);
    GLProgram* gray = sprite->getGLProgram();
    Shader::setShader(sprite, static_cast<Shader::SHADER>(3));
    EXPECT_EQ(sprite->getGLProgram(), gray);
    EXPECT_EQ(ShaderCache::getInstance()->getProgramCount(), before + 1);
    ShaderCache::getInstance()->purge();
}

}  // namespace

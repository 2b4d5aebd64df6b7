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

TEST_F(ShaderPixels, OutlineKeepsTheTexelSizeOfTheFirstTexture) {
    fixtures::LogCapture log;
    // First built for a 4-wide texture: one texel of it is 1/4.
    Sprite* first = spriteOf(4, 4, std::vector<uint32_t>(16, T), 8);
    Shader::setShader(first, Shader::OUTLINE);
    // An 8-wide texture with one opaque texel at column 0 of row 3.
    std::vector<uint32_t> rows(64, T);
    rows[3 * 8 + 0] = RED;
    Sprite* second = spriteOf(8, 8, rows, 8);
    Shader::setShader(second, Shader::OUTLINE);
    EXPECT_EQ(first->getGLProgram(), second->getGLProgram());
    GLProgram::UniformValue texel;
    ASSERT_TRUE(second->getGLProgram()->getUniform("pixel_size", texel));
    EXPECT_FLOAT_EQ(texel.f[0], 0.25f);
    EXPECT_FLOAT_EQ(texel.f[1], 0.25f);
    EXPECT_EQ(log.countStartingWith("Texture size 4, 4, 0.250000, 0.250000"), 1);
    EXPECT_EQ(log.countStartingWith("Texture size"), 1);
    drawFrame(second);
    // With the old texel size the neighbours are two of the 8-wide texels away: column 2 of
    // row 3 turns black, column 1 (right next to it) does not.
    int rowY = (8 - 1 - 3) * 8 + 4;
    EXPECT_TRUE(near(at(2 * 8 + 4, rowY), Pixel{0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(0 * 8 + 4, rowY), Pixel{255, 0, 0, 255}, 0));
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

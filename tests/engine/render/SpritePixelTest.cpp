// Sprites drawn on the GLES2 backend: placement, texture orientation, flips, tint, opacity and
// the blend functions the game uses.
#include <gtest/gtest.h>

#include "PixelFixture.h"
#include <filesystem>
#include <map>
#include <unistd.h>

#include "engine/backend/EglHeadless.h"
#include "engine/nodes/Sprite.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

using namespace engine;
using zvtest::near;
using zvtest::Pixel;

namespace {

// Draws small node trees into the fixture's 64x64 frame and compares single pixels, addressed with
// y up from the bottom. Tolerance 0 is used where texels should arrive unchanged, and 1 to 3 where
// tint, opacity or blending rounds. Drawing comes before reading: drawFrame replaces the stored
// pixels, and screenshots and statistics describe the last frame. The dump test alone runs without
// a renderer. These colours are packed with red in the highest byte, the order in which
// textureFromRows unpacks them.
constexpr uint32_t R = 0xff0000ff, G = 0x00ff00ff, B = 0x0000ffff, W = 0xffffffff;

class SpritePixels : public zvtest::PixelTest {
protected:
    // 2x2: red top left, green top right, blue bottom left, white bottom right; scaled x8.
    Sprite* quadrants() {
        // At scale 8 the 2x2 texture covers 16 to 32 on both axes, with 8x8 units for each texel.
        // textureFromRows turns smoothing off, so the enlarged texels stay solid and can be
        // compared exactly.
        Texture2D* texture = zvtest::textureFromRows(2, 2, {R, G, B, W});
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(16, 16));
        sprite->setScale(8);
        return sprite;
    }
};

TEST_F(SpritePixels, ShowsTheTextureUprightAtItsPlace) {
    Sprite* sprite = quadrants();
    drawFrame(sprite);
    EXPECT_TRUE(near(at(20, 28), Pixel{255, 0, 0, 255}, 0));  // top left of the sprite
    EXPECT_TRUE(near(at(28, 28), Pixel{0, 255, 0, 255}, 0));  // top right
    EXPECT_TRUE(near(at(20, 20), Pixel{0, 0, 255, 255}, 0));  // bottom left
    EXPECT_TRUE(near(at(28, 20), Pixel{255, 255, 255, 255}, 0));
    EXPECT_TRUE(near(at(10, 10), Pixel{0, 0, 0, 255}, 0));  // outside: the clear colour
    // The sprite ends at 16 + 2 * 8 = 32, so x = 33 lies just beyond its right edge.
    EXPECT_TRUE(near(at(33, 20), Pixel{0, 0, 0, 255}, 0));
}

TEST_F(SpritePixels, FlipsMirrorThePicture) {
    struct Case {
        bool x, y;
        Pixel topLeft;
    } cases[] = {{true, false, {0, 255, 0, 255}}, {false, true, {0, 0, 255, 255}}, {true, true, {255, 255, 255, 255}}};
    for (const auto& c : cases) {
        // A new sprite for each case keeps flips from carrying over. The same top left point is
        // read each time: flipping x brings green there, flipping y blue, and both white.
        Sprite* sprite = quadrants();
        sprite->setFlipX(c.x);
        sprite->setFlipY(c.y);
        drawFrame(sprite);
        EXPECT_TRUE(near(at(20, 28), c.topLeft, 0)) << "flip x " << c.x << " y " << c.y;
    }
}

TEST_F(SpritePixels, TintAndOpacityMultiply) {
    Sprite* sprite = quadrants();
    sprite->setColor(Color3B{255, 128, 0});
    sprite->setOpacity(128);
    drawFrame(sprite);
    // White texel tinted orange, half transparent over black.
    EXPECT_TRUE(near(at(28, 20), Pixel{128, 64, 0, 255}, 2));
}

TEST_F(SpritePixels, BlendFunctionsOfLightEffects) {
    // A half-transparent grey square over a solid dark-red background.
    struct Case {
        const char* name;
        BlendFunc blend;
        Pixel want;
    } cases[] = {
        {"normal", BlendFunc::alphaPremultiplied(), {153, 128, 128, 255}},
        {"one-one", BlendFunc::additive(), {178, 128, 128, 255}},
        {"src-alpha-one", {blend::SRC_ALPHA, blend::ONE}, {114, 64, 64, 255}},
    };
    // The background is (50,0,0), and white at alpha 128 enters the blend already multiplied, as
    // 128. Normal red is 128 + 50 * 127 / 255 = 153 and one-one gives 128 + 50 = 178. With
    // src-alpha-one the source is multiplied by alpha again, 64 + 50 = 114.
    for (const auto& c : cases) {
        Sprite* back = Sprite::createWithTexture(zvtest::textureFromRows(1, 1, {0x320000ff}));
        back->setAnchorPoint(Vec2(0, 0));
        back->setScale(64);
        Sprite* light = Sprite::createWithTexture(zvtest::textureFromRows(1, 1, {0xffffff80}));
        light->setAnchorPoint(Vec2(0, 0));
        light->setBlendFunc(c.blend);
        light->setScale(0.5f);  // half of the 64-unit background
        // As a child, the light is drawn after the background and takes on its scale: 64 * 0.5 =
        // 32 units, so the sample at (10,10) lies in both.
        back->addChild(light);
        drawFrame(back);
        EXPECT_TRUE(near(at(10, 10), c.want, 3)) << c.name;
    }
}

TEST_F(SpritePixels, AlphaTexturesTakeTheirColourFromTheNode) {
    // Glyph pages: one alpha byte a texel; the colour is the node's.
    const uint8_t alpha[4] = {255, 0, 128, 255};
    Texture2D* page = Texture2D::createWithData(alpha, Texture2D::PixelFormat::A8, 2, 2);
    // This texture doesn't come from textureFromRows, so smoothing has to be turned off here;
    // otherwise neighbouring alpha values would mix within a texel.
    page->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(page);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(8);
    sprite->setColor(Color3B{0, 200, 255});
    drawFrame(sprite);
    EXPECT_TRUE(near(at(4, 12), Pixel{0, 200, 255, 255}, 1));  // top left: alpha 255
    EXPECT_TRUE(near(at(12, 12), Pixel{0, 0, 0, 255}, 0));     // top right: alpha 0
    // Alpha 128 over black scales the node's colour: 200 * 128 / 255 is about 100, and 255 becomes
    // 128.
    EXPECT_TRUE(near(at(4, 4), Pixel{0, 100, 128, 255}, 2));   // bottom left: half
    EXPECT_TRUE(near(at(12, 4), Pixel{0, 200, 255, 255}, 1));
}

TEST_F(SpritePixels, UpdatedPixelsReachTheScreen) {
    Texture2D* texture = zvtest::textureFromRows(2, 1, {R, R});
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(8);
    // Drawing once first means the texture is already in use on the GPU, so the update below has
    // to change that copy too.
    drawFrame(sprite);
    EXPECT_TRUE(near(at(12, 4), Pixel{255, 0, 0, 255}, 0));
    const uint8_t blue[4] = {0, 0, 255, 255};
    // Replaces the one texel at x = 1, which covers 8 to 16 on screen. Column 2 doesn't exist in a
    // texture 2 wide, so the next call must be refused.
    ASSERT_TRUE(texture->updateWithData(blue, 1, 0, 1, 1));
    EXPECT_FALSE(texture->updateWithData(blue, 2, 0, 1, 1)) << "outside the texture";
    drawFrame(sprite);
    EXPECT_TRUE(near(at(12, 4), Pixel{0, 0, 255, 255}, 0));
    // The left texel must keep its red: a partial update may not touch its neighbours.
    EXPECT_TRUE(near(at(4, 4), Pixel{255, 0, 0, 255}, 0));
}

TEST_F(SpritePixels, ScreenshotsAreThePngOfTheLastFrame) {
    drawFrame(quadrants());
    fixtures::TempDir dir;
    const std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(saveScreenshot(*renderer_, path, error)) << error;
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    EXPECT_EQ(shot.getWidth(), kSize);
    EXPECT_EQ(shot.getHeight(), kSize);
    // Image rows start at the top: design (20, 28) is row 64 - 1 - 28.
    EXPECT_EQ(shot.pixelAt(20, kSize - 1 - 28), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixelAt(28, kSize - 1 - 20), (Color4B{255, 255, 255, 255}));
    // Removing the first shot lets the last check prove that the failed attempt wrote no file.
    std::filesystem::remove(path);

    NullRenderer null;
    EXPECT_FALSE(saveScreenshot(null, path, error));
    EXPECT_NE(error.find("null"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SpritePixels, ANewContextGetsTheTexturesAndProgramsAgain) {
    // A lost GL context (a phone's app going to the background) takes the GPU copies with it;
    // the next context uploads and compiles again from what the engine keeps.
    Sprite* sprite = quadrants();
    // Holds the sprite, and through it the texture, across both contexts; the release at the end
    // pairs with this.
    sprite->retain();
    drawFrame(sprite);
    EXPECT_TRUE(near(at(20, 28), Pixel{255, 0, 0, 255}, 0));
    // Destroys the old renderer before the new one is created. Assigning directly would create the
    // second while the first was still alive.
    renderer_.reset();
    renderer_ = createHeadlessRenderer("gles2");
    ASSERT_NE(renderer_, nullptr);
    drawFrame(sprite);
    EXPECT_TRUE(near(at(20, 28), Pixel{255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(28, 20), Pixel{255, 255, 255, 255}, 0));
    sprite->release();
}

TEST(SpriteDump, NamesItsFrameOrFile) {
    // Collects the string fields of a dump and ignores numbers and booleans. Absent keys are
    // checked with count, because indexing the map would insert them.
    struct Fields : NodeDump {
        std::map<std::string, std::string> text;
        void field(const char* key, const std::string& value) override { text[key] = value; }
        void field(const char*, double) override {}
        void field(const char*, bool) override {}
    };
    Texture2D* texture = zvtest::textureFromRows(1, 1, {R});
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1));
    frame->setName("hero.png");
    Fields fromFrame;
    Sprite* hero = Sprite::createWithSpriteFrame(frame);
    hero->setColor(Color3B{255, 255, 36});
    hero->setBlendFunc(BlendFunc::additive());
    hero->describe(fromFrame);
    EXPECT_EQ(fromFrame.text["frame"], "hero.png");
    EXPECT_EQ(fromFrame.text.count("file"), 0u);
    EXPECT_EQ(fromFrame.text["color"], "255,255,36");
    EXPECT_EQ(fromFrame.text["blend"], "one,one");
    Fields plain;
    Sprite::createWithTexture(texture)->describe(plain);
    EXPECT_EQ(plain.text.count("frame"), 0u);
}

TEST_F(SpritePixels, ABrokenProgramFailsOnceAndDrawsNothing) {
    // The capture has to exist before the program is linked, or the message counted at the end
    // would be missed.
    fixtures::LogCapture log;
    GLProgram* broken =
        GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, "void main() { nonsense; }");
    // Creation succeeds even with faulty source; the error shows when the program is linked.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->link()) << "a context is current, so the compiler has its say now";
    EXPECT_FALSE(broken->getLog().empty());
    Sprite* sprite = quadrants();
    sprite->setGLProgram(broken);
    drawFrame(sprite);
    drawFrame(sprite);
    EXPECT_TRUE(near(at(20, 28), Pixel{0, 0, 0, 255}, 0));
    // The explicit link and the two frames give three occasions to compile, yet one message may
    // appear: the failure has to be remembered.
    EXPECT_EQ(log.countStartingWith("GLProgram:"), 1) << "not compiled again every frame";
}

TEST_F(SpritePixels, OneAtlasIsOneDrawCallAndAlternatingTexturesAreNot) {
    // 64 sprites of one 8x1 atlas (each showing one of its texels), then A, B, A.
    Texture2D* atlas = zvtest::textureFromRows(8, 1, {R, G, B, W, R, G, B, W});
    Node* grid = Node::create();
    for (int i = 0; i < 64; ++i) {
        // The texel index equals the column, so each column has one colour: x = 12 falls in column
        // 1, green, and x = 60 in column 7, white.
        Sprite* cell = Sprite::createWithTexture(atlas, Rect(float(i % 8), 0, 1, 1));
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setScale(8);
        cell->setPosition(Vec2(float(i % 8) * 8, float(i / 8) * 8));
        grid->addChild(cell);
    }
    drawFrame(grid);
    // The cells share one texture and differ only in place and texture rectangle, so their 64
    // quads must go out in a single call.
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer_->getLastFrameStats().quads, 64u);
    EXPECT_TRUE(near(at(4, 4), Pixel{255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(12, 60), Pixel{0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(at(60, 30), Pixel{255, 255, 255, 255}, 0));

    Node* row = Node::create();
    Texture2D* a = zvtest::textureFromRows(1, 1, {R});
    Texture2D* b = zvtest::textureFromRows(1, 1, {B});
    // The first and third sprites share a texture but aren't adjacent in drawing order. Each
    // change of texture ends a batch, which makes three calls.
    Texture2D* textures[] = {a, b, a};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i]);
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(16);
        s->setPosition(Vec2(float(i) * 16, 0));
        row->addChild(s);
    }
    drawFrame(row);
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 3u);
    EXPECT_TRUE(near(at(8, 8), Pixel{255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(24, 8), Pixel{0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(at(40, 8), Pixel{255, 0, 0, 255}, 0));
}

}  // namespace

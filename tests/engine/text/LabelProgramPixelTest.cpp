// Labels drawn with a custom program on the GLES2 backend (EGL surfaceless, software): the
// game's outline program, which colours texels next to the ink, reaches round every side of a
// glyph, the right edge included, and the engine's standard textured program set as the
// label's own draws exactly what the standard drawing does (the margin round each glyph is
// empty, nothing bleeds from neighbouring glyphs). Leans on the shared pixel fixture;
// ZV_ALLOW_NO_GL=1 skips them on a machine without EGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Shader.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/GLProgram.h"
#include "engine/render/PixelFixture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

using engine::GLProgram;
using engine::Label;
using engine::ShaderCache;
using zvtest::Pixel;

namespace {

constexpr int kSize = 128;

class LabelProgramPixels : public zvtest::PixelTestOf<kSize> {
protected:
    // A clean cache: the outline is built here, for this test's context.
    void SetUp() override {
        ShaderCache::getInstance()->purge();
        zvtest::PixelTestOf<kSize>::SetUp();
    }
    void TearDown() override { ShaderCache::getInstance()->purge(); }

    // Draws the label, its bottom left corner at (10, 10), over `backdrop` (none: over the
    // black clear colour), and keeps the frame.
    std::vector<uint8_t> draw(Label* label, engine::Node* backdrop = nullptr) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(10, 10);
        if (backdrop) backdrop->addChild(label);
        drawFrame(backdrop ? backdrop : label);
        if (backdrop) label->removeFromParentAndCleanup(false);
        return pixels_;
    }
    static bool black(const Pixel& p) { return std::max({p.r, p.g, p.b}) < 60; }
    static bool red(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
};

TEST_F(LabelProgramPixels, AnOutlineReachesRoundEverySideOfAGlyph) {
    Label* label = Label::createWithTTF("I", "Arial", 60);
    ASSERT_NE(label, nullptr);
    label->setColor({255, 0, 0});
    GLProgram* outline = Ovantis::Shader::getShader(Ovantis::Shader::OUTLINE);
    ASSERT_NE(outline, nullptr);
    label->setGLProgram(outline);
    ASSERT_NE(label->getTexture(), nullptr);
    const float texel = 1.0f / float(label->getTexture()->getPixelsWide());
    outline->setUniform2f("pixel_size", texel, texel);
    auto boxes = label->getGlyphBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const engine::Rect stem = boxes[0].rect;  // the ink box in node space; drawn at +10
    ASSERT_GT(stem.size.width, 4);
    ASSERT_GT(stem.size.height, 20);

    // Over white, so the black border shows.
    engine::LayerColor* white = engine::LayerColor::create({255, 255, 255, 255}, kSize, kSize);
    ASSERT_NE(white, nullptr);
    auto pixels = draw(label, white);
    // Along the stem's middle row, and along its middle column: the fill (red), then on each
    // side a black border right next to it, then the white backdrop.
    struct Walk {
        const char* side;
        int x, y, dx, dy;
    };
    const int midX = int(stem.midX()) + 10, midY = int(stem.midY()) + 10;
    const Walk walks[] = {
        {"right", midX, midY, 1, 0},
        {"left", midX, midY, -1, 0},
        {"top", midX, midY, 0, 1},
        {"bottom", midX, midY, 0, -1},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.side);
        int x = w.x, y = w.y, steps = 0;
        ASSERT_TRUE(red(at(pixels, x, y)));
        while (red(at(pixels, x, y)) && steps < kSize / 2) x += w.dx, y += w.dy, ++steps;
        // Partly covered edge texels count as either; the border lies within two pixels.
        bool bordered = false;
        for (int k = 0; k < 2 && !bordered; ++k) bordered = black(at(pixels, x + k * w.dx, y + k * w.dy));
        EXPECT_TRUE(bordered) << "no border at (" << x << ", " << y << ")";
        Pixel beyond = at(pixels, x + 4 * w.dx, y + 4 * w.dy);
        EXPECT_GT(std::min({beyond.r, beyond.g, beyond.b}), 245) << "more than a thin border";
    }
}

TEST_F(LabelProgramPixels, APassThroughProgramDrawsWhatTheStandardDrawingDoes) {
    // Tight letters and marks, so a margin that took in a neighbour's ink would show.
    Label* label = Label::createWithTTF("Wij,lil", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setColor({250, 200, 40});
    auto plain = draw(label);
    // The standard textured program only passes the colour through; set as the label's own,
    // it is drawn the custom way.
    GLProgram* passThrough = ShaderCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(passThrough, nullptr);
    label->setGLProgram(passThrough);
    auto custom = draw(label);
    auto boxes = label->getGlyphBoxes();
    ASSERT_GT(boxes.size(), 5u);
    // How far the pixel's centre lies outside the nearest ink box (0: inside one).
    auto outside = [&](int x, int y) {
        float nearest = 1e9f;
        for (const auto& box : boxes) {
            const engine::Rect& r = box.rect;
            float cx = float(x) + 0.5f - 10, cy = float(y) + 0.5f - 10;
            float dx = std::max({r.minX() - cx, 0.0f, cx - r.maxX()});
            float dy = std::max({r.minY() - cy, 0.0f, cy - r.maxY()});
            nearest = std::min(nearest, std::max(dx, dy));
        }
        return nearest;
    };
    int lit = 0, bad = 0;
    std::string first;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Pixel a = at(plain, x, y), b = at(custom, x, y);
            if (std::max({a.r, a.g, a.b}) > 128) ++lit;
            const int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // The standard quads stop at the ink box, cutting off the filtered fringe of a glyph
            // placed between pixels; drawn with its margin that fringe (under half a texel of
            // partial coverage) shows. Anything else must be the same.
            const bool fringe = outside(x, y) > 0 && outside(x, y) <= 1.0f;
            if (diff > (fringe ? 125 : 2) && bad++ == 0) {
                char where[32];
                std::snprintf(where, sizeof where, "(%d, %d)", x, y);
                first = where;
            }
        }
    }
    EXPECT_EQ(bad, 0) << "pixels drawn differently, the first at " << first;
    EXPECT_GT(lit, 100);
}

}  // namespace

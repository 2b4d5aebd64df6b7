// Labels drawn with a custom program on the GLES2 backend (EGL surfaceless, software): an
// outline program that colours texels next to the ink reaches round every side of a glyph,
// the right edge included, and a program that only passes the colour through draws exactly
// what the standard drawing does (the margin round each glyph is empty, nothing bleeds from
// neighbouring glyphs). ZV_ALLOW_NO_GL=1 skips them on a machine without EGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/EglHeadless.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using engine::GLProgram;
using engine::Label;

namespace {

constexpr int kSize = 128;

// Green where the texel is nearly empty but one of its eight neighbours (one texel away) is
// inked; the label's own colour elsewhere. The same neighbourhood as the game's outline effect.
const char* const kOutlineFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 pixel_size;
void main() {
    vec4 base = texture2D(u_texture, v_texCoord);
    if (base.a >= 0.5) {
        gl_FragColor = v_color * base;
        return;
    }
    float a = 0.0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            a = max(a, texture2D(u_texture, v_texCoord + vec2(float(dx), float(dy)) * pixel_size).a);
        }
    }
    gl_FragColor = a > 0.5 ? vec4(0.0, 1.0, 0.0, 1.0) : v_color * base;
}
)";

const char* const kPassThroughFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }
)";

struct Rgba {
    int r, g, b, a;
};

class LabelProgramPixels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->setContentScaleFactor(1);
        renderer_ = engine::createHeadlessRenderer("gles2");
        if (!renderer_) {
            if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
            FAIL() << "no OpenGL ES 2 through EGL (Mesa's surfaceless platform) on this machine";
        }
        metrics_.frameSize = metrics_.designSize = metrics_.visibleSize = engine::Size(kSize, kSize);
        metrics_.scale = 1;
    }

    static GLProgram* program(const char* fragment) {
        GLProgram* p = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, fragment);
        if (!p) return nullptr;
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        if (!p->link()) return nullptr;
        p->updateUniforms();
        return p;
    }

    // Draws the label alone, its bottom left corner at (10, 10), and reads the frame back.
    std::vector<uint8_t> draw(Label* label) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(10, 10);
        renderer_->beginFrame(metrics_);
        label->visit(*renderer_, engine::AffineTransform::identity(), true);
        renderer_->endFrame();
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->readPixels(pixels, w, h));
        EXPECT_EQ(w, kSize);
        EXPECT_EQ(h, kSize);
        pixels.resize(size_t(kSize) * kSize * 4);
        return pixels;
    }
    // Design point (x, y), y up.
    static Rgba at(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static bool green(const Rgba& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
    static bool red(const Rgba& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

    std::unique_ptr<engine::Renderer> renderer_;
    engine::DisplayMetrics metrics_;
};

TEST_F(LabelProgramPixels, AnOutlineReachesRoundEverySideOfAGlyph) {
    Label* label = Label::createWithTTF("I", "Arial", 60);
    ASSERT_NE(label, nullptr);
    label->setColor({255, 0, 0});
    GLProgram* outline = program(kOutlineFrag);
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

    auto pixels = draw(label);
    // Along the stem's middle row, and along its middle column: the fill (red), then on each
    // side a green border right next to it, then nothing.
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
        for (int k = 0; k < 2 && !bordered; ++k) bordered = green(at(pixels, x + k * w.dx, y + k * w.dy));
        EXPECT_TRUE(bordered) << "no border at (" << x << ", " << y << ")";
        Rgba beyond = at(pixels, x + 4 * w.dx, y + 4 * w.dy);
        EXPECT_LT(std::max({beyond.r, beyond.g, beyond.b}), 10) << "more than a thin border";
    }
}

TEST_F(LabelProgramPixels, APassThroughProgramDrawsWhatTheStandardDrawingDoes) {
    // Tight letters and marks, so a margin that took in a neighbour's ink would show.
    Label* label = Label::createWithTTF("Wij,lil", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setColor({250, 200, 40});
    auto plain = draw(label);
    GLProgram* passThrough = program(kPassThroughFrag);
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
            Rgba a = at(plain, x, y), b = at(custom, x, y);
            if (std::max({a.r, a.g, a.b}) > 128) ++lit;
            const int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // The standard quads stop at the ink box, cutting off the filtered fringe of a glyph
            // placed between pixels; drawn with its margin that fringe (under half a texel of
            // partial coverage) shows. Anything else must be the same.
            const bool fringe = outside(x, y) > 0 && outside(x, y) <= 1.0f;
            if (diff > (fringe ? 125 : 2) && bad++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(bad, 0) << "pixels drawn differently, the first at " << first;
    EXPECT_GT(lit, 100);
}

}  // namespace

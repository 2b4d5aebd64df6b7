// Labels drawn on the GLES2 backend (EGL surfaceless, software): Thai marks land above their
// consonants and the tone mark above the vowel, and fill, stroke and shadow show their colours
// where they should. Leans on the shared pixel fixture; a machine without EGL fails these tests
// (the project's setup installs Mesa); ZV_ALLOW_NO_GL=1 skips them there instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/render/PixelFixture.h"

using engine::Label;
using zvtest::Pixel;

namespace {

constexpr int kSize = 256;

class LabelPixels : public zvtest::PixelTestOf<kSize> {
protected:
    // Draws the label alone, its bottom left corner at (20, 20), and reads the frame back.
    void draw(Label* label) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(20, 20);
        drawFrame(label);
    }
    // Which pixels are lit (any channel above half).
    std::vector<bool> inkMask() const {
        std::vector<bool> mask(size_t(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                Pixel p = at(x, y);
                mask[size_t(y) * kSize + size_t(x)] = std::max({p.r, p.g, p.b}) > 128;
            }
        }
        return mask;
    }
    std::vector<bool> drawn(const char* text, const char* font) {
        Label* label = Label::createWithTTF(text, font, 110);
        EXPECT_NE(label, nullptr);
        if (!label) return {};
        draw(label);
        return inkMask();
    }
};

// Lowest and highest lit rows of `mask`, and how many pixels are lit.
struct Rows {
    int low = INT_MAX, high = INT_MIN, count = 0;
};
Rows rowsOf(const std::vector<bool>& mask, const std::vector<bool>* minus = nullptr) {
    Rows r;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            size_t i = size_t(y) * kSize + size_t(x);
            if (!mask[i] || (minus && (*minus)[i])) continue;
            r.low = std::min(r.low, y);
            r.high = std::max(r.high, y);
            ++r.count;
        }
    }
    return r;
}

}  // namespace

TEST_F(LabelPixels, ThaiMarksAreDrawnAboveTheConsonantAndStacked) {
    for (const char* font : {"Thonburi", "bradybun.ttf"}) {
        SCOPED_TRACE(font);
        auto consonant = drawn("\u0E17", font);             // ท
        auto withVowel = drawn("\u0E17\u0E35", font);       // ที
        auto withTone = drawn("\u0E17\u0E35\u0E48", font);  // ที่
        ASSERT_FALSE(consonant.empty());
        Rows body = rowsOf(consonant);
        ASSERT_GT(body.count, 200);
        // What the vowel adds lies above the consonant, what the tone mark adds above the vowel.
        Rows vowel = rowsOf(withVowel, &consonant);
        Rows tone = rowsOf(withTone, &withVowel);
        ASSERT_GT(vowel.count, 40);
        ASSERT_GT(tone.count, 20);
        EXPECT_GT(vowel.low, body.high - 2);
        EXPECT_GT(tone.low, rowsOf(withVowel).high - 2);
    }
}

TEST_F(LabelPixels, FillStrokeAndShadowShowTheirColours) {
    Label* label = Label::createWithTTF("I", "bradybun.ttf", 120);
    ASSERT_NE(label, nullptr);
    label->setFontFillColor({255, 255, 255});
    label->enableStroke({255, 0, 0}, 3);
    label->enableShadow({0, 0, 255}, engine::Size(12, -12), 1, 0);
    auto boxes = label->getGlyphBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const engine::Rect stem = boxes[0].rect;  // node space; drawn at +20
    draw(label);
    const int midX = int(stem.midX()) + 20, midY = int(stem.midY()) + 20;
    Pixel fill = at(midX, midY);
    EXPECT_GT(fill.r, 240);
    EXPECT_GT(fill.g, 240);
    EXPECT_GT(fill.b, 240);
    Pixel stroke = at(int(stem.minX()) + 20 - 2, midY);
    EXPECT_GT(stroke.r, 200);
    EXPECT_LT(stroke.g, 40);
    EXPECT_LT(stroke.b, 40);
    // Right of the stroked stem, down by the offset, and well inside the shadow's own stem: the
    // shadow is the whole stroked shape, not just its ring.
    ASSERT_GT(stem.size.width, 14);
    Pixel shadow = at(int(stem.maxX()) + 20 + 6, midY - 12);
    EXPECT_LT(shadow.r, 40);
    EXPECT_GT(shadow.b, 200);
    Pixel outside = at(int(stem.minX()) + 20 - 12, midY);
    EXPECT_LT(std::max({outside.r, outside.g, outside.b}), 10);

    // Opacity fades the whole label; the node colour tints the fill.
    label->disableStroke();
    label->disableShadow();
    label->setOpacity(128);
    label->setColor({0, 255, 0});
    draw(label);
    Pixel faded = at(midX, midY);
    EXPECT_LT(faded.r, 10);
    EXPECT_NEAR(faded.g, 128, 6);
}

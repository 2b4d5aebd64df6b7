// What a label hands the renderer: quads in world space from the glyph page textures, with
// premultiplied colours for shadow, stroke and fill, one batch per page; pages uploaded once
// and again only when new glyphs arrive. A renderer that keeps every batch stands in for GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/SceneDump.h"
#include "engine/nodes/Label.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using engine::Label;

namespace {

// Keeps a copy of each batch the base renderer hands to drawBatch, so a test can look at a frame
// after endFrame has returned. Batches arrive in draw order, and the tests for layers and for the
// page in use depend on that order.
class KeepingRenderer : public engine::Renderer {
public:
    // The texture and program are borrowed pointers: nothing here holds a reference, so they may
    // only be followed while the label or the glyph cache still keeps them. The quads are the
    // renderer's own copy and have no such limit.
    struct Kept {
        engine::Texture2D* texture;
        engine::GLProgram* program;
        engine::BlendFunc blend;
        std::vector<engine::Quad> quads;
    };
    std::vector<Kept> batches;
    const char* getName() const override { return "keeping"; }
    bool drawsPixels() const override { return false; }

protected:
    // Cleared at the start of a frame and not at its end, so `batches` holds the latest frame
    // alone and stays readable until the next one begins.
    void onBeginFrame(const engine::DisplayMetrics&) override { batches.clear(); }
    void onEndFrame() override {}
    void drawBatch(const Batch& b) override {
        // A batch carries its quads as a pointer and a count, so the range is copied out here and
        // doesn't depend on how long the storage behind the pointer lasts.
        batches.push_back({b.texture, b.program, b.blend, std::vector<engine::Quad>(b.quads, b.quads + b.count)});
    }
    void onClip(ClipStep, int, const std::vector<ClipState>&) override {}
};

// Draws `node` and what hangs under it as the director would, in one frame.
void drawFrame(KeepingRenderer& renderer, engine::Node* node) {
    engine::DisplayMetrics metrics = engine::DisplayMetrics::forFixedHeight(engine::Size(1280, 720), 2048);
    renderer.beginFrame(metrics);
    // With the identity as parent transform, the node's own position is its world position, which
    // lets the tests compute expected corners from setPosition and setScale alone.
    node->visit(renderer, engine::AffineTransform::identity(), true);
    renderer.endFrame();
}

// Joins the batches in draw order. The result lines up index by index with getGlyphBoxes only when
// the label has one layer and its glyphs come in text order, as with a single page.
std::vector<engine::Quad> allQuads(const KeepingRenderer& r) {
    std::vector<engine::Quad> out;
    for (const auto& b : r.batches) out.insert(out.end(), b.quads.begin(), b.quads.end());
    return out;
}

class LabelDraw : public ::testing::Test {
protected:
    // The director is shared by the whole process, so the factor is set before each test; a
    // different value left over from elsewhere could change the sizes the tests expect.
    void SetUp() override { engine::Director::getInstance()->setContentScaleFactor(1); }
};

}  // namespace

TEST_F(LabelDraw, QuadsFollowTheNodeTransformAndTheGlyphBoxes) {
    Label* label = Label::createWithTTF("Zol Vara", "bradybun.ttf", 80);
    ASSERT_NE(label, nullptr);
    label->setPosition(500, 300);  // anchor at the centre
    label->setScale(2);
    KeepingRenderer renderer;
    drawFrame(renderer, label);
    auto quads = allQuads(renderer);
    auto boxes = label->getGlyphBoxes();
    // Fatal on a mismatch, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(quads.size(), boxes.size());
    ASSERT_EQ(renderer.getLastFrameStats().quads, boxes.size());
    EXPECT_EQ(renderer.getLastFrameStats().drawCalls, 1u) << "one glyph page, one draw call";
    const engine::Size size = label->getContentSize();
    for (size_t i = 0; i < quads.size(); ++i) {
        const auto& r = boxes[i].rect;
        // The centre anchor puts the middle of the content at the position, and the scale then
        // works outwards from there. In a label 200 wide, a box edge at x = 20 lands at 500 + (20
        // - 100) * 2 = 340.
        EXPECT_NEAR(quads[i].bl.x, 500 + (r.minX() - size.width / 2) * 2, 0.01);
        EXPECT_NEAR(quads[i].bl.y, 300 + (r.minY() - size.height / 2) * 2, 0.01);
        EXPECT_NEAR(quads[i].tr.x, 500 + (r.maxX() - size.width / 2) * 2, 0.01);
        EXPECT_NEAR(quads[i].tr.y, 300 + (r.maxY() - size.height / 2) * 2, 0.01);
        // Texture rows go down: the quad's top edge samples the smaller v.
        EXPECT_LT(quads[i].tl.v, quads[i].bl.v);
        EXPECT_LT(quads[i].bl.u, quads[i].br.u);
    }
    const auto& batch = renderer.batches.front();
    ASSERT_NE(batch.texture, nullptr);
    EXPECT_EQ(batch.texture->getPixelFormat(), engine::Texture2D::PixelFormat::A8);
    EXPECT_EQ(batch.blend, engine::BlendFunc::alphaPremultiplied());
    // The texels under a glyph's quad hold its ink.
    const auto& q = quads.front();
    const engine::Texture2D* page = batch.texture;
    // Texture coordinates run from 0 to 1, so they are multiplied by the page size to get texels:
    // u = 0.25 on a page 1024 wide is column 256. The first row comes from the top corner, since v
    // grows downwards.
    int x0 = int(q.bl.u * page->getPixelsWide()), x1 = int(q.br.u * page->getPixelsWide());
    int y0 = int(q.tl.v * page->getPixelsHigh()), y1 = int(q.bl.v * page->getPixelsHigh());
    int inked = 0;
    for (int y = y0; y < y1; ++y) {
        // An A8 page has one byte per texel, stored row by row. The comparison adds 1 for each
        // texel more than half covered, so `inked` is a count and not a sum of coverage.
        for (int x = x0; x < x1; ++x) inked += page->getPixels()[size_t(y) * page->getPixelsWide() + x] > 128;
    }
    EXPECT_GT(inked, (x1 - x0) * (y1 - y0) / 8);
}

TEST_F(LabelDraw, LayersAreDrawnShadowThenStrokeThenFillWithPremultipliedColours) {
    Label* label = Label::createWithTTF("Hi", "bradybun.ttf", 60);
    ASSERT_NE(label, nullptr);
    label->setFontFillColor({230, 230, 230});
    label->enableStroke({0, 0, 255}, 2);
    label->enableShadow({255, 0, 0}, engine::Size(3, -3), 0.5f, 0);
    label->setOpacity(128);
    label->setColor({255, 128, 255});
    KeepingRenderer renderer;
    drawFrame(renderer, label);
    auto quads = allQuads(renderer);
    ASSERT_EQ(quads.size(), 6u);
    // Alpha is 128 * 0.5 = 64, and full red premultiplied by it is 64 again. The tint has 255 in
    // red and blue, so it can't alter the red shadow or the blue stroke; only the green of the
    // fill shows it.
    const engine::Color4B shadow{64, 0, 0, 64};  // red at half of half opacity
    const engine::Color4B stroke{0, 0, 255 * 128 / 255, 128};
    // Integer division rounds down at each step: 230 * 128 / 255 gives 115, and the green, tinted
    // by 128 as well, gives 115 * 128 / 255 = 57. A different order of rounding can be off by one,
    // hence the tolerance of 1 on the colours below, while alpha must match exactly.
    const uint8_t fillR = uint8_t(230u * 128 / 255);
    const uint8_t fillG = uint8_t((230u * 128 / 255) * 128 / 255);
    const engine::Color4B fill{fillR, fillG, fillR, 128};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Two glyphs in three layers make six quads, grouped by layer: 0 and 1 are shadow, 2 and 3
        // stroke, 4 and 5 fill. Quads i and i + 2 therefore belong to the same letter.
        const engine::Color4B expected = i < 2 ? shadow : i < 4 ? stroke : fill;
        for (const auto* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
            EXPECT_NEAR(v->color.r, expected.r, 1);
            EXPECT_NEAR(v->color.g, expected.g, 1);
            EXPECT_NEAR(v->color.b, expected.b, 1);
            EXPECT_EQ(v->color.a, expected.a);
        }
    }
    // The shadow lies at its offset from the stroke of the same glyph.
    EXPECT_NEAR(quads[0].bl.x - quads[2].bl.x, 3, 0.01);
    EXPECT_NEAR(quads[0].bl.y - quads[2].bl.y, -3, 0.01);
}

TEST_F(LabelDraw, NewTextWithKnownGlyphsUploadsNothing) {
    Label* label = Label::createWithTTF("0123456789", "RadioLand.ttf", 73);
    ASSERT_NE(label, nullptr);
    KeepingRenderer renderer;
    drawFrame(renderer, label);
    // The statistics belong to the glyph cache and not to this label, so they are compared with
    // this snapshot and never with fixed numbers.
    auto warm = Label::getGlyphCacheStats();
    for (const char* text : {"9876543210", "42", "0000", "0123456789"}) {
        SCOPED_TRACE(text);
        label->setString(text);
        drawFrame(renderer, label);
        auto now = Label::getGlyphCacheStats();
        EXPECT_EQ(now.rasterisedGlyphs, warm.rasterisedGlyphs);
        EXPECT_EQ(now.pageUploads, warm.pageUploads);
        EXPECT_EQ(renderer.getLastFrameStats().quads, std::string(text).size());
    }
    // A glyph never met before is rasterised and its page uploaded once, at the next draw.
    label->setString("12:34");
    // Only the colon is new here, and setString itself rasterises it. The upload count must not
    // move until drawFrame, so several text changes between two frames needn't cost an upload
    // each. The test needs the colon to be unknown to this font at this size.
    EXPECT_GT(Label::getGlyphCacheStats().rasterisedGlyphs, warm.rasterisedGlyphs);
    EXPECT_EQ(Label::getGlyphCacheStats().pageUploads, warm.pageUploads);
    drawFrame(renderer, label);
    auto after = Label::getGlyphCacheStats();
    EXPECT_EQ(after.pageUploads, warm.pageUploads + 1);
    // A second draw without new glyphs checks that the page is no longer marked as changed after
    // its upload.
    drawFrame(renderer, label);
    EXPECT_EQ(Label::getGlyphCacheStats().pageUploads, after.pageUploads);
}

TEST_F(LabelDraw, BigGlyphsSpillOntoMorePagesWithoutOverlapping) {
    Label* label = Label::createWithTTF("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Arial", 320);
    ASSERT_NE(label, nullptr);
    KeepingRenderer renderer;
    drawFrame(renderer, label);
    ASSERT_GE(Label::getGlyphCacheStats().pages, 2u);
    // The page count above covers the whole cache, which other labels may have filled, so this
    // label's own pages are counted from its batches. One page can turn up in several batches and
    // is listed once.
    std::vector<engine::Texture2D*> pages;
    for (const auto& b : renderer.batches) {
        if (std::find(pages.begin(), pages.end(), b.texture) == pages.end()) pages.push_back(b.texture);
    }
    EXPECT_GE(pages.size(), 2u);
    EXPECT_EQ(renderer.getLastFrameStats().drawCalls, renderer.batches.size());
    // Every glyph's texels hold its own ink, and no two glyphs of a page share texels.
    struct Area {
        const engine::Texture2D* page;
        int x0, y0, x1, y1;
    };
    std::vector<Area> areas;
    for (const auto& b : renderer.batches) {
        for (const auto& q : b.quads) {
            // Adding 0.5 rounds to the nearest texel; a product of 255.9999 would otherwise be cut
            // to 255 instead of 256. The page side of 1024 is assumed here and in the row stride
            // below, so both must change along with the page size.
            Area a{b.texture, int(q.bl.u * 1024 + 0.5f), int(q.tl.v * 1024 + 0.5f), int(q.br.u * 1024 + 0.5f),
                   int(q.bl.v * 1024 + 0.5f)};
            int inked = 0;
            for (int y = a.y0; y < a.y1; ++y) {
                for (int x = a.x0; x < a.x1; ++x) inked += b.texture->getPixels()[size_t(y) * 1024 + size_t(x)] > 128;
            }
            EXPECT_GT(inked, (a.x1 - a.x0) * (a.y1 - a.y0) / 10);
            for (const Area& other : areas) {
                // The areas exclude their right and bottom edges, so neighbours may touch: columns
                // 0 to 100 and 100 to 180 are apart, 0 to 100 and 99 to 180 are not. Each area is
                // compared with all earlier ones, which covers every pair.
                bool apart = other.page != a.page || a.x1 <= other.x0 || other.x1 <= a.x0 || a.y1 <= other.y0 ||
                             other.y1 <= a.y0;
                EXPECT_TRUE(apart);
            }
            areas.push_back(a);
        }
    }
    EXPECT_EQ(areas.size(), 26u);
}

TEST_F(LabelDraw, ACustomProgramDrawsFromAWhiteRgbaPage) {
    Label* label = Label::createWithTTF("Page 2", "bradybun.ttf", 100);
    ASSERT_NE(label, nullptr);
    engine::Texture2D* alphaPage = label->getTexture();
    ASSERT_NE(alphaPage, nullptr);
    EXPECT_EQ(alphaPage->getPixelFormat(), engine::Texture2D::PixelFormat::A8);

    // The shader outputs the sampled texel as it is. An alpha-only texture samples as black in GL,
    // so text drawn this way needs a page that carries white in its colour channels.
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::kPositionTextureColorVert,
                                                "varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
                                                "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n");
    ASSERT_NE(program, nullptr);
    label->setGLProgram(program);
    EXPECT_EQ(label->getGLProgram(), program);
    engine::Texture2D* rgbaPage = label->getTexture();
    ASSERT_NE(rgbaPage, nullptr);
    EXPECT_EQ(rgbaPage->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(rgbaPage->getPixelsWide(), alphaPage->getPixelsWide());
    // Same coverage, as premultiplied white.
    const auto& a8 = alphaPage->getPixels();
    const auto& rgba = rgbaPage->getPixels();
    size_t checked = 0;
    // Looks at every 97th texel, and since 97 doesn't divide the usual page widths the samples
    // wander over the columns. Texel i takes four bytes in the RGBA page with alpha last, so texel
    // 97 has its red at byte 388 and its alpha at 391.
    for (size_t i = 0; i < a8.size(); i += 97) {
        if (a8[i] == 0) continue;
        EXPECT_EQ(rgba[i * 4 + 3], a8[i]);
        EXPECT_NEAR(rgba[i * 4], a8[i], 1);
        ++checked;
    }
    // Blank texels are skipped above, so without this check a page with no ink under the samples
    // would pass.
    EXPECT_GT(checked, 0u);

    KeepingRenderer renderer;
    drawFrame(renderer, label);
    ASSERT_FALSE(renderer.batches.empty());
    EXPECT_EQ(renderer.batches.front().program, program);
    EXPECT_EQ(renderer.batches.front().texture, rgbaPage);
    // Removing the program must bring back the very same alpha page, which is why the pointer
    // taken at the start is compared.
    label->setGLProgram(nullptr);
    drawFrame(renderer, label);
    EXPECT_EQ(renderer.batches.front().texture, alphaPage);
}

TEST_F(LabelDraw, SceneDumpsCarryTheText) {
    Label* label = Label::createWithTTF("Ti\u1EBFng Vi\u1EC7t", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setTag(1003);
    std::string json = engine::dumpNodeJson(label);
    EXPECT_NE(json.find("\"class\": \"Label\""), std::string::npos) << json;
    // The dump has to hold the accented letters as they are, not as numeric escapes.
    EXPECT_NE(json.find("\"text\": \"Ti\u1EBFng Vi\u1EC7t\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"font\": \"Arial\""), std::string::npos) << json;
    // Invisible labels and empty ones draw nothing.
    KeepingRenderer renderer;
    label->setVisible(false);
    drawFrame(renderer, label);
    EXPECT_EQ(renderer.getLastFrameStats().quads, 0u);
    // Made visible again first, so that the empty text is the only reason left for drawing
    // nothing.
    label->setVisible(true);
    label->setString("");
    drawFrame(renderer, label);
    EXPECT_EQ(renderer.getLastFrameStats().quads, 0u);
    EXPECT_EQ(label->getTexture(), nullptr);
}

// A label draws its kept quads again only while nothing they were made from changed: a move, a
// fade, a tint or a new text each shows in the very next frame, as a fresh label would draw it.
TEST_F(LabelDraw, KeptQuadsFollowEveryChangeOfTheLabel) {
    // Builds a label that has its final text, place, opacity and tint before its first draw, so it
    // has no older quads to reuse. The quads are returned by value and outlive both the label and
    // the renderer.
    auto fresh = [](const std::string& text, engine::Vec2 at, uint8_t opacity, engine::Color3B tint) {
        Label* label = Label::createWithTTF(text, "bradybun.ttf", 60);
        label->setPosition(at);
        label->setOpacity(opacity);
        label->setColor(tint);
        KeepingRenderer renderer;
        drawFrame(renderer, label);
        return allQuads(renderer);
    };
    auto same = [](const std::vector<engine::Quad>& a, const std::vector<engine::Quad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // Walks the four corners as an array, which needs Quad to store its four vertices one
            // after another with bl first. Floats are compared exactly, because both labels should
            // go through the same arithmetic and find their glyphs at the same place on the page.
            const engine::Vertex* va = &a[i].bl;
            const engine::Vertex* vb = &b[i].bl;
            for (int k = 0; k < 4; ++k)
                if (va[k].x != vb[k].x || va[k].y != vb[k].y || !(va[k].color == vb[k].color) || va[k].u != vb[k].u ||
                    va[k].v != vb[k].v)
                    return false;
        }
        return true;
    };
    engine::RefPtr<Label> label(Label::createWithTTF("12:30", "bradybun.ttf", 60));
    ASSERT_NE(label.get(), nullptr);
    label->setPosition(300, 200);
    KeepingRenderer renderer;
    drawFrame(renderer, label.get());
    // The second draw of an unchanged label is the one that can reuse kept quads, and only its
    // batches remain to be compared.
    drawFrame(renderer, label.get());
    EXPECT_TRUE(same(allQuads(renderer), fresh("12:30", {300, 200}, 255, engine::Color3B::white())));

    // The changes add up: each expected label below repeats the earlier ones, so moving or
    // removing a step means adjusting all that follow.
    label->setPosition(310, 260);
    drawFrame(renderer, label.get());
    EXPECT_TRUE(same(allQuads(renderer), fresh("12:30", {310, 260}, 255, engine::Color3B::white()))) << "moved";
    label->setOpacity(120);
    drawFrame(renderer, label.get());
    EXPECT_TRUE(same(allQuads(renderer), fresh("12:30", {310, 260}, 120, engine::Color3B::white()))) << "faded";
    label->setColor(engine::Color3B(255, 0, 0));
    drawFrame(renderer, label.get());
    EXPECT_TRUE(same(allQuads(renderer), fresh("12:30", {310, 260}, 120, engine::Color3B(255, 0, 0)))) << "tinted";
    // The new text is as long as the old one, so the number of quads stays the same and stale
    // quads can only be told by their corners and texture coordinates.
    label->setString("12:29");
    drawFrame(renderer, label.get());
    EXPECT_TRUE(same(allQuads(renderer), fresh("12:29", {310, 260}, 120, engine::Color3B(255, 0, 0)))) << "new text";
}

// The TrueType label: font resolution (FontTable), shaping and layout (text::TextLayouter),
// glyph bitmaps from the shared atlas (text::GlyphAtlas), and quads handed to the renderer.
// The layout runs when something that changes it is set, so the content size is right at
// once; drawing only transforms the cached quads (widened by the atlas's empty glyph margin
// under a custom program).
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/FontTable.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "render/text/AtlasTextures.h"
#include "render/text/FontFace.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace engine {
namespace {

text::HAlign toLayout(TextHAlignment a) {
    return a == TextHAlignment::CENTER  ? text::HAlign::Center
           : a == TextHAlignment::RIGHT ? text::HAlign::Right
                                        : text::HAlign::Left;
}
text::VAlign toLayout(TextVAlignment a) {
    return a == TextVAlignment::CENTER   ? text::VAlign::Center
           : a == TextVAlignment::BOTTOM ? text::VAlign::Bottom
                                         : text::VAlign::Top;
}

// Callers divide by this value, so a factor that is zero or negative is replaced by 1.
float contentScale() {
    float f = Director::getInstance()->getContentScaleFactor();
    return f > 0 ? f : 1;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    return createWithInit(label, label->initWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

Label::~Label() = default;

// The fields are set directly rather than through the setters, which would each run a layout.
// Fonts have to be resolved before the single relayout at the end, and creation fails if none can
// be opened.
bool Label::initWithTTF(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    // A size that is not above 0 leaves fontSize_ at its initial value, so the label is still
    // built.
    if (fontSize > 0) {
        fontSize_ = fontSize;
    } else {
        log("Label: font size %.2f for \"%s\" is not above 0; using %.0f", fontSize, fontName.c_str(), fontSize_);
    }
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    resolveFonts();
    if (fonts_.empty()) return false;
    relayout();
    return true;
}

// Opens the fonts for fontName_ in the order the table gives, passing over those that cannot be
// opened. fontFiles_ and fonts_ stay parallel, entry for entry. The caller decides what an empty
// result means.
void Label::resolveFonts() {
    fontFiles_.clear();
    fonts_.clear();
    for (const auto& path : FontTable::getInstance()->resolve(fontName_)) {
        if (text::FontFile* file = text::FontFile::get(path)) {
            fontFiles_.push_back(file->path());
            fonts_.push_back(file);
        }
    }
    if (fonts_.empty()) log("Label: no font can be opened for \"%s\"", fontName_.c_str());
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// resolveFonts reads fontName_ and clears the font lists, so the name is set first. If nothing
// opens, the old name is put back and resolved again; the existing layout still fits it, so no
// relayout is needed.
void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    std::string previous = fontName_;
    fontName_ = fontName;
    resolveFonts();
    if (fonts_.empty()) {  // keep drawing in the fonts we had rather than drawing nothing
        fontName_ = previous;
        resolveFonts();
        return;
    }
    relayout();
}

void Label::setFontSize(float fontSize) {
    // Written as a negated test so that NaN is refused too.
    if (!(fontSize > 0)) {
        log("Label: font size %.2f is not above 0; kept %.2f", fontSize, fontSize_);
        return;
    }
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    // Clamped before the comparison, so changing a width from 0 to -5 counts as no change.
    Size d(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    relayout();
}

// The colour is stored before the early return because it is applied at draw time: a new colour
// alone needs no relayout, while a new size needs other ring glyphs.
void Label::enableStroke(const Color3B& color, float size) {
    strokeColor_ = color;
    float s = size > 0 ? size : 0;
    if (s == strokeSize_) return;
    strokeSize_ = s;
    relayout();
}

void Label::disableStroke() {
    if (strokeSize_ == 0) return;
    strokeSize_ = 0;
    relayout();
}

// Colour and opacity are applied in draw, so changing them alone keeps the layout. Offset and blur
// are built into the quads and glyph bitmaps and need a new one.
void Label::enableShadow(const Color3B& color, const Size& offset, float opacity, float blur) {
    shadowColor_ = color;
    shadowOpacity_ = std::clamp(opacity, 0.0f, 1.0f);
    // Worked out before the fields below are overwritten; afterwards the new values would be
    // compared with themselves.
    bool changed = !shadowEnabled_ || !(offset == shadowOffset_) || std::max(0.0f, blur) != shadowBlur_;
    shadowEnabled_ = true;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0.0f, blur);
    if (changed) relayout();
}

void Label::disableShadow() {
    if (!shadowEnabled_) return;
    shadowEnabled_ = false;
    relayout();
}

void Label::warmDigits(const text::LayoutParams& params, int stroke64, int blur) const {
    // A number that changes while a screen stands still (a countdown, a balance) then draws from
    // glyphs already made: the first label with a digit in a font, size and look makes all ten,
    // so a new digit never has FreeType rasterise (and allocate) in the middle of an idle screen.
    using Key = std::tuple<const text::FontFile*, int, int, int, bool>;
    static std::set<Key> warmed;
    if (fonts_.empty()) return;
    // Looked up before inserting: set::emplace would make a node even for a key it holds.
    const Key key{fonts_.front(), params.size64, stroke64, blur, shadowEnabled_};
    if (warmed.count(key)) return;
    warmed.insert(key);
    text::LayoutParams plain;
    plain.size64 = params.size64;
    // A buffer of its own: relayout is still reading its glyphs from its own static result when it
    // calls this method, and sharing that one would overwrite them.
    static thread_local text::LayoutResult digits;
    if (!text::TextLayouter::shared().layout("0123456789", fonts_, plain, digits)) return;
    auto& atlas = text::GlyphAtlas::shared();
    for (const auto& g : digits.glyphs) {
        // The results are dropped; the lookups are made so that the atlas holds the glyphs. The
        // looks have to match those relayout asks for, or the digits would be prepared in forms
        // that are not drawn.
        if (shadowEnabled_) atlas.find(g.font, g.glyph, text::GlyphLook::shadow(stroke64, blur));
        if (stroke64 > 0) atlas.find(g.font, g.glyph, text::GlyphLook::ring(stroke64));
        atlas.find(g.font, g.glyph, text::GlyphLook::fill());
    }
}

// Rebuilds the quads from the current text, fonts and look. Layout runs in pixels, at the content
// scale, and results are divided by that scale to get back to label units.
void Label::relayout() {
    // Tells draw that the quads it built for the last layout are out of date.
    ++layoutRevision_;
    quads_.clear();
    lineCount_ = 0;
    lineHeight_ = 0;
    missing_ = 0;
    // Remembered so that draw can notice a changed content scale and lay out again.
    layoutScale_ = contentScale();
    const float scale = layoutScale_;

    text::LayoutParams params;
    // Sizes are in 64ths of a pixel: 24 at scale 2 gives 24 * 2 * 64 = 3072. The floor of 64 keeps
    // the text at least one pixel in size.
    params.size64 = std::max(64, static_cast<int>(std::lround(fontSize_ * scale * 64)));
    params.boxWidth = dimensions_.width * scale;
    params.boxHeight = dimensions_.height * scale;
    params.hAlign = toLayout(hAlignment_);
    params.vAlign = toLayout(vAlignment_);
    static thread_local text::LayoutResult layout;
    if (!text::TextLayouter::shared().layout(text_, fonts_, params, layout)) {
        // With no layout the label keeps its set dimensions as content size, and the quads cleared
        // above leave nothing to draw.
        setContentSize(Size(dimensions_.width, dimensions_.height));
        return;
    }
    lineCount_ = layout.lines.size();
    lineHeight_ = layout.lineHeight / scale;
    missing_ = layout.missingCharacters;
    setContentSize(Size(layout.width / scale, layout.height / scale));

    auto& atlas = text::GlyphAtlas::shared();
    // Rings and blurs beyond 64 pixels would make glyph bitmaps too big for an atlas page.
    constexpr float kMaxEffectPixels = 64;
    // Also in 64ths of a pixel: a stroke of 1.5 at scale 2 is 3 pixels, or 192. The floor of 1
    // keeps a very thin stroke from rounding to 0, which means no stroke.
    const int stroke64 =
        strokeSize_ > 0
            ? std::max(1, static_cast<int>(std::lround(std::min(strokeSize_ * scale, kMaxEffectPixels) * 64)))
            : 0;
    // Blur is in whole pixels, so 0.2 at scale 1 becomes 0.
    const int blur =
        shadowEnabled_ ? static_cast<int>(std::lround(std::min(shadowBlur_ * scale, kMaxEffectPixels))) : 0;
    const float inv = 1.0f / scale;
    const float texel = 1.0f / text::GlyphAtlas::kPageSize;
    auto emit = [&](const text::PositionedGlyph& g, text::GlyphLook look, Layer layer, float dx, float dy) {
        const text::AtlasGlyph* a = atlas.find(g.font, g.glyph, look);
        // A glyph without ink, such as a space, gets no quad, so there can be fewer quads than
        // characters.
        if (!a || a->empty()) return;
        GlyphQuad q;
        // Glyph positions and offsets are in pixels and are scaled back; dx and dy are already in
        // label units. With g.x 10, left 1, scale 2 and dx 0, x0 is 5.5.
        q.x0 = (g.x + a->left) * inv + dx;
        // The y axis points up here: y1 is the top edge, and the height is taken off it to reach
        // the bottom.
        q.y1 = (g.y + a->top) * inv + dy;
        q.x1 = q.x0 + a->width * inv;
        q.y0 = q.y1 - a->height * inv;
        q.u0 = a->x * texel;
        q.v0 = a->y * texel;  // atlas rows go down: v0 is the glyph's top
        q.u1 = (a->x + a->width) * texel;
        q.v1 = (a->y + a->height) * texel;
        q.page = a->page;
        q.layer = layer;
        q.textOffset = g.cluster;
        // Points at the font file's own path string rather than copying it for each quad.
        q.fontFile = &g.font->file().path();
        q.line = g.line;
        quads_.push_back(q);
    };
    if (std::any_of(text_.begin(), text_.end(), [](char c) { return c >= '0' && c <= '9'; }))
        warmDigits(params, stroke64, blur);
    // Room for one quad per glyph and layer: 5 glyphs with stroke and shadow reserve 15.
    quads_.reserve(layout.glyphs.size() * (1 + (stroke64 > 0) + shadowEnabled_));
    // Layers are added back to front, and draw keeps this order, so the fill of one letter is not
    // covered by its neighbour's stroke or shadow.
    if (shadowEnabled_) {
        for (const auto& g : layout.glyphs) {
            emit(g, text::GlyphLook::shadow(stroke64, blur), Layer::SHADOW, shadowOffset_.width, shadowOffset_.height);
        }
    }
    if (stroke64 > 0) {
        for (const auto& g : layout.glyphs) emit(g, text::GlyphLook::ring(stroke64), Layer::STROKE, 0, 0);
    }
    for (const auto& g : layout.glyphs) emit(g, text::GlyphLook::fill(), Layer::FILL, 0, 0);
}

std::vector<Label::GlyphBox> Label::getGlyphBoxes(GlyphLayer layer) const {
    std::vector<GlyphBox> boxes;
    for (const GlyphQuad& q : quads_) {
        if (q.layer != layer) continue;
        boxes.push_back({Rect(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0), q.textOffset, q.fontFile, q.line});
    }
    return boxes;
}

// The figures come from the shared atlas and its textures, so they cover all labels together.
Label::GlyphCacheStats Label::getGlyphCacheStats() {
    GlyphCacheStats stats;
    stats.rasterisedGlyphs = text::GlyphAtlas::shared().rasterisedCount();
    stats.pageUploads = text::AtlasTextures::shared().uploadCount();
    stats.pages = text::GlyphAtlas::shared().pageCount();
    return stats;
}

void Label::purgeGlyphCache() {
    text::AtlasTextures::shared().clear();
    text::GlyphAtlas::shared().clear();
}

void Label::describe(NodeDump& dump) const {
    Node::describe(dump);
    dump.field("text", text_);
    dump.field("font", fontName_);
    dump.field("fontSize", static_cast<double>(fontSize_));
    // Where the letters are drawn, in the label's own space: a wrapped text can run past its box.
    const std::vector<GlyphBox> boxes = getGlyphBoxes();
    // The ink fields are left out of the dump when there is no glyph to measure.
    if (boxes.empty()) return;
    Rect ink = boxes.front().rect;
    for (const GlyphBox& box : boxes) {
        // Right and top are taken before the origin moves, because they depend on it. Joining
        // 0..10 with -2..4 gives right 10, origin -2 and width 12; moving the origin first would
        // make the right edge 8.
        const float right = std::max(ink.maxX(), box.rect.maxX()), top = std::max(ink.maxY(), box.rect.maxY());
        ink.origin = Vec2(std::min(ink.minX(), box.rect.minX()), std::min(ink.minY(), box.rect.minY()));
        ink.size = Size(right - ink.origin.x, top - ink.origin.y);
    }
    dump.field("inkX", static_cast<double>(ink.minX()));
    dump.field("inkY", static_cast<double>(ink.minY()));
    dump.field("inkWidth", static_cast<double>(ink.size.width));
    dump.field("inkHeight", static_cast<double>(ink.size.height));
}

// No relayout is needed: draw reads the program each time and rebuilds its vertices when the
// switch between standard and custom drawing changes.
void Label::setGLProgram(GLProgram* program) { program_ = program; }

// Gives the page of the first quad, though a label's glyphs may be spread over several pages. Null
// when nothing is laid out.
Texture2D* Label::getTexture() const {
    if (quads_.empty()) return nullptr;
    return text::AtlasTextures::shared().texture(quads_.front().page, program_ != nullptr);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Glyphs are made for one content scale, so a new scale needs a new layout before the quads
    // are used.
    if (contentScale() != layoutScale_) relayout();
    if (quads_.empty()) return;
    // Colours are premultiplied, as the renderer's vertices are.
    const Color3B& tint = getDisplayedColor();
    const unsigned opacity = getDisplayedOpacity();
    auto premultiplied = [&](const Color3B& c, unsigned alpha) {
        // Tint first, then alpha, each rounded down: a channel of 255 with tint 128 and alpha 127
        // gives 128, then 63.
        auto channel = [&](uint8_t v, uint8_t t) { return uint8_t((unsigned(v) * t / 255u) * alpha / 255u); };
        return Color4B{channel(c.r, tint.r), channel(c.g, tint.g), channel(c.b, tint.b), uint8_t(alpha)};
    };
    // Indexed by the quad's layer below, so the order has to match the values of Layer.
    const Color4B colors[3] = {
        premultiplied(shadowColor_, static_cast<unsigned>(std::lround(opacity * shadowOpacity_))),
        premultiplied(strokeColor_, opacity),
        premultiplied(fillColor_, opacity),
    };
    const bool rgba = program_ != nullptr;
    const BlendFunc blend = BlendFunc::alphaPremultiplied();
    auto& pages = text::AtlasTextures::shared();
    // When layout, program kind, transform and colours match the last draw, the finished vertices
    // can be submitted again without transforming them.
    if (drawnLayout_ == layoutRevision_ && drawnRgba_ == rgba && drawnTransform_ == nodeToWorld &&
        std::equal(std::begin(colors), std::end(colors), std::begin(drawnColors_))) {
        bool same = true;
        // A page's texture can differ from the one recorded, so each run is checked against the
        // current one before reuse.
        for (const DrawnRun& run : drawnRuns_) same = same && pages.texture(run.page, rgba) == run.texture;
        if (same) {
            for (const DrawnRun& run : drawnRuns_)
                renderer.submitQuads(run.texture, program_, blend, drawnQuads_.data() + run.first, run.count);
            return;
        }
    }
    // A custom program (an outline) may colour texels next to the ink, so its quads take in the
    // glyph's empty margin of the atlas; the standard drawing stops at the ink box, and both
    // look the same where the margin is empty.
    const float marginTexels = rgba ? float(text::GlyphAtlas::kMargin) : 0.0f;
    // The same margin in two measures: label units for positions and page fractions for texture
    // coordinates. Both must grow by the same number of texels or the glyph would be stretched; 2
    // texels at scale 2 are 1 unit.
    const float marginUnits = marginTexels / layoutScale_;
    const float marginUv = marginTexels / float(text::GlyphAtlas::kPageSize);
    const AffineTransform& t = nodeToWorld;
    // Sized for all quads up front; filled counts those written, and the runs address the array by
    // index.
    drawnQuads_.resize(quads_.size());
    drawnRuns_.clear();
    size_t i = 0, filled = 0;
    while (i < quads_.size()) {
        // One submission per run of quads on the same page; the renderer merges runs further.
        size_t end = i + 1;
        while (end < quads_.size() && quads_[end].page == quads_[i].page) ++end;
        Texture2D* texture = pages.texture(quads_[i].page, rgba);
        if (!texture) {
            i = end;
            continue;
        }
        // Quads on pages 0, 0, 1 give two runs: first 0 with count 2, then first 2 with count 1.
        drawnRuns_.push_back(DrawnRun{quads_[i].page, texture, filled, end - i});
        for (size_t k = i; k < end; ++k) {
            Quad* out = &drawnQuads_[filled++];
            const auto& q = quads_[k];
            const Color4B color = colors[static_cast<size_t>(q.layer)];
            auto vertex = [&](float x, float y, float u, float v) {
                return Vertex{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, color, u, v};
            };
            const float x0 = q.x0 - marginUnits, x1 = q.x1 + marginUnits;
            const float y0 = q.y0 - marginUnits, y1 = q.y1 + marginUnits;
            const float u0 = q.u0 - marginUv, u1 = q.u1 + marginUv;
            const float v0 = q.v0 - marginUv, v1 = q.v1 + marginUv;  // v0 is the top row
            // Texture rows go down while y goes up, so the bottom corners take v1 and the top ones
            // v0.
            out->bl = vertex(x0, y0, u0, v1);
            out->br = vertex(x1, y0, u1, v1);
            out->tl = vertex(x0, y1, u0, v0);
            out->tr = vertex(x1, y1, u1, v0);
        }
        i = end;
    }
    // Records what these vertices were built from, for the comparison at the next draw.
    drawnLayout_ = layoutRevision_;
    drawnRgba_ = rgba;
    drawnTransform_ = nodeToWorld;
    std::copy(std::begin(colors), std::end(colors), std::begin(drawnColors_));
    for (const DrawnRun& run : drawnRuns_)
        renderer.submitQuads(run.texture, program_, blend, drawnQuads_.data() + run.first, run.count);
}
}  // namespace engine

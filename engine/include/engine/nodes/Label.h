// A TrueType text node. The text is shaped with HarfBuzz in the fonts its name resolves to
// (FontTable: the game's file, system stand-ins, fallbacks for Latin, Vietnamese and Thai),
// broken into lines at '\n' and, with dimensions, wrapped at spaces and between Thai words,
// aligned in its box, and drawn as one quad per glyph from the shared glyph atlas, optionally
// over a stroke and a shadow. Glyphs are rasterised once per run, so changing the text of a
// label every frame only shapes and lays out (no rasterising, no upload for letters already met).
//
// Sizes are design units; glyphs are rasterised at font size x the content scale factor, so
// the text is as sharp as the sprites of the resource set in use. The content size is the box
// (the dimensions where given, else the laid-out text); the default anchor is the centre.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace text {
class FontFile;
struct LayoutParams;
}
class GLProgram;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `fontName`: a file ("title.ttf", looked up as is and under "fonts/") or a system font
    // name ("Arial", "Thonburi"). `fontSize` in design units (typically 50-150 for a 2048-high
    // design). `dimensions` (0, 0): no box; width > 0 wraps at that width; height 0 follows the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // The phone's system fonts ("Thonburi", "Arial") go through the same table.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP) {
        return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    }
    // False when no font file at all can be found for the name (the fallbacks included).
    bool initWithTTF(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    ~Label() override;
    const char* getClassName() const override { return "Label"; }

    // UTF-8; malformed bytes show as U+FFFD. Setting the same text again does nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    // Design units, above 0 (smaller values are ignored and logged).
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    void setDimensions(float width, float height) { setDimensions(Size(width, height)); }
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The text's own colour (white by default); the node colour and opacity tint it further.
    void setFontFillColor(const Color3B& color) { fillColor_ = color; }
    const Color3B& getFontFillColor() const { return fillColor_; }
    // A border of `size` design units around every glyph, drawn under the fill.
    void enableStroke(const Color3B& color, float size);
    void disableStroke();
    bool isStrokeEnabled() const { return strokeSize_ > 0; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    float getStrokeSize() const { return strokeSize_; }
    // A copy of the text (and its stroke) under it, moved by `offset` design units (y up), with
    // `opacity` 0-1 and a soft edge of `blur` design units (0: sharp).
    void enableShadow(const Color3B& color, const Size& offset, float opacity = 1, float blur = 0);
    void enableShadow(const Size& offset, float opacity = 1, float blur = 0) {
        enableShadow(Color3B::black(), offset, opacity, blur);
    }
    void disableShadow();
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Size& getShadowOffset() const { return shadowOffset_; }

    // --- The laid-out text ----------------------------------------------------------------
    enum class GlyphLayer : uint8_t { SHADOW, STROKE, FILL };
    // One drawn glyph of a layer: its ink box in content space (design units, y up), the byte
    // offset in the text of the first character it draws and the font file that drew it.
    struct GlyphBox {
        Rect rect;
        uint32_t textOffset = 0;
        const std::string* fontFile = nullptr;
        uint32_t line = 0;  // 0 for the first line
    };
    // The boxes of one layer in drawing order. Glyphs with no ink (spaces) have no box.
    std::vector<GlyphBox> getGlyphBoxes(GlyphLayer layer = GlyphLayer::FILL) const;
    size_t getLineCount() const { return lineCount_; }
    // Distance between two baselines, design units.
    float getLineHeight() const { return lineHeight_; }
    // Characters no font of the chain had (each drawn as the first font's missing-glyph box).
    unsigned getMissingCharacterCount() const { return missing_; }
    // The font files the name resolved to, best first.
    const std::vector<std::string>& getFontFiles() const { return fontFiles_; }
    // Quads this label submits per draw (shadow, stroke and fill glyphs with ink).
    size_t getQuadCount() const { return quads_.size(); }

    // The glyph cache shared by every label: glyph bitmaps rasterised this run, and atlas page
    // uploads to textures (a page is uploaded again only when new glyphs were added to it).
    struct GlyphCacheStats {
        uint64_t rasterisedGlyphs = 0;
        uint64_t pageUploads = 0;
        size_t pages = 0;
    };
    static GlyphCacheStats getGlyphCacheStats();
    // Forgets every rasterised glyph and releases the atlas textures, as at the start of the run
    // (for a fresh start between tests; labels still alive must lay out again).
    static void purgeGlyphCache();

    // A custom program (an outline or grayscale effect) instead of the standard one; none
    // restores it. With a custom program the glyphs come from a white RGBA texture, so effects
    // that sample colours see white letters, as they would on a picture. Retained.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return program_; }
    // The glyph page texture the label draws from (its first glyph's; none for a label with no
    // ink). Effects take the texel size from it.
    Texture2D* getTexture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDump& dump) const override;

protected:
    Label() = default;

private:
    using Layer = GlyphLayer;
    struct GlyphQuad {
        float x0, y0, x1, y1;  // content space, design units
        float u0, v0, u1, v1;
        uint16_t page;
        Layer layer;
        uint32_t textOffset;
        const std::string* fontFile;
        uint32_t line;
    };
    void resolveFonts();
    void relayout();
    // Makes the ten digits in this label's font, size and look, once for each such combination.
    void warmDigits(const text::LayoutParams& params, int stroke64, int blur) const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color3B fillColor_;
    Color3B strokeColor_ = Color3B::black();
    float strokeSize_ = 0;
    bool shadowEnabled_ = false;
    Color3B shadowColor_ = Color3B::black();
    Size shadowOffset_;
    float shadowOpacity_ = 1;
    float shadowBlur_ = 0;

    std::vector<std::string> fontFiles_;
    std::vector<text::FontFile*> fonts_;
    std::vector<GlyphQuad> quads_;
    size_t lineCount_ = 0;
    float lineHeight_ = 0;
    unsigned missing_ = 0;
    float layoutScale_ = 1;  // content scale factor the glyphs were rasterised for
    RefPtr<GLProgram> program_;

    // The quads the last draw handed the renderer, in world units, with what they were made
    // from: a label that did not change (nor move, nor fade) hands them over again as they are.
    struct DrawnRun {
        uint16_t page;
        Texture2D* texture;  // the page's texture then (the atlas's, not held here)
        size_t first, count;
    };
    std::vector<Quad> drawnQuads_;
    std::vector<DrawnRun> drawnRuns_;
    AffineTransform drawnTransform_;
    Color4B drawnColors_[3] = {};
    bool drawnRgba_ = false;
    uint64_t layoutRevision_ = 1;  // moves with every layout
    uint64_t drawnLayout_ = 0;     // the layout the drawn quads are of (0: none)
};

}  // namespace engine

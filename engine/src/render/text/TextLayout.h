// Turns a UTF-8 text into positioned glyphs: characters go to the first font of the chain
// that has them (per-character fallback), runs of one font and script are shaped with
// HarfBuzz (ligatures, Vietnamese and Thai marks placed as the font's GSUB/GPOS say), then
// lines are broken at '\n' and, with a box width, wrapped at spaces and between Thai words
// (libthai's dictionary; a word wider than the box is broken between clusters), and each line
// is aligned in the box.
// Coordinates are pixels, y up, origin at the bottom left of the box. Internal to the text module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct hb_buffer_t hb_buffer_t;

namespace engine::text {

class FontFile;
class SizedFont;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct LayoutParams {
    int size64 = 64 * 12;  // pixel size, 26.6
    float boxWidth = 0;    // pixels; 0: no wrapping, the box is as wide as the longest line
    float boxHeight = 0;   // pixels; 0: as tall as the lines
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

struct PositionedGlyph {
    SizedFont* font = nullptr;
    uint32_t glyph = 0;    // glyph index in `font`
    uint32_t cluster = 0;  // byte offset in the text of the first character it draws
    float x = 0, y = 0;    // the glyph's origin on its baseline
    uint16_t line = 0;
};

struct LayoutLine {
    uint32_t firstGlyph = 0, glyphCount = 0;
    float width = 0;  // without trailing spaces
    float baseline = 0;
};

struct LayoutResult {
    std::vector<PositionedGlyph> glyphs;
    std::vector<LayoutLine> lines;
    float width = 0, height = 0;  // the box
    float lineHeight = 0;
    unsigned missingCharacters = 0;  // characters no font of the chain has (drawn as the first font's box glyph)
    void clear() {
        glyphs.clear();
        lines.clear();
        width = height = lineHeight = 0;
        missingCharacters = 0;
    }
};

class TextLayouter {
public:
    TextLayouter();
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // The one the main thread's labels share (its scratch buffers are reused between calls).
    static TextLayouter& shared();

    // False when the chain is empty or no font opens at that size; `out` is then empty.
    bool layout(const std::string& utf8, const std::vector<FontFile*>& chain, const LayoutParams& params,
                LayoutResult& out);

private:
    struct Shaped {
        SizedFont* font;
        uint32_t glyph;
        uint32_t codepointIndex;
        float pen;  // pen x before the glyph, from the paragraph start
        float advance;
        float dx, dy;  // offsets from the pen
    };
    void shapeParagraph(size_t begin, size_t end, const std::vector<SizedFont*>& sized, LayoutResult& out);
    // Marks where lines may break in codepoints [begin, end): after spaces, and between Thai words.
    void findBreaks(size_t begin, size_t end);
    void wrapParagraph(float maxWidth, size_t begin, LayoutResult& out);

    hb_buffer_t* buffer_;
    std::vector<uint32_t> codepoints_;
    std::vector<uint32_t> byteOffsets_;
    std::vector<Shaped> shaped_;
    std::vector<float> pen_;
    std::vector<SizedFont*> sized_;
    std::vector<uint8_t> usedFonts_;
    std::vector<uint8_t> breakBefore_;  // per codepoint of the paragraph being laid out
    std::vector<wchar_t> thaiText_;
    std::vector<int> thaiBreaks_;
    // Lines of the paragraph being wrapped: [first, end) glyph ranges into shaped_.
    struct PendingLine {
        uint32_t first, end, inkEnd;
    };
    std::vector<PendingLine> pendingLines_;
};

}  // namespace engine::text

// Shaping and line layout on HarfBuzz. Everything here runs whenever a label's text changes,
// so the scratch buffers are kept between calls and nothing is allocated once they are warm.
#include "render/text/TextLayout.h"

#include <hb.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "render/text/FontFace.h"

namespace engine::text {
namespace {

// Turns a label's text into glyph positions inside a box. layout() decodes the text and takes it
// one paragraph at a time, split at '\n': shapeParagraph() fills shaped_, findBreaks() marks
// breakBefore_ when there is a box width, and wrapParagraph() cuts shaped_ into lines and appends
// them to the result. These steps share member buffers that hold just the current paragraph, so
// they must run in that order, and one object can't serve two calls at once. Positions are first
// relative to the line; alignment and baselines are added at the end, when the number of lines and
// the fonts used are known.
constexpr uint32_t kReplacement = 0xFFFD;

// Decodes UTF-8; malformed bytes become U+FFFD one byte at a time, so nothing is skipped silently.
void decodeUtf8(const std::string& s, std::vector<uint32_t>& cps, std::vector<uint32_t>& offsets) {
    // Both vectors grow together: offsets[k] is the byte where cps[k] starts, which lets
    // wrapParagraph() report clusters as byte offsets.
    cps.clear();
    offsets.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        uint32_t cp = kReplacement;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 || (c & 0xF0) == 0xE0 || (c & 0xF8) == 0xF0) {
            // The lead byte gives the length and the top bits of the value, and each further byte
            // adds six bits. For C3 A9, need is 2 and v starts at 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            uint32_t v = need == 2 ? (c & 0x1F) : need == 3 ? (c & 0x0F) : (c & 0x07);
            // Tested before any further byte is read, so a sequence cut off by the end of the text
            // is not read past it.
            bool ok = i + need <= n;
            for (size_t k = 1; ok && k < need; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (p[i + k] & 0x3F);
            }
            // The smallest value that needs each length, indexed by need. It rejects overlong
            // forms: C0 80 decodes to 0, below 0x80, so its two bytes give two U+FFFD. The test
            // below also rejects surrogates and values past the end of Unicode.
            static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                len = need;
            }
        }
        cps.push_back(cp);
        offsets.push_back(static_cast<uint32_t>(i));
        i += len;
    }
}

// Also decides which characters at the end of a line don't count in its width. The no-break space
// U+00A0 is not listed, so it neither opens a break nor is trimmed.
bool isBreakSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Characters that belong to whatever font their neighbours use when it has them: marks,
// joiners and script-neutral characters (spaces, digits, punctuation).
bool followsNeighbours(hb_unicode_funcs_t* uf, uint32_t cp) {
    // The category is tested first because a mark can have a strong script of its own, as Thai
    // vowel marks do, and the script test alone would not call it neutral.
    switch (hb_unicode_general_category(uf, cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
        default: break;
    }
    hb_script_t script = hb_unicode_script(uf, cp);
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

bool isStrongScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

}  // namespace

TextLayouter::TextLayouter() : buffer_(hb_buffer_create()) {}

TextLayouter::~TextLayouter() { hb_buffer_destroy(buffer_); }

TextLayouter& TextLayouter::shared() {
    static TextLayouter layouter;
    return layouter;
}

bool TextLayouter::layout(const std::string& utf8, const std::vector<FontFile*>& chain, const LayoutParams& params,
                          LayoutResult& out) {
    out.clear();
    std::vector<SizedFont*>& sized = sized_;
    sized.clear();
    for (FontFile* file : chain) {
        if (!file) continue;
        if (SizedFont* s = file->sized(params.size64)) sized.push_back(s);
    }
    if (sized.empty()) {
        log("TextLayouter: no usable font for a %.1f px text", params.size64 / 64.0);
        return false;
    }
    // One flag per entry of sized, set by shapeRun() when that font gets a run. Fonts that stay
    // unused don't enlarge the line height.
    usedFonts_.assign(sized.size(), 0);
    usedFonts_[0] = 1;  // the first font sets the line height even for text it doesn't draw

    decodeUtf8(utf8, codepoints_, byteOffsets_);
    size_t n = codepoints_.size();
    size_t begin = 0;
    // Empty text skips the loop: the result has no lines, and layout() still returns true.
    while (begin <= n && n > 0) {
        size_t end = begin;
        while (end < n && codepoints_[end] != '\n') ++end;
        size_t inkEnd = end;
        if (inkEnd > begin && codepoints_[inkEnd - 1] == '\r') --inkEnd;  // "\r\n" ends a line too
        shapeParagraph(begin, inkEnd, sized, out);
        if (params.boxWidth > 0) findBreaks(begin, inkEnd);
        wrapParagraph(params.boxWidth, begin, out);
        if (end >= n) break;
        begin = end + 1;
        if (begin == n) {  // a text ending in '\n' has an empty last line
            // shaped_ still holds the paragraph before. Once it is cleared, wrapParagraph() adds
            // one line without glyphs, so "a\n" has two lines.
            shaped_.clear();
            wrapParagraph(params.boxWidth, begin, out);
            break;
        }
    }

    // All lines share one height, taken from the extremes of the fonts in use. The descender is at
    // most 0, so subtracting it adds: ascender 10, descender -3 and gap 2 give 15.
    float ascender = 0, descender = 0, gap = 0;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (!usedFonts_[i]) continue;
        ascender = std::max(ascender, sized[i]->ascender());
        descender = std::min(descender, sized[i]->descender());
        gap = std::max(gap, sized[i]->lineGap());
    }
    out.lineHeight = ascender - descender + gap;
    float textWidth = 0;
    for (const auto& line : out.lines) textWidth = std::max(textWidth, line.width);
    float textHeight = out.lineHeight * static_cast<float>(out.lines.size());
    out.width = params.boxWidth > 0 ? params.boxWidth : textWidth;
    out.height = params.boxHeight > 0 ? params.boxHeight : textHeight;

    // The upper edge of the block of lines, measured up from the bottom of the box. For a box 40
    // high and two lines of 15 it is 40 for Top, 35 for Center and 30 for Bottom.
    float top = out.height;
    if (params.vAlign == VAlign::Center)
        top -= (out.height - textHeight) / 2;
    else if (params.vAlign == VAlign::Bottom)
        top -= out.height - textHeight;
    for (size_t li = 0; li < out.lines.size(); ++li) {
        LayoutLine& line = out.lines[li];
        // Half the gap goes above the ascender and half stays below the descender. With top 40,
        // ascender 10, gap 2 and line height 15, the baselines are 29 and 14.
        line.baseline = top - ascender - gap / 2 - out.lineHeight * static_cast<float>(li);
        float dx = 0;
        if (params.hAlign == HAlign::Center)
            dx = (out.width - line.width) / 2;
        else if (params.hAlign == HAlign::Right)
            dx = out.width - line.width;
        // Up to here x counts from the start of the line and y from the baseline. dx is negative
        // when a line is wider than the box, which then sticks out on the left.
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            out.glyphs[g].x += dx;
            out.glyphs[g].y += line.baseline;
        }
    }
    return true;
}

void TextLayouter::shapeParagraph(size_t begin, size_t end, const std::vector<SizedFont*>& sized, LayoutResult& out) {
    shaped_.clear();
    if (begin >= end) return;
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    size_t runStart = begin;
    int runFont = -1;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    float pen = 0;

    // The order of the chain is the priority: the first font that has the character wins.
    auto fontFor = [&](uint32_t cp) -> int {
        for (size_t f = 0; f < sized.size(); ++f) {
            if (sized[f]->file().hasCodepoint(cp)) return static_cast<int>(f);
        }
        return -1;
    };
    auto shapeRun = [&](size_t from, size_t to, int font, hb_script_t script) {
        if (from >= to) return;
        if (font < 0) font = 0;
        usedFonts_[static_cast<size_t>(font)] = 1;
        hb_buffer_clear_contents(buffer_);
        // The whole paragraph is context, so shaping at a run's edges sees its neighbours.
        hb_buffer_add_codepoints(buffer_, codepoints_.data() + begin, static_cast<int>(end - begin),
                                 static_cast<unsigned>(from - begin), static_cast<int>(to - from));
        // Left to right keeps the glyphs in text order, so wrapParagraph() can treat a line as one
        // range of shaped_.
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, isStrongScript(script) ? script : HB_SCRIPT_LATIN);
        hb_buffer_set_language(buffer_, hb_language_get_default());
        // Marks keep their own cluster, so every drawn glyph can be traced to its character.
        hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        SizedFont* sf = sized[static_cast<size_t>(font)];
        hb_shape(sf->hbFont(), buffer_, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned i = 0; i < count; ++i) {
            Shaped s{};
            s.font = sf;
            s.glyph = info[i].codepoint;
            // HarfBuzz counts clusters from the start of the array it was given, which is the
            // paragraph, not the run. With begin 10, a run that starts at codepoint 12 has 2 as
            // its first cluster, and the sum is 12 again.
            s.codepointIndex = static_cast<uint32_t>(begin + info[i].cluster);
            s.pen = pen;
            s.advance = pos[i].x_advance / 64.0f;
            s.dx = pos[i].x_offset / 64.0f;
            s.dy = pos[i].y_offset / 64.0f;
            // pen lives outside the lambda and carries on from run to run, so positions stay
            // continuous across a change of font or script.
            pen += s.advance;
            shaped_.push_back(s);
        }
    };

    for (size_t i = begin; i < end; ++i) {
        uint32_t cp = codepoints_[i];
        bool neutral = followsNeighbours(uf, cp);
        hb_script_t script = hb_unicode_script(uf, cp);
        int font;
        // A neutral character stays with the current font even if an earlier font of the chain has
        // it too. A space between two Thai words therefore doesn't split the run.
        if (neutral && runFont >= 0 && sized[static_cast<size_t>(runFont)]->file().hasCodepoint(cp)) {
            font = runFont;
        } else {
            font = fontFor(cp);
            if (font < 0) {
                // The character is counted but stays in the current run, so it doesn't split it.
                // Font 0 is taken just when no run has begun.
                ++out.missingCharacters;
                font = runFont >= 0 ? runFont : 0;
            }
        }
        // Only two different strong scripts split a run. "a1" followed by a Thai letter splits
        // before that letter, even when one font has all three characters.
        bool scriptBreak = isStrongScript(script) && isStrongScript(runScript) && script != runScript;
        if (runFont >= 0 && (font != runFont || scriptBreak)) {
            shapeRun(runStart, i, runFont, runScript);
            runStart = i;
            runScript = HB_SCRIPT_COMMON;
        }
        runFont = font;
        // A run that opens with neutral characters takes the script of its first strong one:
        // "12ab" is shaped as Latin. This is why runScript goes back to COMMON when a run starts.
        if (isStrongScript(script) && !isStrongScript(runScript)) runScript = script;
    }
    // The loop shapes a run when the next one begins, so the last run is still waiting here.
    shapeRun(runStart, end, runFont, runScript);
}

void TextLayouter::findBreaks(size_t begin, size_t end) {
    breakBefore_.assign(end - begin, 0);
    for (size_t k = begin + 1; k < end; ++k) {
        // Only the first character after the spaces is marked, so the spaces stay at the end of
        // the line before.
        if (isBreakSpace(codepoints_[k - 1]) && !isBreakSpace(codepoints_[k])) breakBefore_[k - begin] = 1;
    }
    // Thai writes words without spaces between them: the dictionary finds where lines may break.
    static ThBrk* thai = th_brk_new(nullptr);
    // The dictionary is opened once per process and a failure is not retried. The breaks after
    // spaces are already marked by then and still work.
    if (!thai) return;
    auto isThai = [](uint32_t cp) { return cp >= 0x0E00 && cp <= 0x0E7F; };
    size_t k = begin;
    while (k < end) {
        if (!isThai(codepoints_[k])) {
            ++k;
            continue;
        }
        size_t runEnd = k;
        while (runEnd < end && isThai(codepoints_[runEnd])) ++runEnd;
        if (runEnd - k > 1) {
            thaiText_.assign(codepoints_.begin() + ptrdiff_t(k), codepoints_.begin() + ptrdiff_t(runEnd));
            // libthai gets no length and needs the terminating zero.
            thaiText_.push_back(0);
            thaiBreaks_.resize(runEnd - k);
            int found = th_brk_wc_find_breaks(thai, thaiText_.data(), thaiBreaks_.data(), thaiBreaks_.size());
            for (int b = 0; b < found; ++b) {
                // Positions count from the start of the Thai run: 3 in a run that starts at
                // codepoint 20 means codepoint 23. The ends of the run are not word breaks found
                // inside it, so they are left out.
                size_t at = k + size_t(thaiBreaks_[size_t(b)]);
                if (at > k && at < runEnd) breakBefore_[at - begin] = 1;
            }
        }
        k = runEnd;
    }
}

void TextLayouter::wrapParagraph(float maxWidth, size_t begin, LayoutResult& out) {
    size_t n = shaped_.size();
    // One entry more than there are glyphs, so pen_[b] - pen_[a] is the width of glyphs [a, b)
    // even when b is n.
    pen_.resize(n + 1);
    for (size_t i = 0; i < n; ++i) pen_[i] = shaped_[i].pen;
    pen_[n] = n ? shaped_[n - 1].pen + shaped_[n - 1].advance : 0;
    auto isSpace = [&](size_t g) { return isBreakSpace(codepoints_[shaped_[g].codepointIndex]); };
    // A line may start at glyph g when g begins a character that the text allows a break before.
    auto opportunity = [&](size_t g) {
        // g must be at least 1, since the glyph before it is read. The first test keeps several
        // glyphs of one character on the same line.
        return shaped_[g].codepointIndex != shaped_[g - 1].codepointIndex &&
               breakBefore_[shaped_[g].codepointIndex - begin];
    };
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    // Lines may break between characters, never before a mark (it belongs to the letter before).
    auto clusterBoundary = [&](size_t g) {
        if (g == 0 || g >= n) return true;
        if (shaped_[g].codepointIndex == shaped_[g - 1].codepointIndex) return false;
        switch (hb_unicode_general_category(uf, codepoints_[shaped_[g].codepointIndex])) {
            case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
            case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
            case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return false;
            default: return true;
        }
    };
    // Absorbs rounding in the float sums, so text exactly as wide as its box doesn't wrap.
    const float slack = 0.01f;

    pendingLines_.clear();
    if (maxWidth <= 0) {  // no box: the paragraph is one line
        size_t inkEnd = n;
        while (inkEnd > 0 && isSpace(inkEnd - 1)) --inkEnd;
        pendingLines_.push_back({0, uint32_t(n), uint32_t(inkEnd)});
        // Skips the wrapping loop, as the one line is already stored.
        n = 0;
    }
    size_t lineStart = 0, lineInkEnd = 0;
    size_t i = 0;
    while (i < n) {
        // One unbreakable piece: up to the next break opportunity, its trailing spaces apart.
        size_t pieceEnd = i + 1;
        while (pieceEnd < n && !opportunity(pieceEnd)) ++pieceEnd;
        size_t inkEnd = pieceEnd;
        while (inkEnd > i && isSpace(inkEnd - 1)) --inkEnd;
        if (maxWidth > 0 && inkEnd > i) {
            // The piece doesn't fit behind what the line holds, so the line ends before it. With
            // 10 px glyphs, "ab cd" in a box of 30 has the pieces [0, 3) and [3, 5): 50 > 30, so
            // glyphs 0 to 2 are stored with inkEnd 2, and "cd" opens the next line.
            if (lineInkEnd > lineStart && pen_[inkEnd] - pen_[lineStart] > maxWidth + slack) {
                pendingLines_.push_back({uint32_t(lineStart), uint32_t(i), uint32_t(lineInkEnd)});
                lineStart = i;
                lineInkEnd = i;
            }
            // A piece wider than the box: break it between clusters, at least one cluster a line.
            while (pen_[inkEnd] - pen_[lineStart] > maxWidth + slack) {
                // cut first goes to the nearest boundary whatever the width, so each pass makes
                // progress, and the loop below moves it on as far as the box allows. "abcde" with
                // 10 px glyphs in a box of 25 stores "ab" and "cd" and leaves "e" on the open
                // line.
                size_t cut = lineStart + 1;
                while (cut < inkEnd && !clusterBoundary(cut)) ++cut;
                for (size_t m = cut; m < inkEnd; ++m) {
                    if (!clusterBoundary(m)) continue;
                    if (pen_[m] - pen_[lineStart] > maxWidth + slack) break;
                    cut = m;
                }
                // A single cluster is left and it is wider than the box: it keeps its line and
                // overflows.
                if (cut >= inkEnd) break;
                pendingLines_.push_back({uint32_t(lineStart), uint32_t(cut), uint32_t(cut)});
                lineStart = cut;
            }
        }
        if (inkEnd > i) lineInkEnd = inkEnd;
        i = pieceEnd;
    }
    if (maxWidth > 0) {
        // Closes the open line. An empty paragraph arrives with n 0 and gets a line without
        // glyphs; one made of spaces keeps its glyphs but has width 0.
        pendingLines_.push_back({uint32_t(lineStart), uint32_t(n), uint32_t(std::max(lineInkEnd, lineStart))});
    }

    for (const auto& pl : pendingLines_) {
        LayoutLine line;
        line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        float origin = pen_[pl.first];
        line.width = pen_[pl.inkEnd] - origin;
        // Runs to end, not inkEnd: trailing spaces are emitted as glyphs although the width leaves
        // them out.
        for (uint32_t g = pl.first; g < pl.end; ++g) {
            const Shaped& s = shaped_[g];
            PositionedGlyph pg;
            pg.font = s.font;
            pg.glyph = s.glyph;
            pg.cluster = byteOffsets_[s.codepointIndex];
            pg.x = s.pen - origin + s.dx;
            pg.y = s.dy;
            pg.line = static_cast<uint16_t>(out.lines.size());
            out.glyphs.push_back(pg);
        }
        line.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
}

}  // namespace engine::text

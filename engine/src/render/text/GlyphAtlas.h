// The glyph atlas: every glyph a label has drawn, rasterised once by FreeType into pages of
// 8-bit coverage, packed in shelves. A glyph is keyed by its sized font, its index and its look
// (plain fill, a stroke ring of some width, or a silhouette, possibly blurred, for shadows), so the
// same letter in the same size costs one rasterisation for the whole run. Pages only grow;
// each keeps the rows changed since it was last uploaded, so a texture holder can upload just
// those. Every bitmap keeps an empty margin round it (kMargin) that quads may include. Internal to the text module; leans on FreeType (FontFace).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::text {

class SizedFont;

struct AtlasGlyph {
    uint16_t page = 0;
    uint16_t x = 0, y = 0;  // top left texel of the bitmap in the page (rows go down)
    uint16_t width = 0, height = 0;
    int16_t left = 0;  // bitmap's left edge right of the glyph origin, pixels
    int16_t top = 0;   // bitmap's top edge above the baseline, pixels
    bool empty() const { return width == 0 || height == 0; }
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, row 0 at the top
    // Rows [dirtyTop, dirtyBottom) changed since the last upload; empty when dirtyTop >= dirtyBottom.
    int dirtyTop = 0, dirtyBottom = 0;
    bool isDirty() const { return dirtyTop < dirtyBottom; }
    void clearDirty() {
        dirtyTop = height;
        dirtyBottom = 0;
    }
};

// What a glyph looks like in the atlas.
struct GlyphLook {
    int stroke64 = 0;         // > 0: with a ring of this half-width (1/64 px) around the outline
    int blur = 0;             // > 0: blurred by this radius in pixels (silhouettes only)
    bool silhouette = false;  // the whole shape (fill and ring) instead of the ring alone
    bool operator==(const GlyphLook&) const = default;
    // The plain fill, the stroke ring, and a shadow's silhouette (blurred or not).
    static GlyphLook fill() { return {}; }
    static GlyphLook ring(int stroke64) { return {stroke64, 0, false}; }
    static GlyphLook shadow(int stroke64, int blur) {
        return stroke64 == 0 && blur == 0 ? fill() : GlyphLook{stroke64, blur, true};
    }
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 16;
    // Texels of empty coverage kept on every side of each glyph's bitmap. A quad may reach this
    // far past the ink (labels under a custom program do, so an outline drawn from neighbouring
    // texels has room around every glyph); one more texel beyond it keeps filtering from
    // reading the next glyph.
    static constexpr int kMargin = 2;
    static constexpr int kPadding = 2 * (kMargin + 1);  // empty texels between two glyphs' bitmaps

    static GlyphAtlas& shared();

    // The glyph's place, rasterising and packing it on first use. None when it can't be
    // rasterised or the atlas is full (logged once). An empty bitmap (a space) is a valid glyph.
    const AtlasGlyph* find(SizedFont* font, uint32_t glyph, GlyphLook look);

    size_t pageCount() const { return pages_.size(); }
    AtlasPage& page(size_t index) { return *pages_[index]; }
    // How many glyph bitmaps were rasterised this run (grows only when a new glyph is met).
    uint64_t rasterisedCount() const { return rasterised_; }
    // Forgets every glyph and page, as at the start of the run.
    void clear();

private:
    struct Key {
        uint32_t font, glyph;
        int stroke64, blur;
        bool silhouette;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = (uint64_t(k.font) << 40) ^ (uint64_t(k.glyph) << 16) ^ (uint64_t(uint32_t(k.stroke64)) << 5) ^
                         (uint64_t(uint32_t(k.blur)) << 1) ^ uint64_t(k.silhouette);
            return std::hash<uint64_t>()(h * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Shelf {
        int y, height, nextX;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    bool place(int width, int height, AtlasGlyph& out);

    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<PageSpace> space_;
    uint64_t rasterised_ = 0;
    bool fullLogged_ = false;
};

}  // namespace engine::text

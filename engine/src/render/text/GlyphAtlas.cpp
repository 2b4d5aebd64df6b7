// Rasterises glyphs with FreeType (fill, stroke ring through FT_Stroker, blurred silhouettes)
// and packs them into the atlas pages with a shelf packer.
#include "render/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "render/text/FontFace.h"

namespace engine::text {
namespace {

// A coverage bitmap with its placement relative to the glyph origin (y up to the top row).
struct Bitmap {
    // Row 0 is the top row while `top` counts upwards from the baseline, so the bottom edge lies
    // at top - height: top 10 with height 14 reaches 4 pixels below the baseline.
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> pixels;
};

// Repacks FreeType's rows without gaps, one byte per pixel. A bitmap without rows succeeds with no
// pixels, which is how a space gets through; a row in a mode other than gray or mono makes the
// copy fail.
bool copyFtBitmap(const FT_Bitmap& src, int left, int top, Bitmap& out) {
    out.width = static_cast<int>(src.width);
    out.height = static_cast<int>(src.rows);
    out.left = left;
    out.top = top;
    out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, the distance in bytes between them, because it can differ
        // from the width.
        const unsigned char* row = src.buffer + ptrdiff_t(y) * src.pitch;
        uint8_t* dst = out.pixels.data() + size_t(y) * size_t(out.width);
        if (src.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(dst, row, size_t(out.width));
        } else if (src.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Mono rows hold eight pixels a byte, leftmost in the highest bit: pixel 10 is in byte
            // 1 under the mask 0x80 >> 2 = 0x20.
            for (int x = 0; x < out.width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            return false;
        }
    }
    return true;
}

// The outline as a glyph object (FT_Glyph), loaded unhinted-light so shapes match HarfBuzz's advances.
bool loadOutline(SizedFont* font, uint32_t glyph, FT_Glyph& out) {
    FT_Face face = font->ftFace();
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    // The face has one glyph slot that the next load overwrites; this takes a separate copy out of
    // it, which the caller must release with FT_Done_Glyph.
    return FT_Get_Glyph(face->glyph, &out) == 0;
}

// `g` is taken by reference because FT_Glyph_To_Bitmap, told to destroy its source, puts a new
// bitmap glyph in its place. On failure the old glyph stays in `g`, so either way the caller
// releases what `g` holds afterwards.
bool renderGlyph(FT_Glyph& g, Bitmap& out) {
    // A glyph that could never fit a page (a label at a font size of tens of thousands) is refused
    // by its outline's box, before FreeType takes hundreds of megabytes to draw it.
    FT_BBox box;
    FT_Glyph_Get_CBox(g, FT_GLYPH_BBOX_PIXELS, &box);
    if (box.xMax - box.xMin > GlyphAtlas::kPageSize || box.yMax - box.yMin > GlyphAtlas::kPageSize) {
        log("GlyphAtlas: a glyph of %ld x %ld px is larger than a page; not drawn", static_cast<long>(box.xMax - box.xMin),
            static_cast<long>(box.yMax - box.yMin));
        return false;
    }
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return false;
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    return copyFtBitmap(bg->bitmap, bg->left, bg->top, out);
}

bool rasterFill(SizedFont* font, uint32_t glyph, Bitmap& out) {
    FT_Glyph g = nullptr;
    if (!loadOutline(font, glyph, g)) return false;
    bool ok = renderGlyph(g, out);
    FT_Done_Glyph(g);
    return ok;
}

// The stroker is created on the first call and kept for later ones, so its width has to be set
// again for each glyph. The result is the ring alone, without the inside of the letter; `find`
// adds the fill when it wants the whole shape.
bool rasterStroke(SizedFont* font, uint32_t glyph, int stroke64, Bitmap& out) {
    static FT_Stroker stroker = nullptr;
    if (!stroker && FT_Stroker_New(font->ftFace()->glyph->library, &stroker) != 0) return false;
    FT_Glyph g = nullptr;
    if (!loadOutline(font, glyph, g)) return false;
    bool ok = true;
    if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The radius is in 1/64 pixels and applies to both sides of the outline: 128 gives a ring
        // 4 pixels wide, 2 outside and 2 inside.
        FT_Stroker_Set(stroker, stroke64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        ok = FT_Glyph_Stroke(&g, stroker, 1) == 0;
    }
    ok = ok && renderGlyph(g, out);
    FT_Done_Glyph(g);
    return ok;
}

// Union of two bitmaps placed relative to the same origin.
void unite(Bitmap& into, const Bitmap& other) {
    if (other.width == 0 || other.height == 0) return;
    if (into.width == 0 || into.height == 0) {
        into = other;
        return;
    }
    // With y up, the union takes the larger top and the smaller bottom. A fill at left 2, top 10
    // of 8x10 and a ring at left 0, top 12 of 12x14 give left 0, right 12, top 12, bottom -2, so
    // 12x14, with the fill copied in at column 2, row 2.
    int left = std::min(into.left, other.left), top = std::max(into.top, other.top);
    int right = std::max(into.left + into.width, other.left + other.width);
    int bottom = std::min(into.top - into.height, other.top - other.height);
    Bitmap u;
    u.left = left;
    u.top = top;
    u.width = right - left;
    u.height = top - bottom;
    u.pixels.assign(size_t(u.width) * size_t(u.height), 0);
    for (const Bitmap* b : {static_cast<const Bitmap*>(&into), &other}) {
        int ox = b->left - left, oy = top - b->top;
        for (int y = 0; y < b->height; ++y) {
            for (int x = 0; x < b->width; ++x) {
                uint8_t& d = u.pixels[size_t(oy + y) * size_t(u.width) + size_t(ox + x)];
                // The maximum, not the sum, so that texels covered by both bitmaps can't pass 255.
                d = std::max(d, b->pixels[size_t(y) * size_t(b->width) + size_t(x)]);
            }
        }
    }
    into = std::move(u);
}

// Two passes of a separable box blur of `radius` approximate the soft shadow of a blur radius.
void blur(Bitmap& b, int radius) {
    if (radius <= 0 || b.width == 0 || b.height == 0) return;
    // Each pass spreads coverage by `radius`, so two passes need twice that on every side or the
    // shadow's edge would be cut. Radius 2 turns a 10x10 bitmap into 18x18, with left and top
    // moved out by 4 so the shadow stays centred on its glyph.
    int pad = radius * 2;
    Bitmap p;
    p.width = b.width + 2 * pad;
    p.height = b.height + 2 * pad;
    p.left = b.left - pad;
    p.top = b.top + pad;
    std::vector<int> work(size_t(p.width) * size_t(p.height), 0);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            work[size_t(y + pad) * size_t(p.width) + size_t(x + pad)] =
                b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
    }
    std::vector<int> line(size_t(std::max(p.width, p.height)));
    int window = 2 * radius + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < p.height; ++y) {  // horizontal
            int* row = work.data() + size_t(y) * size_t(p.width);
            // A running sum over 2 * radius + 1 texels: each step drops the one leaving and adds
            // the one entering, so the cost per texel doesn't grow with the radius. Texels outside
            // the bitmap count as 0. Results go to `line` first, because the sum still has to
            // subtract the old values behind it.
            int sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < p.width) ? row[x] : 0;
            for (int x = 0; x < p.width; ++x) {
                line[size_t(x)] = sum / window;
                int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= row[out];
                if (in < p.width) sum += row[in];
            }
            std::copy(line.begin(), line.begin() + p.width, row);
        }
        for (int x = 0; x < p.width; ++x) {  // vertical
            auto at = [&](int y) -> int& { return work[size_t(y) * size_t(p.width) + size_t(x)]; };
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < p.height) ? at(y) : 0;
            for (int y = 0; y < p.height; ++y) {
                line[size_t(y)] = sum / window;
                int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= at(out);
                if (in < p.height) sum += at(in);
            }
            for (int y = 0; y < p.height; ++y) at(y) = line[size_t(y)];
        }
    }
    p.pixels.resize(work.size());
    for (size_t i = 0; i < work.size(); ++i) p.pixels[i] = static_cast<uint8_t>(std::clamp(work[i], 0, 255));
    b = std::move(p);
}

}  // namespace

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

// Pages and their shelf records share an index, so they go together. Pointers got from `find` and
// references from `page` dangle after this.
void GlyphAtlas::clear() {
    glyphs_.clear();
    pages_.clear();
    space_.clear();
    rasterised_ = 0;
    fullLogged_ = false;
}

// Fills in only the page and position; `find` sets the rest. The reserved cell includes the
// padding, 6 texels each way, so the largest bitmap that fits a page is 1018x1018.
bool GlyphAtlas::place(int width, int height, AtlasGlyph& out) {
    int w = width + kPadding, h = height + kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    // Runs one step past the last page on purpose: that step adds a page, and since the cell was
    // checked against the page size, an empty page takes it.
    for (size_t p = 0; p <= pages_.size(); ++p) {
        if (p == pages_.size()) {
            if (pages_.size() >= size_t(kMaxPages)) return false;
            auto page = std::make_unique<AtlasPage>();
            page->width = page->height = kPageSize;
            // Zeroed here because only bitmap texels are written later; the margins between glyphs
            // rely on this fill.
            page->coverage.assign(size_t(kPageSize) * kPageSize, 0);
            page->clearDirty();
            pages_.push_back(std::move(page));
            space_.emplace_back();
        }
        PageSpace& space = space_[p];
        // The first shelf tall enough (and not much taller) with room left on it.
        for (Shelf& shelf : space.shelves) {
            // The cell may be as low as half the shelf, no lower, so small glyphs don't waste tall
            // shelves. On a shelf of height 30, cells 15 to 30 high are accepted, which means
            // bitmaps of 9 to 24 rows.
            if (h <= shelf.height && h * 2 >= shelf.height && shelf.nextX + w <= kPageSize) {
                out.page = uint16_t(p);
                // Half the padding goes before the bitmap and half after, so the first glyph of a
                // page starts at texel (3, 3).
                out.x = uint16_t(shelf.nextX + kPadding / 2);
                out.y = uint16_t(shelf.y + kPadding / 2);
                shelf.nextX += w;
                return true;
            }
        }
        if (space.nextShelfY + h <= kPageSize) {
            Shelf shelf{space.nextShelfY, h, w};
            space.nextShelfY += h;
            space.shelves.push_back(shelf);
            out.page = uint16_t(p);
            out.x = uint16_t(kPadding / 2);
            out.y = uint16_t(shelf.y + kPadding / 2);
            return true;
        }
    }
    return false;
}

// Looks the glyph up, or rasterises, packs and stores it. The returned pointer stays valid while
// other glyphs are added, since unordered_map doesn't move its elements on a rehash, and ends with
// `clear`.
const AtlasGlyph* GlyphAtlas::find(SizedFont* font, uint32_t glyph, GlyphLook look) {
    if (!font) return nullptr;
    Key key{font->id(), glyph, look.stroke64, look.blur, look.silhouette};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return &found->second;

    Bitmap bitmap;
    bool ok;
    if (look.silhouette) {
        ok = rasterFill(font, glyph, bitmap);
        if (ok && look.stroke64 > 0) {
            Bitmap ring;
            ok = rasterStroke(font, glyph, look.stroke64, ring);
            unite(bitmap, ring);
        }
        // Blurred after the ring is joined on, so fill and ring soften as one shape.
        blur(bitmap, look.blur);
    } else if (look.stroke64 > 0) {
        ok = rasterStroke(font, glyph, look.stroke64, bitmap);
    } else {
        ok = rasterFill(font, glyph, bitmap);
    }
    if (!ok) {
        // Kept as an empty glyph, so a broken glyph is reported once and then simply not drawn.
        log("GlyphAtlas: glyph %u of \"%s\" can't be rasterised", glyph, font->file().path().c_str());
        return &glyphs_.emplace(key, AtlasGlyph{}).first->second;
    }
    ++rasterised_;

    // A bitmap without pixels skips packing and is stored with zero size, so a space takes no room
    // in a page but is still found next time.
    AtlasGlyph placed;
    placed.left = int16_t(bitmap.left);
    placed.top = int16_t(bitmap.top);
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (!place(bitmap.width, bitmap.height, placed)) {
            if (!fullLogged_)
                log("GlyphAtlas: no room for a %dx%d glyph; it is not drawn", bitmap.width, bitmap.height);
            fullLogged_ = true;
            // Nothing is stored for this key, so a later call rasterises the glyph and looks for
            // room again.
            return nullptr;
        }
        placed.width = uint16_t(bitmap.width);
        placed.height = uint16_t(bitmap.height);
        AtlasPage& page = *pages_[placed.page];
        for (int y = 0; y < bitmap.height; ++y) {
            std::memcpy(page.coverage.data() + size_t(placed.y + y) * size_t(page.width) + placed.x,
                        bitmap.pixels.data() + size_t(y) * size_t(bitmap.width), size_t(bitmap.width));
        }
        // Widens the half-open range of changed rows: a glyph at y 3 with 24 rows adds [3, 27).
        // This also works on a clean page, where dirtyTop is the page height and dirtyBottom is 0.
        page.dirtyTop = std::min(page.dirtyTop, int(placed.y));
        page.dirtyBottom = std::max(page.dirtyBottom, int(placed.y) + bitmap.height);
    }
    return &glyphs_.emplace(key, placed).first->second;
}

}  // namespace engine::text

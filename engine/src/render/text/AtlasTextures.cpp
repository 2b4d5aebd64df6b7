// Keeps the glyph atlas pages' textures and uploads the rows that changed.
#include "render/text/AtlasTextures.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "render/text/GlyphAtlas.h"

namespace engine::text {

// Serves the glyph atlas pages as textures, one mirror for each page and format, made when first
// asked for. A call to texture() hands the page's changed rows to both its mirrors and clears them
// in the atlas; refresh() then uploads what the requested mirror still lacks, while the other
// keeps its rows pending. clear() drops the references that refresh() took on the textures.
AtlasTextures& AtlasTextures::shared() {
    // Never destroyed: the textures must not be released by a static destructor after the
    // renderer and its context are gone.
    static AtlasTextures* textures = new AtlasTextures();
    return *textures;
}

AtlasTextures::~AtlasTextures() { clear(); }

void AtlasTextures::clear() {
    for (auto& p : pages_) {
        if (p.alpha.texture) p.alpha.texture->release();
        if (p.rgba.texture) p.rgba.texture->release();
    }
    pages_.clear();
    uploads_ = 0;
}

// The returned texture is borrowed: the mirror holds the reference, and clear() gives it up.
Texture2D* AtlasTextures::texture(size_t page, bool rgba) {
    GlyphAtlas& atlas = GlyphAtlas::shared();
    if (page >= atlas.pageCount()) return nullptr;
    if (pages_.size() < atlas.pageCount()) pages_.resize(atlas.pageCount());
    // Hand the rows the atlas changed to every mirror of the page, then forget them there.
    AtlasPage& source = atlas.page(page);
    PageTextures& textures = pages_[page];
    if (source.isDirty()) {
        for (Mirror* m : {&textures.alpha, &textures.rgba}) {
            // An empty pending range is replaced, not merged. A mirror just uploaded holds 0 and
            // 0, so taking the minimum would turn changed rows 40 to 60 into 0 to 60.
            if (m->dirtyTop >= m->dirtyBottom) {
                m->dirtyTop = source.dirtyTop;
                m->dirtyBottom = source.dirtyBottom;
            } else {
                m->dirtyTop = std::min(m->dirtyTop, source.dirtyTop);
                m->dirtyBottom = std::max(m->dirtyBottom, source.dirtyBottom);
            }
        }
        source.clearDirty();
    }
    Mirror& mirror = rgba ? textures.rgba : textures.alpha;
    if (!refresh(page, mirror, rgba)) return nullptr;
    return mirror.texture;
}

bool AtlasTextures::refresh(size_t page, Mirror& mirror, bool rgba) {
    AtlasPage& source = GlyphAtlas::shared().page(page);
    const int width = source.width;
    auto convert = [&](int top, int bottom) -> const void* {
        // Page rows lie back to back at full width, so the A8 upload can read straight from the
        // page without a copy.
        if (!rgba) return source.coverage.data() + size_t(top) * size_t(width);
        scratch_.resize(size_t(bottom - top) * size_t(width) * 4);
        const uint8_t* src = source.coverage.data() + size_t(top) * size_t(width);
        for (size_t i = 0, n = size_t(bottom - top) * size_t(width); i < n; ++i) {
            uint8_t* d = &scratch_[i * 4];
            d[0] = d[1] = d[2] = 255;  // white, straight alpha: the texture premultiplies it
            d[3] = src[i];
        }
        // The pointer is good only until the next conversion, which reuses the same buffer.
        return scratch_.data();
    };
    const auto format = rgba ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::A8;
    if (!mirror.texture) {
        mirror.texture = Texture2D::createWithData(convert(0, source.height), format, width, source.height);
        if (!mirror.texture) {
            log("AtlasTextures: can't make the texture of glyph page %zu", page);
            return false;
        }
        mirror.texture->retain();
        mirror.texture->setAntiAliasTexParameters();
        // The first upload sent the whole page, so rows still pending from before are already in
        // the texture.
        mirror.dirtyTop = mirror.dirtyBottom = 0;
        ++uploads_;
        return true;
    }
    if (mirror.dirtyTop < mirror.dirtyBottom) {
        if (!mirror.texture->updateWithData(convert(mirror.dirtyTop, mirror.dirtyBottom), 0, mirror.dirtyTop, width,
                                            mirror.dirtyBottom - mirror.dirtyTop)) {
            log("AtlasTextures: can't update glyph page %zu", page);
        }
        mirror.dirtyTop = mirror.dirtyBottom = 0;
        ++uploads_;
    }
    return true;
}

}  // namespace engine::text

// The textures that mirror the glyph atlas pages on the renderer: a page is uploaded when a
// label draws from it and glyphs were added to it since its last upload, and only then.
// Internal to the text module; leans on GlyphAtlas and the renderer's textures.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::text {

class AtlasTextures {
public:
    static AtlasTextures& shared();
    // Page uploads so far this run.
    uint64_t uploadCount() const { return uploads_; }

private:
    uint64_t uploads_ = 0;
};

}  // namespace engine::text

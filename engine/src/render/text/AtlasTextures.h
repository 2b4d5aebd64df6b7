// The textures that mirror the glyph atlas pages on the renderer. A page is uploaded when a
// label draws from it and glyphs were added to it since its last upload (only the changed
// rows), and only then. Labels normally draw from alpha-only textures; a label given a custom
// program (an outline or grayscale effect that samples colours) draws from a white RGBA copy
// instead, made on first need. Internal to the text module; leans on GlyphAtlas and Texture2D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::text {

class AtlasTextures {
public:
    static AtlasTextures& shared();
    ~AtlasTextures();

    // The texture of atlas page `page`, up to date; none when it can't be made (logged).
    Texture2D* texture(size_t page, bool rgba);
    // Uploads of page pixels to textures so far this run (a first upload or an update).
    uint64_t uploadCount() const { return uploads_; }
    // Releases every page texture, as at the start of the run (the atlas is cleared with it).
    void clear();

private:
    struct Mirror {
        Texture2D* texture = nullptr;
        int dirtyTop = 0, dirtyBottom = 0;  // rows changed in the page since this texture saw it
    };
    struct PageTextures {
        Mirror alpha, rgba;
    };
    bool refresh(size_t page, Mirror& mirror, bool rgba);

    std::vector<PageTextures> pages_;
    std::vector<uint8_t> scratch_;
    uint64_t uploads_ = 0;
};

}  // namespace engine::text

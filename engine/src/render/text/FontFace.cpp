// Opens font files with FreeType and HarfBuzz and keeps them for the run.
#include "render/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine::text {
namespace {

// Opens a font file once per path and builds its sizes on request. FontFile::get() reads the bytes
// and makes the HarfBuzz face and the font that hasCodepoint() asks; sized() adds a FreeType face
// and a scaled HarfBuzz font for each distinct size. Both libraries read bytes_ in place, so it
// must not change while the file is open. The map in openFiles() owns the files and each file owns
// its sizes, so close() ends the life of both.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("FontFile: FreeType could not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Numbers start at 1 and are not handed out again when a file is closed, so glyphs cached under an
// old size can't be taken for those of a new one.
uint32_t nextSizedFontId() {
    static uint32_t next = 0;
    return ++next;
}

std::unordered_map<std::string, std::unique_ptr<FontFile>>& openFiles() {
    static std::unordered_map<std::string, std::unique_ptr<FontFile>> files;
    return files;
}

}  // namespace

SizedFont::~SizedFont() {
    if (hb_) hb_font_destroy(hb_);
    if (ft_) FT_Done_Face(ft_);
}

FontFile::~FontFile() {
    sizes_.clear();
    if (coverage_) hb_font_destroy(coverage_);
    if (hbFace_) hb_face_destroy(hbFace_);
}

FontFile* FontFile::get(const std::string& path) {
    auto& files = openFiles();
    auto found = files.find(path);
    if (found != files.end()) return found->second.get();  // a file that failed once stays none

    std::unique_ptr<FontFile> file(new FontFile);
    file->path_ = path;
    FontFile* result = nullptr;
    if (!FileUtils::getInstance()->getContents(path, file->bytes_) || file->bytes_.empty()) {
        log("FontFile: can't read \"%s\"", path.c_str());
    } else {
        // Read-only mode with no destroy callback: HarfBuzz neither copies nor frees the bytes.
        // The face takes its own reference to the blob, so ours can go at once.
        hb_blob_t* blob = hb_blob_create(file->bytes_.data(), static_cast<unsigned>(file->bytes_.size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        file->hbFace_ = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        // HarfBuzz gives an empty face instead of null for bytes it can't read, so the glyph count
        // is what tells.
        if (hb_face_get_glyph_count(file->hbFace_) == 0) {
            log("FontFile: \"%s\" is not a font HarfBuzz can read", path.c_str());
        } else {
            file->coverage_ = hb_font_create(file->hbFace_);
            result = file.get();
        }
    }
    if (!result) {
        // The null entry records the failure, so later calls neither read the file nor log again
        // until close() removes it.
        files.emplace(path, nullptr);
        return nullptr;
    }
    files.emplace(path, std::move(file));
    return result;
}

void FontFile::close(const std::string& path) { openFiles().erase(path); }

bool FontFile::hasCodepoint(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing character" shape, so it doesn't count as covered.
    return hb_font_get_nominal_glyph(coverage_, codepoint, &glyph) && glyph != 0;
}

SizedFont* FontFile::sized(int size64) {
    if (size64 < 64) size64 = 64;
    for (auto& s : sizes_) {
        if (s->size64_ == size64) return s.get();
    }
    FT_Library lib = library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes_.data()), static_cast<FT_Long>(bytes_.size()), 0,
                           &face) != 0) {
        log("FontFile: FreeType can't open \"%s\"", path_.c_str());
        return nullptr;
    }
    // At 72 dpi a point is a pixel, so size64 1536 gives 24 px.
    if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) {
        log("FontFile: \"%s\" has no size %.2f px", path_.c_str(), size64 / 64.0);
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<SizedFont> sized(new SizedFont);
    sized->file_ = this;
    sized->size64_ = size64;
    sized->ft_ = face;
    sized->hb_ = hb_font_create(hbFace_);
    // HarfBuzz positions in 26.6 pixels, like FreeType.
    hb_font_set_scale(sized->hb_, size64, size64);
    sized->id_ = nextSizedFontId();

    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(sized->hb_, &extents) && extents.ascender > 0) {
        sized->ascender_ = extents.ascender / 64.0f;
        sized->descender_ = extents.descender / 64.0f;
        sized->lineGap_ = extents.line_gap / 64.0f;
    } else {
        // Without usable metrics the line is split 80 to 20: at 20 px the ascender is 16 and the
        // descender -4, with no line gap.
        sized->ascender_ = size64 * 0.8f / 64.0f;
        sized->descender_ = -size64 * 0.2f / 64.0f;
    }
    sizes_.push_back(std::move(sized));
    return sizes_.back().get();
}

}  // namespace engine::text

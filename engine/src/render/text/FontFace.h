// Font files opened once per run, and their sizes. A `FontFile` holds the file's bytes, the
// HarfBuzz face and a size-free HarfBuzz font used to ask which characters the file covers;
// a `SizedFont` is that file at one pixel size, with a FreeType face for rasterising and a
// HarfBuzz font for shaping. Both live until the end of the program (a game uses a handful).
// Leans on FreeType and HarfBuzz; internal to the text module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace engine::text {

class FontFile;

class SizedFont {
public:
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    FontFile& file() const { return *file_; }
    // Pixel size in 1/64 pixels (FreeType's 26.6).
    int size64() const { return size64_; }
    FT_Face ftFace() const { return ft_; }
    hb_font_t* hbFont() const { return hb_; }
    // Distinct for every sized font of the run; keys the glyph atlas.
    uint32_t id() const { return id_; }
    // Line metrics in pixels: ascender above the baseline (positive), descender below it (negative).
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineGap() const { return lineGap_; }

private:
    friend class FontFile;
    SizedFont() = default;
    FontFile* file_ = nullptr;
    int size64_ = 0;
    FT_Face ft_ = nullptr;
    hb_font_t* hb_ = nullptr;
    uint32_t id_ = 0;
    float ascender_ = 0, descender_ = 0, lineGap_ = 0;
};

class FontFile {
public:
    // The open file for `path` (opened on first use), or none when it can't be read as a font (logged).
    static FontFile* get(const std::string& path);
    // Closes the file of `path` (or forgets that it failed), so the next `get` reads it again.
    // Nothing may use it or its sizes any more (the font fuzzer reads every input as a new file).
    static void close(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::string& path() const { return path_; }
    bool hasCodepoint(uint32_t codepoint) const;
    // This file at a pixel size (1/64 pixels, at least one pixel); none when FreeType refuses it.
    SizedFont* sized(int size64);

private:
    FontFile() = default;
    std::string path_;
    std::string bytes_;  // FreeType and HarfBuzz read the file from here
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* coverage_ = nullptr;
    std::vector<std::unique_ptr<SizedFont>> sizes_;
};

}  // namespace engine::text

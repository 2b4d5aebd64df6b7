// A texture: pixels the renderer can sample. Pictures are kept with premultiplied alpha (so
// additive and "over" blending behave at transparent edges); alpha-only textures (glyph pages)
// are sampled as alpha with the vertex colour. A GL backend uploads the pixels when it first
// binds the texture (and again after a context loss); the null backend needs no GL at all.
//
// A texture of a picture file knows its size from the file's header at once and decodes the
// pixels only when they are first needed (the GL backend's upload, a pixel read): a sheet nothing
// draws costs no pixel memory, and the null backend decodes nothing. Once the GPU holds them the
// backend lets the decoded pixels go (releasePixels), so a picture is never held twice; should
// they be needed again (the GL context was lost, a pixel read) they are decoded from the file
// again. Textures made from pixels in memory (glyph pages, pictures from bytes) keep theirs.
//
// Sizes: pixels, and design units = pixels / the content scale factor in force when the
// texture was made (a 512-pixel picture of the "1024" set at scale 0.5 is 1024 units wide).
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, A8 };
    // No texture (and so no picture decoded for one) has a longer side, whatever the GPU takes.
    static constexpr int kMaxSide = 8192;

    // Pixels per design unit of the picture set in use (default 1); a texture takes the factor in
    // force when it is made. The director sets it with the resource set.
    static float getContentScaleFactor();
    static void setContentScaleFactor(float factor);
    // The largest side the GPU takes, 0 when unknown; set by the GL backend (or a headless run).
    static int getMaxTextureSize();
    static void setMaxTextureSize(int pixels);

    // A picture file (resource name or full path, as for Image) decoded on first need. None (and
    // a log line) when the file is missing or its header is not that of a PNG or JPEG of an
    // allowed size. Should the body turn out damaged when it is decoded, that is logged and the
    // texture stays transparent.
    static Texture2D* createWithImageFile(const std::string& path);
    static Texture2D* createWithImage(Image* image);
    // `data`: pixelsWide * pixelsHigh pixels of `format` (4 bytes or 1 byte each), top row first,
    // straight (not premultiplied) alpha for RGBA8888. Sides must be 1..8192.
    static Texture2D* createWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh);
    bool initWithImageFile(const std::string& path);
    bool initWithImage(Image* image);
    bool initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh);
    ~Texture2D() override;

    // Replaces a rectangle of pixels (same format and layout as initWithData, `width` * `height`
    // pixels). False when the rectangle is not inside the texture.
    bool updateWithData(const void* data, int x, int y, int width, int height);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    // Design units (pixels / content scale factor at creation).
    Size getContentSize() const { return contentSize_; }
    PixelFormat getPixelFormat() const { return format_; }
    // Every texture draws premultiplied colour: RGBA is stored so, and alpha-only texels scale
    // the (premultiplied) vertex colour. Hence the normal blend of every texture is ONE, 1 - SA.
    bool hasPremultipliedAlpha() const { return true; }
    // Smooth (linear, default) or crisp (nearest) sampling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return antiAlias_; }
    // The file it came from, when loaded through the texture cache ("" otherwise).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // The pixels as kept (premultiplied RGBA8 or A8), top row first; a picture file not decoded
    // yet is decoded now.
    const std::vector<uint8_t>& getPixels() const;
    // Whether the pixels are in memory: false for a picture file nothing needed yet or whose
    // pixels were let go after their upload.
    bool hasPixels() const { return pendingFile_.empty(); }
    // Lets the decoded pixels of a picture file go (the GPU holds them now); they are decoded
    // from the file again when next needed. Nothing for a texture whose pixels exist nowhere else.
    void releasePixels() const;
    // Whether the pixels can always be had again from the picture file.
    bool isReloadable() const { return !sourceFile_.empty(); }
    // The renderer's number of the last frame that drew from this texture (0: none yet); a GL
    // backend lets the GPU copy of a reloadable texture go when no frame drew it for a while.
    uint64_t getLastDrawnFrame() const { return lastDrawnFrame_; }
    void setLastDrawnFrame(uint64_t frame) { lastDrawnFrame_ = frame; }
    // Starts decoding a picture file not decoded yet on a worker thread, so that its pixels are
    // ready, or nearly, by the time they are needed: getPixels then waits for that decode instead
    // of decoding again. Nothing when the pixels exist or are being decoded already.
    void decodeAhead() const;
    // Bumped by every change of pixels or sampling; backends re-upload when it moves.
    uint32_t getRevision() const { return revision_; }
    // Distinct for every texture made this run (never reused, unlike addresses).
    uint32_t getId() const { return id_; }

    // Backend bookkeeping: the GPU object holding this texture's pixels and the revision uploaded.
    unsigned getBackendName() const { return backendName_; }
    void setBackendName(unsigned name, uint32_t uploadedRevision, uint32_t context) {
        backendName_ = name;
        uploadedRevision_ = uploadedRevision;
        backendContext_ = context;
    }
    uint32_t getUploadedRevision() const { return uploadedRevision_; }
    uint32_t getBackendContext() const { return backendContext_; }

protected:
    Texture2D();

private:
    // `premultiplied`: RGBA8888 colour already multiplied by alpha (a picture decoded for a texture).
    bool initWithPixels(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh, bool premultiplied);
    void decodePendingFile() const;
    // Waits for a decode begun ahead of time and drops it (the texture takes other content).
    void dropDecodeAhead();

    struct Decoded {
        bool ok = false;
        std::vector<uint8_t> pixels;  // premultiplied RGBA8
        int wide = 0, high = 0;
    };

    // Filled on first need when the texture is of a picture file (`pendingFile_` until then).
    mutable std::vector<uint8_t> pixels_;
    mutable std::string pendingFile_;
    // The picture file the pixels are the decoding of ("" once they are anything else).
    std::string sourceFile_;
    mutable std::future<Decoded> decodingAhead_;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool antiAlias_ = true;
    std::string path_;
    uint32_t revision_ = 1;
    uint32_t id_;
    unsigned backendName_ = 0;
    uint32_t uploadedRevision_ = 0;
    uint32_t backendContext_ = 0;
    uint64_t lastDrawnFrame_ = 0;
};

}  // namespace engine

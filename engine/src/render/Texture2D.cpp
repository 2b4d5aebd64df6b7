// Textures: pixels kept in memory (premultiplied RGBA8 or A8), uploaded by the GL backend on
// first bind and whenever the revision moved (see Texture2D.h).
#include "engine/render/Texture2D.h"

#include <malloc.h>

#include <atomic>
#include <cstring>
#include <future>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "render/Premultiply.h"
#include "render/gles2/GLResources.h"

namespace engine {
namespace {

// Decoded pictures are large and short-lived (let go once uploaded): each gets a mapping of its
// own, handed back to the system when freed. Left to itself glibc raises that threshold after
// the first such free and takes later pictures from the heap, which then stays as large as the
// most pictures ever decoded at once (tens of MiB of a GLES2 run's peak).
constexpr int kPixelsMappedFrom = 256 * 1024;
[[maybe_unused]] const int pixelsMapped = mallopt(M_MMAP_THRESHOLD, kPixelsMappedFrom);

// Pixels arrive in two ways: initWithPixels copies them at once, while initWithImageFile reads
// only the picture's header and keeps the path in pendingFile_ until something needs the pixels.
// decodeAhead can move that decoding to a worker thread, whose result waits in decodingAhead_ for
// decodePendingFile. Changes to the pixels or the filter move revision_, and gles2::bindTexture
// uploads again when it sees the difference. Both ways first wait out a worker left from an
// earlier file.
uint32_t nextTextureId = 1;
float contentScaleFactor = 1;
// Read by pictures decoded ahead of time on worker threads too.
std::atomic<int> maxTextureSize{0};

size_t bytesPerPixel(Texture2D::PixelFormat format) { return format == Texture2D::PixelFormat::A8 ? 1 : 4; }

// Zero and negative factors count as 1, which keeps the divisions for contentSize_ finite.
float contentScale() { return contentScaleFactor > 0 ? contentScaleFactor : 1; }

}  // namespace

float Texture2D::getContentScaleFactor() { return contentScaleFactor; }
void Texture2D::setContentScaleFactor(float factor) { contentScaleFactor = factor; }
int Texture2D::getMaxTextureSize() { return maxTextureSize; }
void Texture2D::setMaxTextureSize(int pixels) { maxTextureSize = pixels; }

Texture2D::Texture2D() : id_(nextTextureId++) {}

// Member destruction then waits for a worker still decoding, as futures from std::async do.
Texture2D::~Texture2D() { gles2::releaseTexture(*this); }

Texture2D* Texture2D::createWithImageFile(const std::string& path) {
    auto* texture = new Texture2D();
    return createWithInit(texture, texture->initWithImageFile(path));
}

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* texture = new Texture2D();
    return createWithInit(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh) {
    auto* texture = new Texture2D();
    return createWithInit(texture, texture->initWithData(data, format, pixelsWide, pixelsHigh));
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0) {
        log("Texture2D: no image");
        return false;
    }
    return initWithPixels(image->getData().data(), PixelFormat::RGBA8888, image->getWidth(), image->getHeight(),
                          image->isPremultiplied());
}

bool Texture2D::initWithImageFile(const std::string& path) {
    std::string bytes;
    // Read by the name as given, as Image does: the file utilities resolve it.
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        log("Texture2D: cannot read \"%s\"", path.c_str());
        return false;
    }
    int wide = 0, high = 0;
    if (!Image::readSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wide, high) || wide > kMaxSide ||
        high > kMaxSide) {
        log("Texture2D: \"%s\" is not a PNG or JPEG picture of a size a texture takes", path.c_str());
        return false;
    }
    dropDecodeAhead();
    format_ = PixelFormat::RGBA8888;
    pixelsWide_ = wide;
    pixelsHigh_ = high;
    pixels_.clear();
    pendingFile_ = path;
    sourceFile_ = path;
    float scale = contentScale();
    contentSize_ = Size(wide / scale, high / scale);
    ++revision_;
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    if (!pendingFile_.empty()) decodePendingFile();
    return pixels_;
}

// A page in the browser runs on one thread: there a picture decodes when it is first drawn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kDecodesOnWorkers = false;
#else
constexpr bool kDecodesOnWorkers = true;
#endif

void Texture2D::decodeAhead() const {
    if (!kDecodesOnWorkers || pendingFile_.empty() || decodingAhead_.valid()) return;
    // The file is read here, where the file utilities are used; only the decoding moves away.
    std::string bytes;
    if (!FileUtils::getInstance()->getContents(pendingFile_, bytes)) return;  // decodePendingFile says why
    decodingAhead_ = std::async(std::launch::async, [bytes = std::move(bytes)] {
        Decoded decoded;
        auto* image = new Image();
        if (image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     Image::Alpha::Premultiplied)) {
            decoded.ok = true;
            decoded.wide = image->getWidth();
            decoded.high = image->getHeight();
            decoded.pixels = image->takeData();
        }
        image->release();
        return decoded;
    });
}

void Texture2D::releasePixels() const {
    if (sourceFile_.empty() || !pendingFile_.empty()) return;
    std::vector<uint8_t>().swap(pixels_);
    pendingFile_ = sourceFile_;
}

void Texture2D::dropDecodeAhead() {
    // get() waits for the worker and leaves the future invalid, which lets decodeAhead start again
    // for another file.
    if (decodingAhead_.valid()) decodingAhead_.get();
}

// Collects the worker's result, or decodes on the calling thread when none was started. The
// revision stays, having already moved for these pixels.
void Texture2D::decodePendingFile() const {
    // Taken first, so the file is never decoded twice, even when decoding fails.
    std::string file;
    file.swap(pendingFile_);
    Decoded decoded;
    if (decodingAhead_.valid()) {
        decoded = decodingAhead_.get();
    } else {
        auto* image = new Image();
        if (image->initWithImageFile(file, Image::Alpha::Premultiplied)) {
            decoded.ok = true;
            decoded.wide = image->getWidth();
            decoded.high = image->getHeight();
            decoded.pixels = image->takeData();
        }
        image->release();
    }
    // The file may have changed since its header was read, and contentSize_ came from that first
    // size, so another size counts as failed.
    if (decoded.ok && decoded.wide == pixelsWide_ && decoded.high == pixelsHigh_) {
        pixels_ = std::move(decoded.pixels);
    } else {
        log("Texture2D: \"%s\" could not be decoded; it is drawn transparent", file.c_str());
        // Full size even on failure, because glTexImage2D reads as many bytes as the recorded size
        // implies.
        pixels_.assign(size_t(pixelsWide_) * pixelsHigh_ * 4, 0);
    }
}

bool Texture2D::initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh) {
    return initWithPixels(data, format, pixelsWide, pixelsHigh, false);
}

bool Texture2D::initWithPixels(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                               bool premultiplied) {
    if (!data || pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSide || pixelsHigh > kMaxSide) {
        log("Texture2D: refused a texture of %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    int maxSide = maxTextureSize;
    if (maxSide > 0 && (pixelsWide > maxSide || pixelsHigh > maxSide))
        log("Texture2D: %dx%d is above the GPU's limit of %d", pixelsWide, pixelsHigh, maxSide);
    dropDecodeAhead();
    pendingFile_.clear();
    sourceFile_.clear();
    format_ = format;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    size_t count = size_t(pixelsWide) * pixelsHigh;
    const auto* bytes = static_cast<const uint8_t*>(data);
    pixels_.assign(bytes, bytes + count * bytesPerPixel(format));
    if (format == PixelFormat::RGBA8888 && !premultiplied) premultiplyPixels(pixels_.data(), count);
    float scale = contentScale();
    contentSize_ = Size(pixelsWide / scale, pixelsHigh / scale);
    ++revision_;
    return true;
}

bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height) {
    if (!data || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > pixelsWide_ || y + height > pixelsHigh_) {
        log("Texture2D: update %d,%d %dx%d is outside the %dx%d texture", x, y, width, height, pixelsWide_,
            pixelsHigh_);
        return false;
    }
    if (!pendingFile_.empty()) decodePendingFile();
    sourceFile_.clear();  // the pixels are no longer the file's
    size_t bpp = bytesPerPixel(format_);
    const auto* src = static_cast<const uint8_t*>(data);
    for (int row = 0; row < height; ++row) {
        uint8_t* dst = pixels_.data() + ((size_t(y) + row) * pixelsWide_ + x) * bpp;
        std::memcpy(dst, src + size_t(row) * width * bpp, width * bpp);
        if (format_ == PixelFormat::RGBA8888) premultiplyPixels(dst, size_t(width));
    }
    ++revision_;
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    // bindTexture sets the filter only together with an upload, so a real change has to move the
    // revision.
    if (!antiAlias_) ++revision_;
    antiAlias_ = true;
}

void Texture2D::setAliasTexParameters() {
    if (antiAlias_) ++revision_;
    antiAlias_ = false;
}

}  // namespace engine

// Textures: pixels kept in memory (premultiplied RGBA8 or A8), uploaded by the GL backend on
// first bind and whenever the revision moved (see Texture2D.h).
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "render/gles2/GLResources.h"

namespace engine {
namespace {

uint32_t nextTextureId = 1;
float contentScaleFactor = 1;
int maxTextureSize = 0;

size_t bytesPerPixel(Texture2D::PixelFormat format) { return format == Texture2D::PixelFormat::A8 ? 1 : 4; }

float contentScale() { return contentScaleFactor > 0 ? contentScaleFactor : 1; }

void premultiply(uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        // Rounded, so that 255 * a / 255 gives a back exactly.
        p[0] = uint8_t((p[0] * a + 127) / 255);
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
}

}  // namespace

float Texture2D::getContentScaleFactor() { return contentScaleFactor; }
void Texture2D::setContentScaleFactor(float factor) { contentScaleFactor = factor; }
int Texture2D::getMaxTextureSize() { return maxTextureSize; }
void Texture2D::setMaxTextureSize(int pixels) { maxTextureSize = pixels; }

Texture2D::Texture2D() : id_(nextTextureId++) {}

Texture2D::~Texture2D() { gles2::releaseTexture(*this); }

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
    return initWithData(image->getData().data(), PixelFormat::RGBA8888, image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh) {
    if (!data || pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSide || pixelsHigh > kMaxSide) {
        log("Texture2D: refused a texture of %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    int maxSide = maxTextureSize;
    if (maxSide > 0 && (pixelsWide > maxSide || pixelsHigh > maxSide))
        log("Texture2D: %dx%d is above the GPU's limit of %d", pixelsWide, pixelsHigh, maxSide);
    format_ = format;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    size_t count = size_t(pixelsWide) * pixelsHigh;
    const auto* bytes = static_cast<const uint8_t*>(data);
    pixels_.assign(bytes, bytes + count * bytesPerPixel(format));
    if (format == PixelFormat::RGBA8888) premultiply(pixels_.data(), count);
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
    size_t bpp = bytesPerPixel(format_);
    const auto* src = static_cast<const uint8_t*>(data);
    for (int row = 0; row < height; ++row) {
        uint8_t* dst = pixels_.data() + ((size_t(y) + row) * pixelsWide_ + x) * bpp;
        std::memcpy(dst, src + size_t(row) * width * bpp, width * bpp);
        if (format_ == PixelFormat::RGBA8888) premultiply(dst, size_t(width));
    }
    ++revision_;
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    if (!antiAlias_) ++revision_;
    antiAlias_ = true;
}

void Texture2D::setAliasTexParameters() {
    if (antiAlias_) ++revision_;
    antiAlias_ = false;
}

}  // namespace engine

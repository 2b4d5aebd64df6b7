// Decoding and encoding pictures: PNG through libpng's simplified API, JPEG through libjpeg
// (errors caught with its longjmp hook, so a damaged file is a logged failure, not an exit).
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Pixels handed over whole (a screenshot of the largest frame) may have longer sides than a texture.
constexpr int kMaxRawSide = 16384;

// Deflate packs at most 1032 bytes into one, and a PNG row holds at least one bit a pixel, so
// no PNG holds more pixels than this per byte of file; JPEG's smallest blocks hold far fewer.
constexpr uint64_t kMaxPixelsPerFileByte = 1032 * 8;

// Whether a picture of `width` x `height` read from `fileBytes` bytes may be decoded: no side
// past what a texture can take, and no more pixels than the file could ever hold. Checked as
// soon as the header is read, before any memory is taken for the pixels.
bool acceptableSize(const char* format, uint64_t width, uint64_t height, size_t fileBytes) {
    int maxSide = Texture2D::kMaxSide;
    const int gpuSide = Director::getInstance()->getMaxTextureSize();
    if (gpuSide > 0 && gpuSide < maxSide) maxSide = gpuSide;
    if (width == 0 || height == 0 || width > uint64_t(maxSide) || height > uint64_t(maxSide)) {
        log("Image: %s of %llux%llu refused: sides go from 1 to %d", format, (unsigned long long)width,
            (unsigned long long)height, maxSide);
        return false;
    }
    if (width * height > fileBytes * kMaxPixelsPerFileByte) {
        log("Image: %s of %llux%llu refused: %zu bytes can't hold that many pixels", format, (unsigned long long)width,
            (unsigned long long)height, fileBytes);
        return false;
    }
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// Decodes into `rows` (RGB, 3 bytes a pixel). Kept free of C++ objects with destructors
// between setjmp and the decoding, as a longjmp would skip them.
bool decodeJpeg(const uint8_t* data, size_t length, uint8_t** rgb, int* width, int* height, char* message) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegErrorExit;
    error.mgr.emit_message = jpegSilence;
    *rgb = nullptr;
    if (setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_decompress(&info);
        std::free(*rgb);
        *rgb = nullptr;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (!acceptableSize("JPEG", info.image_width, info.image_height, length)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "size refused");
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported colour layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    size_t stride = size_t(info.output_width) * 3;
    *rgb = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
    if (!*rgb) {
        std::snprintf(message, JMSG_LENGTH_MAX, "out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = *rgb + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

Image::Format Image::detectFormat(const uint8_t* data, size_t length) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::JPEG;
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("Image: file \"%s\" not found", path.c_str());
        return false;
    }
    std::string bytes;
    // Read by the name as given: the file utilities resolve it (a full path made from a
    // relative resource root would be resolved again, under the root).
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        log("Image: cannot read \"%s\"", full.c_str());
        return false;
    }
    if (!initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        log("Image: cannot decode \"%s\"", full.c_str());
        return false;
    }
    path_ = full;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    if (!data || length == 0) return false;
    Format format = detectFormat(data, length);
    if (format == Format::PNG) {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, data, length)) {
            log("Image: PNG: %s", png.message);
            return false;
        }
        if (!acceptableSize("PNG", png.width, png.height, length)) {
            png_image_free(&png);
            return false;
        }
        bool alphaInFile = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0 || png.colormap_entries > 0;
        png.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
            log("Image: PNG: %s", png.message);
            png_image_free(&png);
            return false;
        }
        width_ = int(png.width);
        height_ = int(png.height);
        pixels_ = std::move(pixels);
        hasAlpha_ = false;
        if (alphaInFile)
            for (size_t i = 3; i < pixels_.size(); i += 4)
                if (pixels_[i] != 255) {
                    hasAlpha_ = true;
                    break;
                }
        format_ = Format::PNG;
        return true;
    }
    if (format == Format::JPEG) {
        uint8_t* rgb = nullptr;
        int w = 0, h = 0;
        char message[JMSG_LENGTH_MAX] = "";
        if (!decodeJpeg(data, length, &rgb, &w, &h, message)) {
            log("Image: JPEG: %s", message);
            return false;
        }
        pixels_.resize(size_t(w) * h * 4);
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
            pixels_[i * 4] = rgb[i * 3];
            pixels_[i * 4 + 1] = rgb[i * 3 + 1];
            pixels_[i * 4 + 2] = rgb[i * 3 + 2];
            pixels_[i * 4 + 3] = 255;
        }
        std::free(rgb);
        width_ = w;
        height_ = h;
        hasAlpha_ = false;
        format_ = Format::JPEG;
        return true;
    }
    log("Image: data is neither PNG nor JPEG");
    return false;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxRawSide || height > kMaxRawSide) return false;
    pixels_.assign(rgba, rgba + size_t(width) * height * 4);
    width_ = width;
    height_ = height;
    format_ = Format::UNKNOWN;
    hasAlpha_ = false;
    for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) {
            hasAlpha_ = true;
            break;
        }
    return true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B{0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (size_t(y) * width_ + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

bool Image::saveToFile(const std::string& fullPath) const {
    if (pixels_.empty()) {
        log("Image: nothing to save to \"%s\"", fullPath.c_str());
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width_);
    png.height = png_uint_32(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        log("Image: PNG encode: %s", png.message);
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        log("Image: PNG encode: %s", png.message);
        return false;
    }
    bytes.resize(size);
    if (!FileUtils::getInstance()->writeStringToFile(bytes, fullPath)) {
        log("Image: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

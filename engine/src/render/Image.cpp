// Decoding and encoding pictures: PNG through libpng a row at a time (each row premultiplied as
// it arrives, when asked, so the pixels are walked once), JPEG through libjpeg straight into
// RGBA rows; errors of both are caught with their longjmp hooks, so a damaged file is a logged
// failure, not an exit. Writing (screenshots) uses libpng's simplified API.
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "render/Premultiply.h"

namespace engine {
namespace {

// Pixels handed over whole (a screenshot of the largest frame) may have longer sides than a texture.
constexpr int kMaxRawSide = 16384;

// The memory a decode may take is what a real picture of that file size needs. Deflate packs at
// most 1032 bytes into one, so even a picture of one flat colour in 8-bit RGBA (4 bytes a pixel,
// what artists and banner servers send) holds at most 258 pixels per byte of file; photographs and
// the game's own art hold far fewer (under 40). A header claiming more (a 2 KB file "of" 4096 x
// 4096 in 1-bit grey would take 64 MB) is refused before anything is taken for its pixels.
constexpr uint64_t kMaxPixelsPerFileByte = 1032 / 4;
// Below a megapixel (4 MB decoded) any file may go, however well it compresses: small flat
// pictures, a close button, a screenshot of a plain frame.
constexpr uint64_t kAlwaysAllowedPixels = 1024 * 1024;

// Whether a picture of `width` x `height` read from `fileBytes` bytes may be decoded: no side
// past what a texture can take, and no more pixels than the file could ever hold. Checked as
// soon as the header is read, before any memory is taken for the pixels.
bool acceptableSize(const char* format, uint64_t width, uint64_t height, size_t fileBytes) {
    int maxSide = Texture2D::kMaxSide;
    const int gpuSide = Texture2D::getMaxTextureSize();
    if (gpuSide > 0 && gpuSide < maxSide) maxSide = gpuSide;
    if (width == 0 || height == 0 || width > uint64_t(maxSide) || height > uint64_t(maxSide)) {
        log("Image: %s of %llux%llu refused: sides go from 1 to %d", format, static_cast<unsigned long long>(width),
            static_cast<unsigned long long>(height), maxSide);
        return false;
    }
    if (width * height > kAlwaysAllowedPixels && width * height > fileBytes * kMaxPixelsPerFileByte) {
        log("Image: %s of %llux%llu refused: more pixels than a real picture of %zu bytes holds", format,
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), fileBytes);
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

// Sets up a decompressor whose errors jump back to `error`; the caller calls setjmp on it first.
void startJpeg(jpeg_decompress_struct* info, JpegError* error, const uint8_t* data, size_t length) {
    info->err = jpeg_std_error(&error->mgr);
    error->mgr.error_exit = jpegErrorExit;
    error->mgr.emit_message = jpegSilence;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(length));
}

// The size in a JPEG's header, without decoding the picture.
bool readJpegSize(const uint8_t* data, size_t length, int* width, int* height) {
    jpeg_decompress_struct info;
    JpegError error;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    startJpeg(&info, &error, data, length);
    jpeg_read_header(&info, TRUE);
    const JDIMENSION w = info.image_width, h = info.image_height;
    jpeg_destroy_decompress(&info);
    if (!acceptableSize("JPEG", w, h, length)) return false;
    *width = int(w);
    *height = int(h);
    return true;
}

// Decodes into `out` (RGBA, 4 bytes a pixel, opaque): each row is read into the last three
// quarters of its place and spread out to four bytes a pixel at once. Kept free of C++ objects
// with destructors between setjmp and the decoding, as a longjmp would skip them (`out` lives
// in the caller's frame).
bool decodeJpeg(const uint8_t* data, size_t length, std::vector<uint8_t>* out, int* width, int* height, char* message) {
    jpeg_decompress_struct info;
    JpegError error;
    if (setjmp(error.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    startJpeg(&info, &error, data, length);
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
    const size_t w = info.output_width;
    out->resize(w * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        uint8_t* row = out->data() + w * 4 * info.output_scanline;
        JSAMPROW rgb = row + w;
        jpeg_read_scanlines(&info, &rgb, 1);
        // Front to back: pixel i is read (at w + 3i) before anything is written over it.
        for (size_t i = 0; i < w; ++i) {
            uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
            row[i * 4] = r;
            row[i * 4 + 1] = g;
            row[i * 4 + 2] = b;
            row[i * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

constexpr size_t kPngMessageLength = 200;

struct PngSource {
    const uint8_t* data;
    size_t length;
    size_t at;
};

void pngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->length - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void pngError(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kPngMessageLength, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// The size in a PNG's header (the IHDR chunk that must come first), without decoding.
bool readPngSize(const uint8_t* data, size_t length, int* width, int* height) {
    if (length < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto big = [](const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    uint32_t w = big(data + 16), h = big(data + 20);
    if (!acceptableSize("PNG", w, h, length)) return false;
    *width = int(w);
    *height = int(h);
    return true;
}

// Decodes into `out` (RGBA, 4 bytes a pixel, top row first), whatever the file's colour type
// and depth; with `premultiply` each row is premultiplied as soon as it is read. `translucent`
// tells whether any pixel is not fully opaque. Kept free of C++ objects with destructors between
// setjmp and the decoding, as a longjmp would skip them (`out` lives in the caller's frame).
bool decodePng(const uint8_t* data, size_t length, bool premultiply, std::vector<uint8_t>* out, int* width, int* height,
               bool* translucent, char* message) {
    PngSource source{data, length, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::snprintf(message, kPngMessageLength, "out of memory");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!acceptableSize("PNG", w, h, length)) {
        std::snprintf(message, kPngMessageLength, "size refused");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Every colour type and depth becomes 8-bit RGBA.
    const int colorType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alphaInFile = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!alphaInFile) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        std::snprintf(message, kPngMessageLength, "unsupported colour layout");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const size_t stride = size_t(w) * 4;
    out->resize(stride * h);
    *translucent = false;
    if (passes == 1) {
        for (png_uint_32 y = 0; y < h; ++y) {
            uint8_t* row = out->data() + stride * y;
            png_read_row(png, row, nullptr);
            if (alphaInFile) *translucent |= premultiply ? premultiplyPixels(row, w) : anyTranslucent(row, w);
        }
    } else {
        // An interlaced picture fills its rows over several passes: whole, it is walked once more.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out->data() + stride * y, nullptr);
        if (alphaInFile)
            *translucent = premultiply ? premultiplyPixels(out->data(), size_t(w) * h)
                                       : anyTranslucent(out->data(), size_t(w) * h);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *width = int(w);
    *height = int(h);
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

bool Image::readSize(const uint8_t* data, size_t length, int& width, int& height) {
    if (!data) return false;
    switch (detectFormat(data, length)) {
        case Format::PNG: return readPngSize(data, length, &width, &height);
        case Format::JPEG: return readJpegSize(data, length, &width, &height);
        case Format::UNKNOWN: return false;
    }
    return false;
}

bool Image::initWithImageFile(const std::string& path, Alpha alpha) {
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
    if (!initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), alpha)) {
        log("Image: cannot decode \"%s\"", full.c_str());
        return false;
    }
    path_ = full;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length, Alpha alpha) {
    if (!data || length == 0) return false;
    Format format = detectFormat(data, length);
    if (format == Format::PNG) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        bool translucent = false;
        char message[kPngMessageLength] = "";
        if (!decodePng(data, length, alpha == Alpha::Premultiplied, &pixels, &w, &h, &translucent, message)) {
            log("Image: PNG: %s", message);
            return false;
        }
        pixels_ = std::move(pixels);
        width_ = w;
        height_ = h;
        hasAlpha_ = translucent;
        premultiplied_ = alpha == Alpha::Premultiplied;
        format_ = Format::PNG;
        return true;
    }
    if (format == Format::JPEG) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        char message[JMSG_LENGTH_MAX] = "";
        if (!decodeJpeg(data, length, &pixels, &w, &h, message)) {
            log("Image: JPEG: %s", message);
            return false;
        }
        pixels_ = std::move(pixels);
        width_ = w;
        height_ = h;
        hasAlpha_ = false;
        premultiplied_ = alpha == Alpha::Premultiplied;  // opaque: the same either way
        format_ = Format::JPEG;
        return true;
    }
    log("Image: data is neither PNG nor JPEG");
    return false;
}

std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> pixels;
    pixels.swap(pixels_);
    width_ = height_ = 0;
    return pixels;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxRawSide || height > kMaxRawSide) return false;
    pixels_.assign(rgba, rgba + size_t(width) * height * 4);
    width_ = width;
    height_ = height;
    format_ = Format::UNKNOWN;
    premultiplied_ = false;
    hasAlpha_ = anyTranslucent(pixels_.data(), size_t(width) * height);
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

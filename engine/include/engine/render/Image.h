// A decoded picture in memory: RGBA8 pixels, top row first. Reads PNG (libpng) and JPEG
// (libjpeg) files or bytes, and writes PNG (screenshots). Leans on FileUtils for resource paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPEG };

    // Autoreleased; `new Image()` + release() suits a picture decoded and dropped at once.
    static Image* create();
    Image() = default;
    // Straight colour (as in the file), or colour multiplied by alpha while decoding (what
    // textures keep), which spares a second walk over the pixels.
    enum class Alpha { Straight, Premultiplied };

    // A resource name (resolution search order applies) or an absolute path. False (and a log
    // line) when the file is missing, not PNG/JPEG, or damaged.
    bool initWithImageFile(const std::string& path, Alpha alpha = Alpha::Straight);
    // PNG or JPEG bytes, told apart by their signature.
    bool initWithImageData(const uint8_t* data, size_t length, Alpha alpha = Alpha::Straight);
    // RGBA8 pixels, top row first; `rgba` holds width * height * 4 bytes.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return pixels_; }
    // Hands the pixels over; the image is empty afterwards.
    std::vector<uint8_t> takeData();
    // Whether the colour was multiplied by alpha while decoding.
    bool isPremultiplied() const { return premultiplied_; }
    // The file format it was read from (UNKNOWN for raw data).
    Format getFileFormat() const { return format_; }
    // Whether any pixel is not fully opaque (JPEGs never are).
    bool hasAlpha() const { return hasAlpha_; }
    const std::string& getFilePath() const { return path_; }
    Color4B pixelAt(int x, int y) const;

    // Writes the pixels as an RGBA PNG at a full path (atomically). False and a log line on failure.
    bool saveToFile(const std::string& fullPath) const;

    static Format detectFormat(const uint8_t* data, size_t length);
    // The size a PNG or JPEG declares in its header, read without decoding the picture. False
    // (logged when the size is refused) for other bytes, a damaged header, or a size that could
    // not be decoded (see initWithImageData).
    static bool readSize(const uint8_t* data, size_t length, int& width, int& height);

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    Format format_ = Format::UNKNOWN;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
    std::string path_;
};

}  // namespace engine

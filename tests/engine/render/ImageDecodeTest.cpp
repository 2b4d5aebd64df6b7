// Decoding pictures from outside (server banners among them): a header may claim any size, and
// no claim larger than a texture can be, or than a real picture of the file's size could hold,
// gets memory before it is refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/LogCapture.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

uint32_t crc32(const char* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c ^= static_cast<uint8_t>(data[i]);
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A real PNG of `width` x `height` of one colour, made by the engine's own encoder.
std::string flatPng(int width, int height) {
    std::string pixels(size_t(width) * height * 4, '\x7f');
    engine::Image image;
    EXPECT_TRUE(image.initWithRawData(reinterpret_cast<const uint8_t*>(pixels.data()), width, height));
    const std::string path = std::string(ZV_BINARY_DIR) + "/flat-" + std::to_string(width) + ".png";
    EXPECT_TRUE(image.saveToFile(path));
    return readFile(path);
}

// The PNG with the size in its header (the first chunk) changed, its checksum made right again.
std::string pngClaiming(std::string png, uint32_t width, uint32_t height) {
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(png.data() + 12, 17), 4);
    return png;
}

// The JPEG with the size of its frame header changed.
std::string jpegClaiming(std::string jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (static_cast<uint8_t>(jpeg[i]) == 0xFF && (static_cast<uint8_t>(jpeg[i + 1]) & 0xFC) == 0xC0 &&
            static_cast<uint8_t>(jpeg[i + 1]) != 0xC4) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The PNG grown to `size` bytes by a comment chunk after its header: a file that size, still valid.
std::string pngOfSize(const std::string& png, size_t size) {
    const size_t text = size - png.size() - 12;
    std::string chunk(12 + text, '\0');
    putBigEndian(chunk, 0, static_cast<uint32_t>(text), 4);
    chunk.replace(4, 4, "tEXt");
    chunk.replace(8, text, std::string(text, 'z'));
    putBigEndian(chunk, 8 + text, crc32(chunk.data() + 4, 4 + text), 4);
    std::string out = png;
    out.insert(33, chunk);  // after the signature and the header chunk
    return out;
}

// The JPEG grown to `size` bytes by a comment segment after its start marker.
std::string jpegOfSize(const std::string& jpeg, size_t size) {
    const size_t text = size - jpeg.size() - 4;
    std::string segment(4 + text, 'z');
    segment[0] = '\xFF';
    segment[1] = '\xFE';
    putBigEndian(segment, 2, static_cast<uint32_t>(text + 2), 2);
    std::string out = jpeg;
    out.insert(2, segment);
    return out;
}

bool decode(const std::string& bytes) {
    engine::Image image;
    return image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(ImageDecode, SizesNoTextureOrFileCouldHoldAreRefusedBeforeDecoding) {
    const std::string smallPng = flatPng(4, 4);
    const std::string jpeg = readFile(std::string(ZV_SOURCE_DIR) + "/tests/data/render/red-blue-8x4.jpg");
    ASSERT_TRUE(decode(smallPng));
    ASSERT_TRUE(decode(jpeg));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"PNG claiming 16384 x 16384", pngClaiming(smallPng, 16384, 16384)},
        {"PNG claiming 16384 x 1", pngClaiming(smallPng, 16384, 1)},
        {"PNG claiming 8000 x 8000 in a hundred bytes", pngClaiming(smallPng, 8000, 8000)},
        {"JPEG claiming 16384 x 16384", jpegClaiming(jpeg, 16384, 16384)},
        {"JPEG claiming 9000 x 8", jpegClaiming(jpeg, 9000, 8)},
        {"JPEG claiming 6000 x 6000 in a few hundred bytes", jpegClaiming(jpeg, 6000, 6000)},
        // 64 MB of pixels from 2 KB: no real picture compresses so far.
        {"PNG of 2,211 bytes claiming 4096 x 4096", pngOfSize(pngClaiming(smallPng, 4096, 4096), 2211)},
        {"JPEG of 2,211 bytes claiming 4096 x 4096", jpegOfSize(jpegClaiming(jpeg, 4096, 4096), 2211)},
        {"PNG of 16 KB claiming 4096 x 4096", pngOfSize(pngClaiming(smallPng, 4096, 4096), 16 << 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::LogCapture log;
        EXPECT_FALSE(decode(c.bytes));
        EXPECT_TRUE(log.contains("refused")) << log.all();
        int width = 0, height = 0;
        EXPECT_FALSE(engine::Image::readSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), width,
                                             height));
    }
    // The padding alone refuses nothing: the same files at their own size decode.
    EXPECT_TRUE(decode(pngOfSize(smallPng, 2211)));
    EXPECT_TRUE(decode(jpegOfSize(jpeg, 2211)));
}

TEST(ImageDecode, LargeButPlainPicturesStillDecodeWithinTheTextureLimit) {
    const std::string big = flatPng(2048, 2048);
    ASSERT_LT(big.size(), size_t(64) << 10) << "a flat picture compresses well";
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(big.data()), big.size()));
    EXPECT_EQ(image.getWidth(), 2048);
    // However well a picture of up to a megapixel compresses, its size is never refused (this
    // one then fails for its missing rows, as a damaged file does).
    {
        fixtures::LogCapture log;
        EXPECT_FALSE(decode(pngClaiming(flatPng(4, 4), 1024, 1024)));
        EXPECT_FALSE(log.contains("refused")) << log.all();
    }

    // A GPU that takes less than the engine's own limit sets the bound.
    auto* director = engine::Director::getInstance();
    const int saved = director->getMaxTextureSize();
    director->setMaxTextureSize(1024);
    fixtures::LogCapture log;
    EXPECT_FALSE(decode(big));
    EXPECT_TRUE(log.contains("refused")) << log.all();
    director->setMaxTextureSize(saved);
}

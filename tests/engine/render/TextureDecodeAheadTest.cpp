// A picture decoded ahead of time on a worker thread gives the texture exactly the pixels a decode
// on first need gives, decoded once; a damaged body is told and drawn transparent as before; and
// a texture given other content while its picture is still being decoded keeps the new content.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

namespace {

// A translucent picture of every kind of texel, saved as a PNG.
std::string writePicture(const fixtures::TempDir& dir, const std::string& name) {
    constexpr int kWide = 37, kHigh = 23;
    std::vector<uint8_t> rgba(size_t(kWide) * kHigh * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 4);
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), kWide, kHigh));
    const std::string path = dir.file(name);
    EXPECT_TRUE(image->saveToFile(path));
    image->release();
    return path;
}

struct Held {
    explicit Held(engine::Texture2D* t) : texture(t) {
        if (texture) texture->retain();
    }
    ~Held() {
        if (texture) texture->release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    engine::Texture2D* texture;
};

TEST(TextureDecodeAhead, GivesThePixelsOfADecodeOnFirstNeedOnce) {
    fixtures::TempDir dir;
    const std::string path = writePicture(dir, "picture.png");
    Held onNeed(engine::Texture2D::createWithImageFile(path));
    Held ahead(engine::Texture2D::createWithImageFile(path));
    ASSERT_NE(onNeed.texture, nullptr);
    ASSERT_NE(ahead.texture, nullptr);

    ahead.texture->decodeAhead();
    ahead.texture->decodeAhead();  // already under way: not started twice
    EXPECT_FALSE(ahead.texture->hasPixels()) << "the texture takes the pixels when it needs them";
    const std::vector<uint8_t>& pixels = ahead.texture->getPixels();
    EXPECT_TRUE(ahead.texture->hasPixels());
    EXPECT_EQ(pixels, onNeed.texture->getPixels());
    ahead.texture->decodeAhead();  // decoded: nothing more to do
    EXPECT_EQ(ahead.texture->getPixels().data(), pixels.data()) << "decoded again";
}

TEST(TextureDecodeAhead, ADamagedBodyIsToldAndDrawnTransparent) {
    fixtures::TempDir dir;
    writePicture(dir, "whole.png");
    const std::string whole = dir.read("whole.png");
    ASSERT_GT(whole.size(), 100u);
    const std::string path = dir.write("damaged.png", whole.substr(0, whole.size() - 40));
    Held texture(engine::Texture2D::createWithImageFile(path));
    ASSERT_NE(texture.texture, nullptr) << "the header is whole, so the texture has its size";
    fixtures::LogCapture log;
    texture.texture->decodeAhead();
    const std::vector<uint8_t>& pixels = texture.texture->getPixels();
    ASSERT_EQ(pixels.size(), size_t(texture.texture->getPixelsWide()) * texture.texture->getPixelsHigh() * 4);
    for (uint8_t byte : pixels) ASSERT_EQ(byte, 0);
    EXPECT_TRUE(log.contains("could not be decoded; it is drawn transparent")) << log.all();
}

TEST(TextureDecodeAhead, NewContentWinsOverADecodeStillUnderWay) {
    fixtures::TempDir dir;
    const std::string path = writePicture(dir, "picture.png");
    Held texture(engine::Texture2D::createWithImageFile(path));
    ASSERT_NE(texture.texture, nullptr);
    texture.texture->decodeAhead();
    const uint8_t white[4 * 2 * 2] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(texture.texture->initWithData(white, engine::Texture2D::PixelFormat::RGBA8888, 2, 2));
    EXPECT_EQ(texture.texture->getPixels(), std::vector<uint8_t>(std::begin(white), std::end(white)));
}

}  // namespace

// Atlases: frames read from a property list (rectangles, trim offsets, rotation, original
// sizes), the resolution search order and the content scale, and how sprites lay out and
// texture such frames (checked on the null renderer's recorded quads).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a 64x32 sheet and this property list into a temporary resource root, loads them through
// the engine's shared caches, and checks the resulting frames and sprites. With a content scale of
// 0.5, one sheet pixel counts as two design units throughout. Frames must be loaded before a
// sprite can be made by frame name; the quad it then hands to a NullRenderer shows its layout and
// texture coordinates. The frame and texture counts need those shared caches to be empty when a
// test starts. The final test leaves atlases aside and checks image decoding alone.
const char* const kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{16,8}}</string>
    </dict>
    <key>trim.png</key><dict>
      <key>frame</key><string>{{16,0},{10,6}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,12}</string>
    </dict>
    <key>turn.png</key><dict>
      <key>frame</key><string>{{32, 0}, {8, 16}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{8,16}</string>
    </dict>
    <key>bad.png</key><dict><key>frame</key><string>nonsense</string></dict>
    <key>outside.png</key><dict><key>frame</key><string>{{60,0},{10,10}}</string></dict>
    <key>nan-x.png</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>
    <key>nan-height.png</key><dict><key>frame</key><string>{{0,0},{4,-nan}}</string></dict>
    <key>infinite-width.png</key><dict><key>frame</key><string>{{0,0},{inf,4}}</string></dict>
    <key>past-float.png</key><dict><key>frame</key><string>{{0,0},{4,1e39}}</string></dict>
    <key>nan-offset.png</key><dict>
      <key>frame</key><string>{{0,8},{4,4}}</string>
      <key>offset</key><string>{nan,1}</string>
      <key>sourceSize</key><string>{inf,4}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";

// Sets up the files and the shared engine settings for each atlas test. The good files lie in the
// 1024 folder and the broken list in the root, so both entries of the search order are used.
class Atlas : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "1024");
        // The tests look at geometry and not at these pixels, but the 64x32 size matters: texture
        // coordinates are divided by it, and outside.png is meant to exceed it.
        std::vector<uint8_t> pixels(64 * 32 * 4, 200);
        Image sheet;
        ASSERT_TRUE(sheet.initWithRawData(pixels.data(), 64, 32));
        ASSERT_TRUE(sheet.saveToFile((root_ / "1024" / "sheet.png").string()));
        // The temporary stream closes at the end of the statement, so the whole list is on disk
        // before a test loads it.
        std::ofstream((root_ / "1024" / "atlas.plist").string()) << kAtlas;
        std::ofstream((root_ / "broken.plist").string()) << "<plist><dict><key>frames</key>";
        auto* files = FileUtils::getInstance();
        files->setResourceRoot(root_.string());
        files->setSearchResolutionsOrder({"1024", "."});
        Director::getInstance()->setContentScaleFactor(0.5f);
    }
    // The quad a sprite gives the renderer, drawn untransformed.
    static Quad drawn(Sprite* sprite) {
        // Recording has to be on before the frame is drawn. Calling draw directly with the
        // identity transform, and not visit, leaves the sprite's position and anchor out, so the
        // corners come back in its own coordinates.
        NullRenderer renderer;
        renderer.setRecording(true);
        DisplayMetrics metrics;
        metrics.frameSize = Size(100, 100);
        renderer.beginFrame(metrics);
        sprite->draw(renderer, AffineTransform::identity());
        renderer.endFrame();
        EXPECT_EQ(renderer.getLastFrameDraws().size(), 1u);
        // The quad is returned by value because the renderer ends with this function. at() throws
        // if nothing was recorded, which fails the test without reading out of bounds.
        return renderer.getLastFrameDraws().at(0).quads.at(0);
    }

    // Must stay declared before root_, which is initialised from its path; members are initialised
    // in declaration order.
    fixtures::TempDir dir_;
    const fs::path root_{dir_.path()};
};

TEST_F(Atlas, FramesComeFromThePlistInDesignUnits) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));
    // Of the ten entries, plain, trim, turn and nan-offset remain.
    EXPECT_EQ(cache->getSpriteFrameCount(), 4u) << "the malformed and the out-of-sheet frames are skipped";
    // outside.png would end at 60 + 10 = 70 on a sheet 64 wide, and 1e39 is beyond the largest
    // float. NaN compares false with everything, so a plain "greater than the limit" test would
    // let it through.
    for (const char* refused :
         {"bad.png", "outside.png", "nan-x.png", "nan-height.png", "infinite-width.png", "past-float.png"})
        EXPECT_FALSE(cache->hasSpriteFrame(refused)) << refused;
    // Numbers that aren't finite are no numbers: the frame keeps the defaults of a frame without them.
    SpriteFrame* nanOffset = cache->getSpriteFrameByName("nan-offset.png");
    ASSERT_NE(nanOffset, nullptr);
    // The list gives {nan,1}: one bad number discards the pair, including the valid 1. The {inf,4}
    // source size likewise falls back to the frame's own 4x4.
    EXPECT_EQ(nanOffset->getOffsetInPixels(), Vec2());
    EXPECT_EQ(nanOffset->getOriginalSizeInPixels(), Size(4, 4));

    SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    // Pixels / content scale 0.5: design units are twice the pixels.
    EXPECT_EQ(plain->getRectInPixels(), Rect(0, 0, 16, 8));
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 32, 16));
    EXPECT_EQ(plain->getOriginalSize(), Size(32, 16)) << "no sourceSize: the frame's own size";
    EXPECT_EQ(plain->getTexture()->getContentSize(), Size(128, 64));

    SpriteFrame* trim = cache->getSpriteFrameByName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getOffsetInPixels(), Vec2(2, -1));
    EXPECT_EQ(trim->getOffset(), Vec2(4, -2));
    // The original size comes from sourceSize, 20x12 pixels doubled, and not from the 10x6
    // rectangle left after trimming.
    EXPECT_EQ(trim->getOriginalSize(), Size(40, 24));
    EXPECT_TRUE(cache->getSpriteFrameByName("turn.png")->isRotated());
    EXPECT_EQ(trim->getTexture(), plain->getTexture()) << "one texture per sheet";

    // Loading again changes nothing.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    // The same pointer must come back: a second load may not replace frame objects that are
    // already in use.
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), plain);
    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(Atlas, MissingOrBrokenAtlasesFailCleanly) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("nothing.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("broken.plist"));
    // The second argument names the sheet to use in place of the list's own textureFileName.
    // Without a sheet the load must fail as a whole.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("1024/atlas.plist", "no-such-sheet.png"));
    // None of the failed loads may leave some of its frames behind.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("plain.png"), nullptr);
}

TEST_F(Atlas, TrimmedFramesKeepTheirPlaceInTheOriginalPicture) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 24));
    EXPECT_EQ(sprite->getSpriteFrameName(), "trim.png");
    // The 20x12 trimmed rectangle is centred in 40x24, moved by the offset (4, -2).
    Quad q = drawn(sprite);
    // Horizontally (40 - 20) / 2 + 4 = 14, ending at 34; vertically (24 - 12) / 2 - 2 = 4, ending
    // at 16.
    EXPECT_FLOAT_EQ(q.bl.x, 14);
    EXPECT_FLOAT_EQ(q.bl.y, 4);
    EXPECT_FLOAT_EQ(q.tr.x, 34);
    EXPECT_FLOAT_EQ(q.tr.y, 16);
    EXPECT_FLOAT_EQ(q.bl.u, 16.0f / 64);
    EXPECT_FLOAT_EQ(q.tr.u, 26.0f / 64);
    // v runs down from the top of the sheet while y runs up, so the quad's top edge has v = 0 and
    // its bottom edge 6 / 32.
    EXPECT_FLOAT_EQ(q.tr.v, 0);
    EXPECT_FLOAT_EQ(q.bl.v, 6.0f / 32);

    // Flipped, the offset is mirrored too.
    sprite->setFlipX(true);
    q = drawn(sprite);
    // The offset changes sign, (40 - 20) / 2 - 4 = 6, and the left and right u values trade
    // places. Mirroring the texture alone would leave the picture 8 units off.
    EXPECT_FLOAT_EQ(q.bl.x, 6);
    EXPECT_FLOAT_EQ(q.bl.u, 26.0f / 64);
    EXPECT_FLOAT_EQ(q.br.u, 16.0f / 64);
}

TEST_F(Atlas, RotatedFramesAreTurnedBack) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turn.png");
    ASSERT_NE(sprite, nullptr);
    // The size in the list is that of the upright picture: 8x16 pixels become 16x32 units, without
    // swapping the sides.
    EXPECT_EQ(sprite->getContentSize(), Size(16, 32));
    // The 8x16 picture lies in the sheet as 16x8 at (32, 0), turned a quarter clockwise: its
    // top left corner is the sheet region's top right corner.
    Quad q = drawn(sprite);
    // Going from left to right along the sprite's top edge walks down the region's right edge,
    // from (48,0) to (48,8) in sheet pixels; the bottom edge walks down its left edge, from (32,0)
    // to (32,8).
    EXPECT_FLOAT_EQ(q.tl.u, 48.0f / 64);
    EXPECT_FLOAT_EQ(q.tl.v, 0);
    EXPECT_FLOAT_EQ(q.tr.u, 48.0f / 64);
    EXPECT_FLOAT_EQ(q.tr.v, 8.0f / 32);
    EXPECT_FLOAT_EQ(q.bl.u, 32.0f / 64);
    EXPECT_FLOAT_EQ(q.bl.v, 0);
    EXPECT_FLOAT_EQ(q.br.u, 32.0f / 64);
    EXPECT_FLOAT_EQ(q.br.v, 8.0f / 32);
}

TEST_F(Atlas, FilesAreFoundThroughTheResolutionOrderAndShared) {
    Sprite* a = Sprite::create("sheet.png");
    Sprite* b = Sprite::create("sheet.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(128, 64));
    // The sprite reports the name it was asked for, not the path found through the search order.
    EXPECT_EQ(a->getFileName(), "sheet.png");
    // Two sprites of one file must leave a single cached texture.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(Atlas, ARelativeResourceRootWorksToo) {
    // Replaces the absolute root from SetUp with the same folder expressed from the current
    // working directory, before anything is loaded.
    FileUtils::getInstance()->setResourceRoot(fs::relative(root_).string());
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    EXPECT_NE(Sprite::create("sheet.png"), nullptr);
}

TEST(ImageFiles, DecodeTheirFormatsAndRefuseOthers) {
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128};
    Image source;
    ASSERT_TRUE(source.initWithRawData(rgba, 2, 1));
    fixtures::TempDir dir;
    const std::string file = dir.file("image.png");
    ASSERT_TRUE(source.saveToFile(file));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(file));
    EXPECT_EQ(back.getFileFormat(), Image::Format::PNG);
    EXPECT_EQ(back.getWidth(), 2);
    // Straight alpha must survive saving and loading: had the colour been premultiplied, green
    // would come back as 128 and not 255.
    EXPECT_EQ(back.pixelAt(1, 0), (Color4B{0, 255, 0, 128}));
    EXPECT_TRUE(back.hasAlpha());

    // A JPEG: left half red, right half blue (lossy, so loosely compared).
    std::string jpegPath = std::string(ZV_SOURCE_DIR) + "/tests/data/render/red-blue-8x4.jpg";
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(jpegPath));
    EXPECT_EQ(jpeg.getFileFormat(), Image::Format::JPEG);
    EXPECT_EQ(jpeg.getWidth(), 8);
    EXPECT_EQ(jpeg.getHeight(), 4);
    EXPECT_FALSE(jpeg.hasAlpha());
    // The samples sit at x = 1 and x = 6, away from the colour border between 3 and 4, where JPEG
    // compression blurs most.
    Color4B left = jpeg.pixelAt(1, 1), right = jpeg.pixelAt(6, 2);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
    EXPECT_EQ(left.a, 255);

    // Damaged data of either kind, and other kinds, fail without crashing.
    std::string bytes;
    ASSERT_TRUE(FileUtils::getInstance()->getContents(jpegPath, bytes));
    Image bad;
    // Passes only the first 120 bytes, so the data still starts like a JPEG but breaks off.
    EXPECT_FALSE(bad.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), 120));
    // A PNG signature and the length of a first chunk, then nothing: the kind is recognisable, but
    // there is no header to decode.
    static const uint8_t kTruncatedPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    EXPECT_FALSE(bad.initWithImageData(kTruncatedPng, sizeof kTruncatedPng));
    static const uint8_t kGif[] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_FALSE(bad.initWithImageData(kGif, sizeof kGif));
}

}  // namespace

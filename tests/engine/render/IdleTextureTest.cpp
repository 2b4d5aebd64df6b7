// The GPU copy of a picture no frame drew for two seconds goes (the pictures of a screen left
// behind give their memory back) and comes back, decoded again from its file, when it is drawn
// again; a texture whose pixels exist nowhere else stays.
#include <gtest/gtest.h>

#include "PixelFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace {

using IdleTextureTest = zvtest::PixelTest;

TEST_F(IdleTextureTest, APictureNotDrawnForAWhileLeavesTheGpuAndComesBackWhenDrawn) {
    engine::FileUtils::getInstance()->setResourceRoot(ZV_SOURCE_DIR "/tests/data/render");
    engine::Texture2D* picture = engine::TextureCache::getInstance()->addImage("red-blue-8x4.jpg");
    ASSERT_NE(picture, nullptr);
    const uint8_t white[4] = {255, 255, 255, 255};
    engine::Texture2D* made = engine::Texture2D::createWithData(white, engine::Texture2D::PixelFormat::RGBA8888, 1, 1);
    engine::RefPtr<engine::Sprite> fromFile(engine::Sprite::createWithTexture(picture));
    engine::RefPtr<engine::Sprite> fromMemory(engine::Sprite::createWithTexture(made));
    fromFile->setPosition(16, 32);
    fromFile->setScale(4);
    fromMemory->setPosition(48, 32);
    fromMemory->setScale(8);
    engine::RefPtr<engine::Node> both(engine::Node::create());
    both->addChild(fromFile.get());
    both->addChild(fromMemory.get());

    drawFrame(both.get());
    const zvtest::Pixel red = at(12, 32);
    EXPECT_GT(red.r, 200);
    EXPECT_NE(picture->getBackendName(), 0u);
    EXPECT_FALSE(picture->hasPixels());

    fromFile->setVisible(false);  // the screen moves on: only the other texture is drawn
    for (int i = 0; i < 180; ++i) drawFrame(both.get());
    EXPECT_EQ(picture->getBackendName(), 0u) << "an undrawn picture kept its GPU memory";
    EXPECT_NE(made->getBackendName(), 0u) << "a texture that can't be decoded again was let go";

    fromFile->setVisible(true);
    drawFrame(both.get());
    EXPECT_EQ(renderer_->getLastFrameStats().textureUploads, 1u);
    EXPECT_TRUE(zvtest::near(at(12, 32), red, 0));
    engine::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace

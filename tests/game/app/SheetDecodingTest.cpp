// The shared sheets are decoded on demand: loading them at launch registers every frame (names,
// sizes) without decoding a pixel; the null renderer never needs pixels; the GL renderer decodes
// what the screen draws, uploads it once and lets the decoded pixels go; the screen looks exactly
// as it did when every picture was decoded as it was loaded, and again on a new GL context (the
// phone's surface recreated), its pictures decoded once more from their files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/Screens.h"
#include "engine/backend/EglHeadless.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "fixtures/ScreenFixture.h"
#include "text/LanguageScene.h"

namespace {

namespace fs = std::filesystem;

class SheetDecodingTest : public screentest::ScreenTest {
protected:
    void TearDown() override {
        director()->setRenderer(nullptr);
        ScreenTest::TearDown();
    }

    // The texture of every shared sheet, as the frame cache holds it.
    static std::vector<engine::Texture2D*> sheetTextures() {
        std::vector<engine::Texture2D*> textures;
        for (const char* sheet : Global::kGameSheets)
            textures.push_back(engine::TextureCache::getInstance()->getTextureForKey(std::string(sheet) + ".png"));
        return textures;
    }
    static engine::Texture2D* textureOfFrame(const char* name) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame ? frame->getTexture() : nullptr;
    }

    // The language screen drawn a few frames on `renderer`; the last frame's pixels.
    std::vector<uint8_t> drawLanguageScreen(engine::Renderer& renderer) {
        director()->setRenderer(&renderer);
        director()->runWithScene(LanguageScene::scene());
        frames(3);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        renderer.readPixels(pixels, w, h);
        director()->setRenderer(nullptr);
        director()->reset();
        return pixels;
    }

    static std::unique_ptr<engine::Renderer> glRenderer() { return engine::createHeadlessRenderer("gles2"); }
};

TEST_F(SheetDecodingTest, LoadingRegistersEveryFrameAndDecodesNothing) {
    auto renderer = engine::createHeadlessRenderer("null");
    director()->setRenderer(renderer.get());
    director()->runWithScene(LanguageScene::scene());
    frames(5);
    // The frames are whole: a sheet's frame resolves with its size before any pixel exists.
    engine::SpriteFrame* box = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("mission_box.png");
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->getOriginalSize().width, 0);
    EXPECT_GT(box->getTexture()->getPixelsWide(), 0);
    for (engine::Texture2D* texture : sheetTextures()) {
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->hasPixels()) << texture->getPath();
    }
    EXPECT_GT(renderer->getLastFrameStats().quads, 0u);
}

TEST_F(SheetDecodingTest, TheGlRendererDecodesWhatIsDrawnOnce) {
    auto renderer = glRenderer();
    if (!renderer) {
        if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
        FAIL() << "no OpenGL ES 2 through EGL (Mesa's surfaceless platform) on this machine";
    }
    director()->setRenderer(renderer.get());
    director()->runWithScene(LanguageScene::scene());
    frames(2);
    engine::Texture2D* drawn = textureOfFrame("mission_box.png");
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->getBackendName(), 0u) << "uploaded";
    EXPECT_FALSE(drawn->hasPixels()) << "the GPU holds the pixels; the texture let its copy go";
    frames(2);
    EXPECT_EQ(renderer->getLastFrameStats().textureUploads, 0u) << "uploaded (and decoded) again";
    EXPECT_FALSE(drawn->hasPixels()) << "decoded again";
    size_t uploaded = 0;
    for (engine::Texture2D* texture : sheetTextures()) uploaded += texture->getBackendName() != 0;
    EXPECT_GE(uploaded, 1u);
    EXPECT_LT(uploaded, std::size(Global::kGameSheets)) << "sheets the screen does not draw were decoded";
}

// The phone drops the GL context when its surface goes (and the pixels went after their upload):
// on the new context every picture of the hub is decoded again from its file and the next
// frame is the frame before, pixel for pixel.
TEST_F(SheetDecodingTest, ANewContextMidHubDrawsTheSameFrameFromPicturesDecodedAgain) {
    auto first = glRenderer();
    if (!first) {
        if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
        FAIL() << "no OpenGL ES 2 through EGL (Mesa's surfaceless platform) on this machine";
    }
    director()->setRenderer(first.get());
    ASSERT_TRUE(Screens::show(ScreenId::StageSelect));
    frames(3);
    auto still = [](engine::Renderer& renderer) {
        director()->mainLoop(0);  // no time passes: nothing moves between the two frames
        renderer.finish();
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.readPixels(pixels, w, h));
        return pixels;
    };
    const std::vector<uint8_t> before = still(*first);
    engine::Texture2D* box = textureOfFrame("mission_box.png");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->hasPixels()) << "the picture's pixels stayed in memory after the upload";

    director()->setRenderer(nullptr);
    first.reset();  // the context and everything on it are gone
    auto second = glRenderer();
    ASSERT_NE(second, nullptr);
    director()->setRenderer(second.get());
    const std::vector<uint8_t> after = still(*second);
    EXPECT_GT(second->getLastFrameStats().textureUploads, 0u);
    ASSERT_EQ(before.size(), after.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u) << "the frame on the new context differs from the one before";
}

TEST_F(SheetDecodingTest, TheScreenLooksAsWhenEveryPictureWasDecodedOnLoading) {
    auto renderer = glRenderer();
    if (!renderer) {
        if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
        FAIL() << "no OpenGL ES 2 through EGL (Mesa's surfaceless platform) on this machine";
    }
    const std::vector<uint8_t> onDemand = drawLanguageScreen(*renderer);
    ASSERT_FALSE(onDemand.empty());
    size_t unlikeTheCorner = 0;
    for (size_t i = 0; i < onDemand.size(); i += 4) unlikeTheCorner += onDemand[i] != onDemand[0];
    ASSERT_GT(unlikeTheCorner, onDemand.size() / 40) << "the screen drew next to nothing";

    // Every picture of the resource set decoded as loading did before (straight colour, then
    // premultiplied by the texture) and cached under its own name before the screen loads it.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    size_t eager = 0;
    for (const char* dir : {"1024", "."})
        for (const auto& entry : fs::directory_iterator(fs::path(screentest::generatedResources()) / dir)) {
            const std::string ext = entry.path().extension().string();
            const std::string name = entry.path().filename().string();
            if ((ext != ".png" && ext != ".jpg") || engine::TextureCache::getInstance()->getTextureForKey(name))
                continue;
            auto* image = new engine::Image();
            if (image->initWithImageFile(entry.path().string())) {
                engine::TextureCache::getInstance()->addTexture(engine::Texture2D::createWithImage(image), name);
                ++eager;
            }
            image->release();
        }
    ASSERT_GT(eager, 0u);
    const std::vector<uint8_t> upFront = drawLanguageScreen(*renderer);
    ASSERT_EQ(onDemand.size(), upFront.size());
    EXPECT_TRUE(onDemand == upFront) << "the screen differs when its pictures are decoded on demand";
}

}  // namespace

// The hero's speech box drawn from the generated sheets through the GLES2 renderer, open, over a
// white background, at both resolution sets: its middle, stretched 68.75 times, is as opaque
// as its caps from one end to the other (no background showing through where it meets them),
// and a long text stays clear of the box's ends.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Label.h"
#include "engine/render/PixelFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "tutorial/TaviroDialogBox.h"

namespace {

using zvtest::near;
using zvtest::Pixel;

constexpr int kFrame = 768;
constexpr int kCentre = kFrame / 2;
constexpr int kHalfWidth = 355;              // the open box: two caps of 80 around a middle of 550
constexpr int kBorder = 20;                  // the light border the caps draw and its soft inner edge
constexpr Pixel kFill{40, 40, 72, 255};      // the box's dark inside
constexpr Pixel kWhite{255, 255, 255, 255};  // the background, and the text's colour

class SpeechBoxPixels : public zvtest::PixelTestOf<kFrame> {
protected:
    void SetUp() override {
        zvtest::PixelTestOf<kFrame>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::FileUtils::getInstance()->setResourceRoot(content::resourceRoot().string());
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->setContentScaleFactor(1);
    }

    // The box with `text`, opened the way it opens on the stage, over white, drawn at one pixel per
    // design unit from the resolution set `res`.
    void drawOpenBox(const std::string& res, float contentScale, const std::string& text, bool withText) {
        auto* director = engine::Director::getInstance();
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({res, "."});
        director->setContentScaleFactor(contentScale);
        ASSERT_TRUE(cache->addSpriteFramesWithFile("all-2.plist"));

        engine::Scene* scene = engine::Scene::create();
        engine::LayerColor* background =
            engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kFrame, kFrame);
        scene->addChild(background);
        TaviroDialogBox* box = TaviroDialogBox::create(text);
        ASSERT_NE(box, nullptr);
        box->setPosition(engine::Vec2(kCentre, kCentre));
        scene->addChild(box);
        director->runWithScene(scene);
        for (int i = 0; i < 30; ++i) director->mainLoop(1.0 / 60);  // open in 0.25 s
        if (!withText) box->hideText();
        drawFrame(scene);
    }
};

TEST_F(SpeechBoxPixels, TheStretchedMiddleIsAsOpaqueAsTheCaps) {
    for (const auto& [res, scale] : {std::pair<std::string, float>{"1024", 0.5f}, {"512", 0.25f}}) {
        SCOPED_TRACE(res);
        drawOpenBox(res, scale, "", false);
        if (HasFatalFailure()) return;
        int faults = 0;
        for (int y : {kCentre - 100, kCentre, kCentre + 100}) {
            for (int x = kCentre - kHalfWidth + kBorder; x <= kCentre + kHalfWidth - kBorder; ++x) {
                if (!near(at(x, y), kFill, 3) && faults++ < 5) {
                    ADD_FAILURE() << "at (" << x - kCentre << ", " << y - kCentre << ") from the box's centre "
                                  << near(at(x, y), kFill, 3).message();
                }
            }
        }
        EXPECT_EQ(faults, 0);
        EXPECT_TRUE(near(at(kCentre - kHalfWidth - 4, kCentre), kWhite, 0)) << "the box is wider than it opens";
        EXPECT_TRUE(near(at(kCentre + kHalfWidth + 4, kCentre), kWhite, 0)) << "the box is wider than it opens";
    }
}

TEST_F(SpeechBoxPixels, ALongTextKeepsClearOfTheEnds) {
    const std::string text = "The shop has new items every day. Tap one to see what it does, then buy what you like.";
    drawOpenBox("1024", 0.5f, text, true);
    if (HasFatalFailure()) return;
    int inked = 0, nearTheEnds = 0;
    for (int y = kCentre - 115; y <= kCentre + 115; ++y) {
        for (int x = kCentre - kHalfWidth + kBorder; x <= kCentre + kHalfWidth - kBorder; ++x) {
            if (near(at(x, y), kFill, 40)) continue;
            ++inked;
            if (x < kCentre - kHalfWidth + 30 || x > kCentre + kHalfWidth - 30) ++nearTheEnds;
        }
    }
    EXPECT_GT(inked, 2000) << "the text shows";
    EXPECT_EQ(nearTheEnds, 0) << "letters within 30 units of an end of the box";
}

}  // namespace

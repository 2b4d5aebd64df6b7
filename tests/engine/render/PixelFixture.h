// Pixel-test support: a headless GLES2 renderer (EGL surfaceless) drawing a small square frame
// at one pixel per design unit (64 wide unless a test asks for another size), helpers to draw a
// node tree into it and read pixels back, and textures made from tiny pixel tables. A machine without EGL fails these tests (the project's setup
// installs Mesa); set ZV_ALLOW_NO_GL=1 to skip them there instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/EglHeadless.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace zvtest {

struct Pixel {
    int r, g, b, a;
};

inline ::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance) {
    auto off = [&](int x, int y) { return x - y > tolerance || y - x > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure()
               << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a << ") want (" << want.r << ","
               << want.g << "," << want.b << "," << want.a << ") +-" << tolerance;
    return ::testing::AssertionSuccess();
}

template <int Size> class PixelTestOf : public ::testing::Test {
protected:
    static constexpr int kSize = Size;

    void SetUp() override {
        engine::Director::getInstance()->setContentScaleFactor(1);
        renderer_ = engine::createHeadlessRenderer("gles2");
        if (!renderer_) {
            if (std::getenv("ZV_ALLOW_NO_GL")) GTEST_SKIP() << "no OpenGL ES 2 through EGL on this machine";
            FAIL() << "no OpenGL ES 2 through EGL (Mesa's surfaceless platform) on this machine";
        }
        metrics_.frameSize = metrics_.designSize = metrics_.visibleSize = engine::Size(kSize, kSize);
        metrics_.scale = 1;
    }

    // One frame with `root` drawn at the origin; the pixels are read back. A failed read still
    // leaves a whole (blank) frame, so the reads after a failed assertion stay in bounds.
    void drawFrame(engine::Node* root) {
        renderer_->beginFrame(metrics_);
        if (root) root->visit(*renderer_, engine::AffineTransform::identity(), false);
        renderer_->endFrame();
        int w = 0, h = 0;
        const bool read = renderer_->readPixels(pixels_, w, h);
        pixels_.resize(size_t(kSize) * kSize * 4);
        ASSERT_TRUE(read);
        ASSERT_EQ(w, kSize);
        ASSERT_EQ(h, kSize);
    }

    // The pixel at design point (x, y), y up from the bottom of the frame: of the last frame
    // drawn, or of a frame kept from earlier.
    static Pixel at(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(kSize - 1 - y) * kSize + size_t(x)) * 4];
        return Pixel{p[0], p[1], p[2], p[3]};
    }
    Pixel at(int x, int y) const { return at(pixels_, x, y); }

    std::unique_ptr<engine::Renderer> renderer_;
    engine::DisplayMetrics metrics_;
    std::vector<uint8_t> pixels_;
};

using PixelTest = PixelTestOf<64>;

// A texture from rows of RGBA pixels given top row first.
inline engine::Texture2D* textureFromRows(int width, int height, const std::vector<uint32_t>& rgbaRows) {
    std::vector<uint8_t> bytes;
    for (uint32_t p : rgbaRows) {
        bytes.push_back(uint8_t(p >> 24));
        bytes.push_back(uint8_t(p >> 16));
        bytes.push_back(uint8_t(p >> 8));
        bytes.push_back(uint8_t(p));
    }
    auto* texture =
        engine::Texture2D::createWithData(bytes.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height);
    if (texture) texture->setAliasTexParameters();
    return texture;
}

}  // namespace zvtest

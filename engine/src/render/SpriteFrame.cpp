// Sprite frames: pixel values as the atlas gives them, design values derived once.
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Falls back to 1 for a zero, negative or NaN factor, which keeps the division in
// initWithTextureInPixels finite.
float contentScale() {
    float f = Texture2D::getContentScaleFactor();
    return f > 0 ? f : 1;
}

Rect scaled(const Rect& r, float s) {
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

// Takes the rect in design units and turns it into pixels: at a scale of 2, (10, 20, 30, 40)
// becomes (20, 40, 60, 80). The frame counts as untrimmed and unrotated, so its original size is
// the rect's own size and its offset is zero.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    Rect pixels = scaled(rect, contentScale());
    return createWithTextureInPixels(texture, pixels, false, Vec2(), pixels.size);
}

SpriteFrame* SpriteFrame::createWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                    const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    return createWithInit(
        frame, frame->initWithTextureInPixels(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels));
}

bool SpriteFrame::initWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    // Checked before any member is written, so a failed init leaves the frame as it was.
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    assignRetained(texture_, texture);
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    originalSizeInPixels_ = originalSizeInPixels;
    // The design values use the scale at this moment; a later change of the content scale does not
    // reach frames already made.
    float inv = 1 / contentScale();
    rect_ = scaled(rectInPixels, inv);
    offset_ = offsetInPixels * inv;
    originalSize_ = Size(originalSizeInPixels.width * inv, originalSizeInPixels.height * inv);
    return true;
}

SpriteFrame::~SpriteFrame() {
    // Gives back the reference taken by assignRetained in the init.
    if (texture_) texture_->release();
}

}  // namespace engine

// A sprite frame: a rectangle of a texture, possibly trimmed and rotated in its atlas. Pixel
// values are as in the atlas; design values are pixels / the content scale factor in force
// when the frame was made.
//
//   rect          where the frame's pixels are in the texture (width and height as drawn,
//                 i.e. before the atlas rotated it a quarter turn clockwise when `rotated`)
//   offset        centre of the trimmed rectangle minus centre of the original picture (y up)
//   originalSize  the picture's size before trimming (the sprite's content size)
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // `rect` in design units of the texture at `filename` (loaded through the texture cache).
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // `rect` in design units; no trimming, no rotation.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // Pixel values as an atlas gives them.
    static SpriteFrame* createWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    bool initWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                                 const Size& originalSizeInPixels);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }

    // The frame's name in the frame cache ("" when made by hand).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

protected:
    SpriteFrame() = default;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_, rectInPixels_;
    bool rotated_ = false;
    Vec2 offset_, offsetInPixels_;
    Size originalSize_, originalSizeInPixels_;
    std::string name_;
};

}  // namespace engine

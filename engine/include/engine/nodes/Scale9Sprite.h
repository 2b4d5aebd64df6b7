// A nine-slice sprite: a picture cut by its cap insets into four corners, four edges and a
// centre. At any size the corners keep their pixels, the edges stretch along one axis and the
// centre along both; a size smaller than two corners shrinks the corners evenly (never
// stretching them). Cap insets are the centre rectangle in design units of the picture,
// measured from its top left corner (x right, y down), as picture editors show them; an empty
// rectangle means the middle third each way. Colour and opacity tint all nine parts.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool init() override;
    bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    ~Scale9Sprite() override;
    const char* getClassName() const override { return "Scale9Sprite"; }

    // Shows another frame, keeping the size and insets.
    bool setSpriteFrame(SpriteFrame* frame);
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    // The drawn size (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    const Size& getOriginalSize() const { return originalSize_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    Texture2D* getTexture() const { return texture_; }
    const std::string& getSpriteFrameName() const { return frameName_; }

    void setContentSize(const Size& size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDump& dump) const override;
    // The quads drawn, in content space (up to nine; empty slices are left out).
    size_t getQuadCount() const { return quadCount_; }
    const Quad& getLocalQuad(size_t index) const { return quads_[index]; }

protected:
    Scale9Sprite() = default;

private:
    bool setSource(Texture2D* texture, const Rect& rect, bool rotated, const std::string& frameName,
                   const std::string& file);
    void rebuild();
    float capInsetsWidth() const;
    float capInsetsHeight() const;
    void recolour();

    RefPtr<Texture2D> texture_;
    Rect rect_;  // the picture in the texture, design units
    bool rotated_ = false;
    Size originalSize_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    Quad quads_[9]{};
    size_t quadCount_ = 0;
    std::string frameName_, fileName_;
};

}  // namespace engine

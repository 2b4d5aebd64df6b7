// Colour layers: a layer filled with one colour (LayerColor), or with a colour running from a
// start to an end colour along a direction (LayerGradient). The colour's alpha is the layer's
// opacity; setColor and setOpacity change the fill. Touches and the back key work as for any layer.
#pragma once

#include "engine/core/Layer.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Full visible size.
    static LayerColor* create(const Color4B& color);
    // `width` x `height` design units.
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getClassName() const override { return "LayerColor"; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Changes the content size (the filled rectangle).
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDump& dump) const override;

protected:
    LayerColor() = default;
    // The corner colours, premultiplied: bl, br, tl, tr.
    virtual void updateColors();
    Quad quad_{};
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();

private:
    void updatePositions();
};

class LayerGradient : public LayerColor {
public:
    // From `start` to `end` along `direction` (default: top to bottom, (0, -1)). The alphas
    // of the two colours are their own opacities, multiplied by the layer's.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);
    const char* getClassName() const override { return "LayerGradient"; }

    void setStartColor(const Color3B& color);
    void setEndColor(const Color3B& color);
    void setStartOpacity(uint8_t opacity);
    void setEndOpacity(uint8_t opacity);
    void setVector(const Vec2& direction);
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    const Vec2& getVector() const { return direction_; }

protected:
    LayerGradient() = default;
    void updateColors() override;

private:
    Color4B start_{0, 0, 0, 255}, end_{0, 0, 0, 255};
    Vec2 direction_{0, -1};
};

}  // namespace engine

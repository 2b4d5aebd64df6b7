// Colour and gradient layers: one untextured quad with a colour per corner.
#include "engine/nodes/LayerColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "nodes/DumpText.h"

namespace engine {
namespace {

// Scales the colour by its alpha, rounding down: 200 at alpha 128 becomes 100.
Color4B premultiplied(const Color3B& c, unsigned alpha) {
    return Color4B{uint8_t(c.r * alpha / 255), uint8_t(c.g * alpha / 255), uint8_t(c.b * alpha / 255), uint8_t(alpha)};
}

}  // namespace

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return createWithInit(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return createWithInit(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return createWithInit(layer, layer->initWithColor(color, width, height));
}

// Fully transparent by default: such a layer takes up the window's size but draws nothing under
// the default kind of blending tested in draw().
bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

// Size and colour fill separate parts of quad_: setContentSize() writes the corner positions,
// updateColors() the corner colours. The alpha is stored as the node's opacity, apart from the
// colour.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    Node::setColor(Color3B{color.r, color.g, color.b});
    Node::setOpacity(color.a);
    setContentSize(Size(width, height));
    updateColors();
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

// The corners are derived from the content size, so they are refreshed with every change; the
// change... methods rely on this.
void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updatePositions();
}

// Corners are in the layer's own space with the origin at bottom left; draw() applies the
// transform.
void LayerColor::updatePositions() {
    const Size& s = getContentSize();
    quad_.bl.x = 0;
    quad_.bl.y = 0;
    quad_.br.x = s.width;
    quad_.br.y = 0;
    quad_.tl.x = 0;
    quad_.tl.y = s.height;
    quad_.tr.x = s.width;
    quad_.tr.y = s.height;
}

// Uses the displayed colour and opacity, not the layer's own, so what the parent passes down is
// included.
void LayerColor::updateColors() {
    Color4B c = premultiplied(getDisplayedColor(), getDisplayedOpacity());
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = c;
}

// The base call goes first because updateColors() reads the displayed value that it sets.
void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColors();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateColors();
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    const Size& s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // With premultiplied blending a fully clear quad leaves the picture unchanged, so it can be
    // skipped. Other blend functions may alter the target even at alpha 0, so those are still
    // submitted.
    if (quad_.bl.color.a == 0 && quad_.br.color.a == 0 && quad_.tl.color.a == 0 && quad_.tr.color.a == 0 &&
        blend_ == BlendFunc::alphaPremultiplied())
        return;  // a clear layer (touch catcher) draws nothing
    Quad* q = renderer.allocateQuads(nullptr, nullptr, blend_, 1);
    *q = quad_;
    for (Vertex* v : {&q->bl, &q->br, &q->tl, &q->tr}) {
        // Both coordinates are copied first, since v->x is overwritten before v->y is computed
        // from the old x. Only the renderer's copy is transformed; quad_ stays in local space for
        // the next frame.
        float x = v->x, y = v->y;
        v->x = t.a * x + t.c * y + t.tx;
        v->y = t.b * x + t.d * y + t.ty;
    }
}

void LayerColor::describe(NodeDump& dump) const {
    Layer::describe(dump);
    dump.field("color", dump::colour(getColor()));
}

// --- Gradient ------------------------------------------------------------------------------

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    // Points straight down, so the start colour is at the top and the end colour at the bottom.
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    return createWithInit(layer, layer->initWithColor(start, end, direction));
}

// The end colours and the direction are stored first, so that they are in place when the base init
// gets to updateColors(). The layer starts at window size.
bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    start_ = start;
    end_ = end;
    direction_ = direction;
    // The layer's own colour stays white and opaque: the two end colours carry the look.
    return LayerColor::initWithColor(Color4B{255, 255, 255, 255});
}

// The colour setters leave the alpha of that end alone, and the opacity setters leave its colour
// alone.
void LayerGradient::setStartColor(const Color3B& c) {
    start_.r = c.r;
    start_.g = c.g;
    start_.b = c.b;
    updateColors();
}
void LayerGradient::setEndColor(const Color3B& c) {
    end_.r = c.r;
    end_.g = c.g;
    end_.b = c.b;
    updateColors();
}
void LayerGradient::setStartOpacity(uint8_t opacity) {
    start_.a = opacity;
    updateColors();
}
void LayerGradient::setEndOpacity(uint8_t opacity) {
    end_.a = opacity;
    updateColors();
}
void LayerGradient::setVector(const Vec2& direction) {
    direction_ = direction;
    updateColors();
}

// Projects each corner onto the direction, turns that into a place t between the two end colours,
// and writes the tinted, premultiplied mix into the corner.
void LayerGradient::updateColors() {
    float length = direction_.length();
    // Only the direction counts, not its length; a zero vector falls back to straight down.
    Vec2 d = length > 0 ? direction_ * (1 / length) : Vec2(0, -1);
    // Each corner's place along the direction, with the farthest corners at 0 and 1.
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    float along[4], lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 4; ++i) {
        // For direction (1, 1) the corners come out at about -0.71, 0, 0 and 0.71, which makes t 0
        // at bottom left, 0.5 at the two middle corners and 1 at top right.
        along[i] = corners[i].x * d.x + corners[i].y * d.y;
        lo = std::min(lo, along[i]);
        hi = std::max(hi, along[i]);
    }
    const Color3B& tint = getDisplayedColor();
    float layerAlpha = getDisplayedOpacity() / 255.0f;
    // Same order as corners[], since both are indexed by i.
    Vertex* vertices[4] = {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr};
    for (int i = 0; i < 4; ++i) {
        float t = hi > lo ? (along[i] - lo) / (hi - lo) : 0;
        auto mix = [t](uint8_t a, uint8_t b) { return float(a) + (float(b) - float(a)) * t; };
        // A fraction from 0 to 1 that includes the layer's displayed opacity. Halfway from alpha
        // 255 to 0 on an opaque layer it is 0.5: a channel of 200 at both ends is stored as 100,
        // and the alpha byte as 128.
        float alpha = mix(start_.a, end_.a) * layerAlpha / 255.0f;
        auto channel = [&](uint8_t a, uint8_t b, uint8_t tintChannel) {
            return uint8_t(std::lround(mix(a, b) * tintChannel / 255.0f * alpha));
        };
        vertices[i]->color = Color4B{channel(start_.r, end_.r, tint.r), channel(start_.g, end_.g, tint.g),
                                     channel(start_.b, end_.b, tint.b), uint8_t(std::lround(alpha * 255))};
    }
}

}  // namespace engine

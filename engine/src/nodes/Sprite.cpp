// Sprites: the local quad (positions with trim offset and flips, texture coordinates with atlas
// rotation, premultiplied colours) is rebuilt only when something it depends on changes; a draw
// transforms its four corners and writes them straight into the renderer's batch.
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "nodes/DumpText.h"

namespace engine {
namespace {

// Draws one textured rectangle from a cached quad in node space. Setting a picture, by texture,
// file or frame, leads to setTextureRect, which stores the rectangle and content size and then
// refreshes texture coordinates and corner positions. The texture, and for a frame its trim
// offset, must be in place before that call, as the refresh reads them. Flips redo coordinates and
// positions, displayed colour and opacity redo only the vertex colours, and draw transforms a copy
// of the result.
const std::string kEmpty;

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithFile(filename, rect));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithSpriteFrameName(name));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return createWithInit(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Fills the vertex colours at once, so the quad has valid ones before any change of colour or
    // opacity arrives.
    updateQuadColors();
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load \"%s\"", filename.c_str());
        return false;
    }
    if (!initWithTexture(texture)) return false;
    fileName_ = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load \"%s\"", filename.c_str());
        return false;
    }
    if (!initWithTexture(texture, rect, false)) return false;
    fileName_ = filename;
    return true;
}

// A name the cache does not know is logged and fails the init before any state of the sprite is
// touched.
bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size size = texture->getContentSize();
    // The rectangle is in the texture's content size units, not pixels; updateQuadTexCoords does
    // the conversion.
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    if (!init()) return false;
    setTextureKeepingBlend(texture);
    // The rectangle's own size serves as the untrimmed size, so the quad fills the content box
    // with no trimmed border.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// --- Texture and frame ---------------------------------------------------------------------

void Sprite::setTextureKeepingBlend(Texture2D* texture) {
    texture_ = texture;
    // While blendSet_ is false the blend follows each new texture: the premultiplied one for a
    // null texture or one with premultiplied alpha, the other one otherwise. Once it is true the
    // present blend survives a change of texture.
    if (!blendSet_)
        blend_ = (!texture || texture->hasPremultipliedAlpha()) ? BlendFunc::alphaPremultiplied()
                                                                : BlendFunc::alphaNonPremultiplied();
    updateQuadColors();
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureKeepingBlend(texture);
    // The sprite no longer shows a frame or a named file, so both sources are forgotten and the
    // name getters and describe stop reporting them.
    frame_ = nullptr;
    fileName_.clear();
    // A null texture gives an empty rectangle, which draw skips.
    Size size = texture ? texture->getContentSize() : Size();
    setTextureRect(Rect(0, 0, size.width, size.height), false, size);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load \"%s\"", filename.c_str());
        // A failed load leaves the present picture, frame and file name in place.
        return;
    }
    setTexture(texture);
    // Stored last, because the overload taking a texture clears the file name.
    fileName_ = filename;
}

// Also drops any rotation and makes the content size equal to the rectangle's.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The content size is the picture's size before trimming, so layout and anchor do not shift
    // between frames trimmed differently. It has to be set before updateQuadPositions, which
    // centres the rectangle in it.
    Node::setContentSize(untrimmedSize);
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    fileName_.clear();
    setTextureKeepingBlend(frame->getTexture());
    // Has to precede setTextureRect, which places the corners with this offset.
    unflippedOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"; the sprite keeps its look", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // Another frame object counts as displayed too when its texture, rectangle and rotation match;
    // the trim offset and original size are not compared.
    return frame == frame_ ||
           (frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rectRotated_);
}

// The result is a reference, so the case without a frame needs a string that outlives the call,
// which kEmpty provides.
const std::string& Sprite::getSpriteFrameName() const { return frame_ ? frame_->getName() : kEmpty; }

const std::string& Sprite::getFileName() const { return fileName_; }

// --- Look ----------------------------------------------------------------------------------

void Sprite::setFlipX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    // The coordinates mirror the picture inside its rectangle, and the positions mirror the trim
    // offset. Doing just one of them would show a trimmed frame out of place.
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setFlipY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setGLProgram(GLProgram* program) { program_ = program; }

void Sprite::setOpacity(uint8_t opacity) { Node::setOpacity(opacity); }
void Sprite::setColor(const Color3B& color) { Node::setColor(color); }

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base class works out the displayed value first; updateQuadColors then reads it.
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColors();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColors();
}

// --- Quad ----------------------------------------------------------------------------------

void Sprite::updateQuadPositions() {
    const Size& content = getContentSize();
    // The trimmed rectangle sits at the frame's offset from the centre of the original picture;
    // a flip mirrors that offset too.
    float ox = flipX_ ? -unflippedOffset_.x : unflippedOffset_.x;
    float oy = flipY_ ? -unflippedOffset_.y : unflippedOffset_.y;
    // Content of 100 x 80 with a 60 x 40 rectangle and offset (5, -10) gives x from 25 to 85 and y
    // from 10 to 50. With flipX_ the offset becomes -5 and x runs from 15 to 75.
    float x0 = (content.width - rect_.size.width) / 2 + ox;
    float y0 = (content.height - rect_.size.height) / 2 + oy;
    float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    quad_.bl.x = x0;
    quad_.bl.y = y0;
    quad_.br.x = x1;
    quad_.br.y = y0;
    quad_.tl.x = x0;
    quad_.tl.y = y1;
    quad_.tr.x = x1;
    quad_.tr.y = y1;
}

void Sprite::updateQuadTexCoords() {
    // Without a texture the quad spans the full 0-1 range, with v = 0 at the top edge.
    if (!texture_) {
        quad_.bl.u = quad_.tl.u = 0;
        quad_.br.u = quad_.tr.u = 1;
        quad_.tl.v = quad_.tr.v = 0;
        quad_.bl.v = quad_.br.v = 1;
        return;
    }
    // Design units of the rectangle -> texels -> 0-1 (v grows downwards in the picture).
    float wide = float(texture_->getPixelsWide()), high = float(texture_->getPixelsHigh());
    Size units = texture_->getContentSize();
    // Content size and pixel size can differ: 1024 pixels over 512 units give a factor of 2. A
    // zero content side falls back to 1 and avoids a division by zero.
    float toPixelsX = units.width > 0 ? wide / units.width : 1;
    float toPixelsY = units.height > 0 ? high / units.height : 1;
    float px = rect_.origin.x * toPixelsX, py = rect_.origin.y * toPixelsY;
    float pw = rect_.size.width * toPixelsX, ph = rect_.size.height * toPixelsY;
    struct UV {
        float u, v;
    } bl, br, tl, tr;
    if (rectRotated_) {
        // The sheet holds the picture turned a quarter clockwise: its top edge is the sheet's
        // right edge, so the picture's corners come from the sheet's corners turned back.
        float left = px / wide, right = (px + ph) / wide, top = py / high, bottom = (py + pw) / high;
        // Width and height trade places in the sheet. In a 200 x 100 texture with a factor of 1, a
        // rectangle at (10, 20), 40 wide and 30 high, covers u from 0.05 to 0.2 and v from 0.2 to
        // 0.6, so tl is (0.2, 0.2) and tr is (0.2, 0.6).
        tl = {right, top};
        tr = {right, bottom};
        bl = {left, top};
        br = {left, bottom};
    } else {
        float left = px / wide, right = (px + pw) / wide, top = py / high, bottom = (py + ph) / high;
        tl = {left, top};
        tr = {right, top};
        bl = {left, bottom};
        br = {right, bottom};
    }
    // Flips come after the rotation has been undone, so they act along the upright picture's axes
    // for rotated frames too. With both set, each corner ends up with the diagonally opposite
    // one's coordinates.
    if (flipX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flipY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    quad_.bl.u = bl.u;
    quad_.bl.v = bl.v;
    quad_.br.u = br.u;
    quad_.br.v = br.v;
    quad_.tl.u = tl.u;
    quad_.tl.v = tl.v;
    quad_.tr.u = tr.u;
    quad_.tr.v = tr.v;
}

// Each channel is scaled by opacity / 255 in integers: (200, 100, 50) at opacity 51 becomes (40,
// 20, 10) with alpha 51.
void Sprite::updateQuadColors() {
    const Color3B& c = getDisplayedColor();
    unsigned a = getDisplayedOpacity();
    // Textures hold premultiplied alpha, so the vertex colour is premultiplied as well.
    Color4B colour{uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a)};
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = colour;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    // An empty rectangle covers nothing, so no quad is requested from the renderer.
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // Nothing of a fully transparent sprite reaches the screen under any of our blends.
    if (getDisplayedOpacity() == 0) return;
    Quad* q = renderer.allocateQuads(texture_, program_, blend_, 1);
    *q = quad_;
    auto place = [&t](Vertex& v) {
        // Both coordinates are saved before x is overwritten, since the new y depends on the old
        // x. The vertex belongs to the renderer's copy, and quad_ keeps its local positions.
        float x = v.x, y = v.y;
        v.x = t.a * x + t.c * y + t.tx;
        v.y = t.b * x + t.d * y + t.ty;
    };
    place(q->bl);
    place(q->br);
    place(q->tl);
    place(q->tr);
}

void Sprite::describe(NodeDump& dump) const {
    Node::describe(dump);
    // A frame without a name is left out, as is an empty file name.
    if (frame_ && !frame_->getName().empty()) dump.field("frame", frame_->getName());
    if (!fileName_.empty()) dump.field("file", fileName_);
    dump.field("color", dump::colour(getColor()));
    dump.field("blend", dump::blendFunc(blend_));
    dump.field("flipX", flipX_);
    dump.field("flipY", flipY_);
}

}  // namespace engine

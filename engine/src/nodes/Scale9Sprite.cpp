// Nine-slice sprites: the picture's three columns and three rows (cut at the cap insets) are
// laid out at the content size, corners at their own size, and drawn as up to nine quads of
// one texture (one draw call with neighbours of the same sheet).
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "nodes/DumpText.h"

namespace engine {

// Caches up to nine quads in node space and redoes only the work a change calls for. The init
// methods that take a picture end in setSource, which stores the texture, rectangle and rotation
// and calls rebuild. rebuild turns the insets and the content size into quads_ and finishes with
// recolour. New insets or a new content size run rebuild again, while a new displayed colour or
// opacity runs recolour alone. draw copies the finished quads and transforms the copies. A node
// without a texture has no quads and draws nothing.
Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    return createWithInit(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    auto* sprite = new Scale9Sprite();
    return createWithInit(sprite, sprite->initWithFile(file, Rect(), Rect()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return createWithInit(sprite, sprite->initWithFile(file, rect, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect(), capInsets);
}

// The empty insets passed on here select the default cut into equal thirds.
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return createWithInit(sprite, sprite->initWithSpriteFrameName(name, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return createWithInit(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite::~Scale9Sprite() = default;

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    if (!init()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("Scale9Sprite: cannot load \"%s\"", file.c_str());
        return false;
    }
    Rect r = rect;
    // A rectangle with either side at zero or below stands for the whole texture, and its origin
    // is then dropped too. The replacement is in content size units, the same units rebuild
    // divides by.
    if (r.size.width <= 0 || r.size.height <= 0) {
        Size s = texture->getContentSize();
        r = Rect(0, 0, s.width, s.height);
    }
    // Stored before setSource, because the rebuild it ends with already reads the insets.
    capInsets_ = capInsets;
    return setSource(texture, r, false, std::string(), file);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    capInsets_ = capInsets;
    return setSpriteFrame(frame);
}

// Swaps the picture and keeps the insets, which the inset getters clamp into the new picture. A
// null frame leaves everything as it was and returns false.
bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // A trimmed frame is sliced as drawn in the sheet: nine-slice pictures are kept untrimmed.
    return setSource(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getName(), std::string());
}

bool Scale9Sprite::setSource(Texture2D* texture, const Rect& rect, bool rotated, const std::string& frameName,
                             const std::string& file) {
    if (!texture) return false;
    // Must be read before texture_ is assigned. Only the first picture gives the node its size; a
    // later one is stretched to the content size already in force.
    bool firstSource = texture_ == nullptr;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    originalSize_ = rect.size;
    // Both names are overwritten on each change, so the source described is the current one: a
    // frame passes an empty file name and a file passes an empty frame name.
    frameName_ = frameName;
    fileName_ = file;
    if (firstSource) {
        // The base version is called directly, since the override would run rebuild once here and
        // again just below.
        Node::setContentSize(originalSize_);
    }
    rebuild();
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    rebuild();
}

// The cut lines: left, top (from the top), right, bottom (from the bottom), clamped into the picture.
float Scale9Sprite::getInsetLeft() const {
    // Empty insets at the origin mean that none were given, and the picture is cut into thirds:
    // one 90 wide gets 30, 30 and 30. The same test stands in all four getters, so they switch to
    // the default together.
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2())
        return originalSize_.width / 3;
    return std::clamp(capInsets_.origin.x, 0.0f, originalSize_.width);
}
float Scale9Sprite::getInsetTop() const {
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2())
        return originalSize_.height / 3;
    return std::clamp(capInsets_.origin.y, 0.0f, originalSize_.height);
}
float Scale9Sprite::getInsetRight() const {
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2())
        return originalSize_.width / 3;
    // The upper limit is what the left inset leaves over, so the two cuts cannot cross, and
    // std::clamp gets a valid range because the left inset is at most the width. In a picture 100
    // wide, insets with x 20 and width 50 give left 20 and right 100 - 70 = 30.
    return std::clamp(originalSize_.width - capInsets_.maxX(), 0.0f, originalSize_.width - getInsetLeft());
}
float Scale9Sprite::getInsetBottom() const {
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2())
        return originalSize_.height / 3;
    return std::clamp(originalSize_.height - capInsets_.maxY(), 0.0f, originalSize_.height - getInsetTop());
}

// Moves one cut and writes the other three back at their present values, so default thirds become
// explicit insets. For a 90 x 90 picture on the default, a value of 10 stores the rectangle (10,
// 30, 50, 30), and the right inset stays 90 - 60 = 30.
void Scale9Sprite::setInsetLeft(float value) {
    float right = getInsetRight();
    setCapInsets(Rect(value, getInsetTop(), originalSize_.width - value - right, capInsetsHeight()));
}
void Scale9Sprite::setInsetRight(float value) {
    float left = getInsetLeft();
    setCapInsets(Rect(left, getInsetTop(), originalSize_.width - left - value, capInsetsHeight()));
}
// Vertical insets are measured from the top edge, so the value becomes the rectangle's y directly
// and the height absorbs the change.
void Scale9Sprite::setInsetTop(float value) {
    float bottom = getInsetBottom();
    setCapInsets(Rect(getInsetLeft(), value, capInsetsWidth(), originalSize_.height - value - bottom));
}
void Scale9Sprite::setInsetBottom(float value) {
    float top = getInsetTop();
    setCapInsets(Rect(getInsetLeft(), top, capInsetsWidth(), originalSize_.height - top - value));
}

// Size of the middle column and row in the picture; the clamps in the getters keep both from going
// negative.
float Scale9Sprite::capInsetsWidth() const { return originalSize_.width - getInsetLeft() - getInsetRight(); }
float Scale9Sprite::capInsetsHeight() const { return originalSize_.height - getInsetTop() - getInsetBottom(); }

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sides become zero, and a zero side leaves rebuild with no cell to emit.
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
    rebuild();
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because recolour reads the displayed value it updates. Positions
    // and texture coordinates do not depend on it, so no rebuild is needed.
    Node::updateDisplayedOpacity(parentOpacity);
    recolour();
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    recolour();
}

void Scale9Sprite::rebuild() {
    // Cleared before the texture test, so that a node without a texture keeps no quads from
    // earlier.
    quadCount_ = 0;
    if (!texture_) return;
    const float W = originalSize_.width, H = originalSize_.height;
    const float left = getInsetLeft(), right = getInsetRight(), top = getInsetTop(), bottom = getInsetBottom();
    const Size& size = getContentSize();

    // Source cuts in the picture (x right, y down from the top).
    const float srcX[4] = {0, left, W - right, W};
    const float srcY[4] = {0, top, H - bottom, H};
    // Destination cuts (x right, y up from the bottom). Corners keep their size; when two
    // corners do not fit they shrink together and the middle disappears.
    float kx = (left + right > size.width && left + right > 0) ? size.width / (left + right) : 1;
    // Each axis shrinks on its own. With left and right at 30 and a width of 40, kx is 40 / 60,
    // both corners become 20 wide and meet at x = 20, while the heights stay untouched if they
    // fit.
    float ky = (top + bottom > size.height && top + bottom > 0) ? size.height / (top + bottom) : 1;
    const float dstX[4] = {0, left * kx, size.width - right * kx, size.width};
    const float dstY[4] = {size.height, size.height - top * ky, bottom * ky, 0};  // row 0 is the top

    const Size units = texture_->getContentSize();
    const float toU = units.width > 0 ? 1 / units.width : 0;
    const float toV = units.height > 0 ? 1 / units.height : 0;
    // A point of the picture (x right, y down) to texture coordinates; a rotated frame lies in
    // the sheet a quarter turn clockwise.
    auto uv = [&](float ix, float iy, float& u, float& v) {
        // W and H are the upright picture's sides even for a rotated frame. With the rectangle at
        // (10, 20), 40 wide and 30 high, the picture's top left (0, 0) maps to (40, 20) in the
        // sheet and its bottom left (0, 30) to (10, 20).
        float sx = rotated_ ? rect_.origin.x + (H - iy) : rect_.origin.x + ix;
        float sy = rotated_ ? rect_.origin.y + ix : rect_.origin.y + iy;
        u = sx * toU;
        v = sy * toV;
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float x0 = dstX[col], x1 = dstX[col + 1], yTop = dstY[row], yBottom = dstY[row + 1];
            // Empty cells are left out and the rest are packed from index 0, so a quad's index
            // does not tell its row or column.
            if (x1 - x0 <= 0 || yTop - yBottom <= 0) continue;
            if (srcX[col + 1] - srcX[col] <= 0 || srcY[row + 1] - srcY[row] <= 0) continue;
            Quad& q = quads_[quadCount_++];
            q.bl.x = q.tl.x = x0;
            q.br.x = q.tr.x = x1;
            q.bl.y = q.br.y = yBottom;
            q.tl.y = q.tr.y = yTop;
            uv(srcX[col], srcY[row + 1], q.bl.u, q.bl.v);
            uv(srcX[col + 1], srcY[row + 1], q.br.u, q.br.v);
            uv(srcX[col], srcY[row], q.tl.u, q.tl.v);
            uv(srcX[col + 1], srcY[row], q.tr.u, q.tr.v);
        }
    }
    recolour();
}

void Scale9Sprite::recolour() {
    const Color3B& c = getDisplayedColor();
    // Unsigned arithmetic holds the product before the division, and the result is cut down, not
    // rounded: a channel of 200 at opacity 128 gives 25600 / 255 = 100.
    unsigned a = getDisplayedOpacity();
    Color4B colour{uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a)};
    for (size_t i = 0; i < quadCount_; ++i)
        quads_[i].bl.color = quads_[i].br.color = quads_[i].tl.color = quads_[i].tr.color = colour;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    if (quadCount_ == 0 || getDisplayedOpacity() == 0) return;
    Quad* out = renderer.allocateQuads(texture_, nullptr, blend_, quadCount_);
    for (size_t i = 0; i < quadCount_; ++i) {
        // The transform is applied to the renderer's copy, so quads_ stays in node space for the
        // next draw. x and y are saved first because the new y still needs the old x.
        out[i] = quads_[i];
        for (Vertex* v : {&out[i].bl, &out[i].br, &out[i].tl, &out[i].tr}) {
            float x = v->x, y = v->y;
            v->x = t.a * x + t.c * y + t.tx;
            v->y = t.b * x + t.d * y + t.ty;
        }
    }
}

void Scale9Sprite::describe(NodeDump& dump) const {
    Node::describe(dump);
    if (!frameName_.empty()) dump.field("frame", frameName_);
    if (!fileName_.empty()) dump.field("file", fileName_);
    dump.field("color", dump::colour(getColor()));
}

}  // namespace engine
